// The layout writer against the rendering rules: single edits (rounding on
// the binary value, asterisks, the optional leading zero), whole layouts as
// the reports use them (groups, repeats, '/', ':'), and the units' records.
#include "run/layout_writer.h"
#include "run/files_of_run.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "run/layout.h"
#include "run/run_io.h"

namespace grelha {
namespace {

struct EditCase {
  double value;
  int width;
  int decimals;
  const char* expected;
};

TEST(EditFixed, RendersTheTable) {
  const EditCase cases[] = {
      {1234.5678, 11, 3, "   1234.568"},
      {0.5, 7, 4, " 0.5000"},
      {0.5, 5, 4, ".5000"},  // no room for the leading 0
      {0.5, 4, 4, "****"},
      {-0.25, 5, 2, "-0.25"},
      {-0.25, 4, 2, "-.25"},
      {-0.25, 3, 2, "***"},
      {123456789.0, 11, 3, "***********"},
      {0.0, 5, 2, " 0.00"},
      {3.0, 2, 0, "3."},  // no decimals: the point stays
      {0.4, 2, 0, "0."},
      {-2.5, 4, 0, " -2."},      // 2.5 is a tie: to even
      {9.9996, 6, 3, "10.000"},  // rounding carries into a new digit
      {99.9996, 6, 3, "******"},
      {-1234.5, 7, 1, "-1234.5"},
      {-1234.5, 6, 1, "******"},
      // Ties and near-ties are rounded on the stored binary value: 0.125 and
      // 0.375 are exact ties (printed to even), 2.675 and 1.005 lie below
      // their decimal midpoints; 0.045 lies below its midpoint as a double
      // and above it as a float.
      {0.125, 5, 2, " 0.12"},
      {0.375, 5, 2, " 0.38"},
      {2.675, 5, 2, " 2.67"},
      {1.005, 5, 2, " 1.00"},
      {0.045, 5, 2, " 0.04"},
      {static_cast<double>(0.045f), 5, 2, " 0.05"},
      // A single-precision value prints its own binary value.
      {static_cast<double>(0.1f), 11, 7, "  0.1000000"},
      {static_cast<double>(0.1f), 12, 10, "0.1000000015"},
      // Negative values that round to zero keep the sign, as a negative
      // zero does.
      {-0.0001, 11, 3, "     -0.000"},
      {-0.0, 6, 3, "-0.000"},
      {-0.0004, 5, 3, "-.000"},
      // The elapsed seconds of the total-time line.
      {static_cast<double>(15.5f), 5, 2, "15.50"},
      {static_cast<double>(59.996f), 5, 2, "60.00"},
      {static_cast<double>(1.0e38f), 13, 3, "*************"},
  };
  for (const EditCase& c : cases) {
    EXPECT_EQ(edit_fixed(c.value, c.width, c.decimals), c.expected)
        << c.value << " in F" << c.width << "." << c.decimals;
  }
}

// The fixed-point digits of 4-byte reals are formed without printf; they
// must be printf's, ties to even included, for every magnitude and count of
// decimals the reports use and beyond.
TEST(EditFixed, DigitsOfFourByteRealsAreThoseOfPrintf) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<uint32_t> any_bits;
  auto printf_fixed = [](double v, int width, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%#.*f", decimals, std::fabs(v));
    std::string body = text;
    const bool negative = std::signbit(v);
    if (body.size() + (negative ? 1 : 0) > static_cast<size_t>(width) && decimals > 0 &&
        body[0] == '0') {
      body.erase(0, 1);
    }
    const size_t length = body.size() + (negative ? 1 : 0);
    if (length > static_cast<size_t>(width)) return std::string(static_cast<size_t>(width), '*');
    return std::string(static_cast<size_t>(width) - length, ' ') + (negative ? "-" : "") + body;
  };
  std::vector<float> values = {0.0f,    -0.0f,    0.125f,   0.375f,     2.5f,      3.5f,
                               0.0625f, -0.0625f, 1.0e-7f,  0.5e-3f,    999.9995f, 4.35f,
                               1.0e15f, 8.9e14f,  1.0e-45f, 16777216.0f};
  for (int k = 0; k < 30000; ++k) {
    uint32_t bits = any_bits(rng);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) values.push_back(f);
    // Mostly the magnitudes a listing shows.
    values.push_back(
        std::ldexp(static_cast<float>(bits % 16777216u), -static_cast<int>(bits % 40u)));
  }
  for (float f : values) {
    const double v = static_cast<double>(f);
    for (int decimals = 0; decimals <= 10; ++decimals) {
      const int width = 24;
      ASSERT_EQ(edit_fixed(v, width, decimals), printf_fixed(v, width, decimals))
          << std::hexfloat << v << " with " << decimals << " decimals";
    }
  }
  // 8-byte values that are not 4-byte reals take printf's path.
  EXPECT_EQ(edit_fixed(0.1, 21, 18), " 0.100000000000000006");
  EXPECT_EQ(edit_fixed(2.675, 6, 2), "  2.67");
}

TEST(EditExponent, RendersTheTable) {
  const EditCase cases[] = {
      {200000.0, 11, 6, ".200000E+06"},
      {200000.0, 12, 6, "0.200000E+06"},
      {200000.0, 10, 6, "**********"},
      {0.00001, 9, 4, ".1000E-04"},
      {0.0, 10, 5, ".00000E+00"},  // no free column for the 0
      {0.0, 11, 5, "0.00000E+00"},
      {-1.5, 10, 5, "**********"},  // a negative value does not fit
      {-1.5, 11, 5, "-.15000E+01"},
      {-1.5, 12, 5, "-0.15000E+01"},
      {0.99999, 10, 3, " 0.100E+01"},  // the rounding carries
      {0.99999, 8, 3, ".100E+01"},
      {0.15, 9, 1, "  0.1E+00"},
      {1.0, 10, 5, ".10000E+01"},
      {123456.0, 10, 5, ".12346E+06"},
      {static_cast<double>(1.0e37f), 10, 5, ".10000E+38"},  // spring of a fixed direction
      {static_cast<double>(2.1e6f), 11, 6, ".210000E+07"},
      {static_cast<double>(0.3f), 11, 6, ".300000E+00"},
      // Exponents of three digits take the place of the letter.
      {1.0e100, 10, 5, ".10000+101"},
      {1.0e100, 11, 5, "0.10000+101"},
      {1.0e-100, 10, 5, ".10000E-99"},
      {1.0e-101, 10, 5, ".10000-100"},
  };
  for (const EditCase& c : cases) {
    EXPECT_EQ(edit_exponent(c.value, c.width, c.decimals), c.expected)
        << c.value << " in E" << c.width << "." << c.decimals;
  }
}

TEST(EditInteger, RendersTheTable) {
  struct Case {
    long long value;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {10000, 4, "****"},
      {7, 2, " 7"},
      {-7, 2, "-7"},
      {-10, 2, "**"},
      {0, 1, "0"},
      {1234, 4, "1234"},
      {999, 3, "999"},
      {1000, 3, "***"},
      {-2147483647LL - 1, 11, "-2147483648"},
      {LLONG_MIN, 20, "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit_integer(c.value, c.width), c.expected) << c.value << " in I" << c.width;
  }
}

TEST(EditText, JustifiesOrCuts) {
  EXPECT_EQ(edit_text("NO  ", 4), "NO  ");
  EXPECT_EQ(edit_text("ABC", 5), "  ABC");
  EXPECT_EQ(edit_text("ABCDEF", 4), "ABCD");
  const std::string grid = "GRELHA DE TESTE     ";  // 20 characters
  EXPECT_EQ(edit_text(grid, 20), grid);             // trailing blanks kept
}

struct LayoutCase {
  LayoutText layout;
  std::vector<Value> values;
  std::vector<std::string> expected;
};

std::string sp(size_t n) { return std::string(n, ' '); }

std::vector<std::string> blank_records(size_t n) { return std::vector<std::string>(n, ""); }

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(RenderLayout, RecordsOfTheReportLayouts) {
  const std::string project(60, 'P');
  const std::string client = "CLIENTE X" + std::string(51, ' ');
  const LayoutCase cases[] = {
      {"(/,5X,'ABC',/)", {}, {"", "     ABC", ""}},
      {"(22(/),5X,'- Geracao dos dados da geometria ',/)",
       {},
       joined(blank_records(22), {"     - Geracao dos dados da geometria ", ""})},
      {"(22(/))", {}, blank_records(23)},
      {"(/)", {}, blank_records(2)},
      {"(' ')", {}, {" "}},
      {"('1')", {}, {"1"}},
      {"('1',/,5X,'- Relatorios finais dos dados da geometria ',/)",
       {},
       {"1", "     - Relatorios finais dos dados da geometria ", ""}},
      // Commas around '/' may be left out.
      {"(22(/)5X,'A')", {}, joined(blank_records(22), {"     A"})},
      {"('1'/5X,'B'/)", {}, {"1", "     B", ""}},
      {"('IT''S',1X,'''')", {}, {"IT'S '"}},
      {"(75('='))", {}, {std::string(75, '=')}},
      {"(2(I1,2('-')),'|')", {1, 2}, {"1--2--|"}},
      {"(2(2(I1),'.'))", {1, 2, 3, 4}, {"12.34."}},
      {"(A)", {"TEXTO"}, {"TEXTO"}},
      {"(4X,I4,14X,F11.3,14X,F11.3,18X,A4)",
       {12, 1.5f, 2.0f, "NO  "},
       {"      12" + sp(14) + "      1.500" + sp(14) + "      2.000" + sp(18) + "NO  "}},
      {"(4X,I4,4X,F11.3,4X,F11.3,3X,3(3X,E10.5))",
       {3, 0.0f, 4.0f, 1.0e37f, 2500.0f, 1.0e37f},
       {"       3          0.000          4.000      .10000E+38   .25000E+04"
        "   .10000E+38"}},
      {"(5X,I2,8X,I2,5X,E10.5,2(7X,E10.5),7X,F7.2)",
       {1, 2, 0.04f, 0.00133f, 0.0027f, 0.5f},
       {sp(5) + " 1" + sp(8) + " 2" + sp(5) + ".40000E-01" + sp(7) + ".13300E-02" + sp(7) +
        ".27000E-02" + sp(7) + "   0.50"}},
      {"(5X,I2,1X,2(8X,E11.6),8X,E10.5,7X,E9.4)",
       {1, 2.1e7f, 8.4e6f, 2.5f, 0.00001f},
       {"      1         .210000E+08        .840000E+07        .25000E+01"
        "       .1000E-04"}},
      {"(5X,I4,9X,I2,'/10',7X,F11.3,9X,F11.3,8X,F11.3)",
       {7, 3, -1.25f, 0.0f, 10.0f},
       {sp(5) + "   7" + sp(9) + " 3/10" + sp(7) + "     -1.250" + sp(9) + "      0.000" + sp(8) +
        "     10.000"}},
      {"(5X,I4,9X,I4,7X,F11.3,10X,F11.3,8X,F11.3,/,18X,I4,7X,F11.3,10X,F11.3,"
       "8X,F11.3,/)",
       {1, 1, 1.0f, 2.0f, 3.0f, 2, -1.0f, -2.0f, -3.0f},
       {sp(5) + "   1" + sp(9) + "   1" + sp(7) + "      1.000" + sp(10) + "      2.000" + sp(8) +
            "      3.000",
        sp(18) + "   2" + sp(7) + "     -1.000" + sp(10) + "     -2.000" + sp(8) + "     -3.000",
        ""}},
      {"(/,/,5X,'TEMPO TOTAL DE PROCESSAMENTO = ',I2,':',I2,':',F5.2)",
       {0, 1, 15.5f},
       {"", "", "     TEMPO TOTAL DE PROCESSAMENTO =  0: 1:15.50"}},
      {"(/,/,5X,'TEMPO TOTAL DE PROCESSAMENTO = ',I2,':',I2,':',F5.2)",
       {100, 0, 0.0f},
       {"", "", "     TEMPO TOTAL DE PROCESSAMENTO =100: 0: 0.00"}},
      {"(/,5X,'***ERRO: TITULO ',A4,' NAO PODE SER ESPECIFICADO','***',/)",
       {"XYZW"},
       {"", "     ***ERRO: TITULO XYZW NAO PODE SER ESPECIFICADO***", ""}},
      {"(/,5X,'- Geracao dos dados do carregamento ',8A1,/)",
       {Value::chars("CASO 1  ")},
       {"", "     - Geracao dos dados do carregamento CASO 1  ", ""}},
      {"(/,5X,'PROJETO:',1X,60A1,/,5X,'CLIENTE:',1X,60A1,/,/,/)",
       {Value::chars(project), Value::chars(client)},
       {"", "     PROJETO: " + project, "     CLIENTE: " + client, "", "", ""}},
      {"(/,5X,75('-'),/,5X,'GERACAO DO CARREGAMENTO: ',8A1,'     ( GRELHA: ',"
       "A20,' )',/,5X,75('-'))",
       {Value::chars("CASO1   "), std::string("GRELHA A            ")},
       {"", "     " + std::string(75, '-'),
        "     GERACAO DO CARREGAMENTO: CASO1        ( GRELHA: GRELHA A  "
        "           )",
        "     " + std::string(75, '-')}},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(render_layout(c.layout, c.values), c.expected) << c.layout.text();
  }
}

// An integer wider than its field takes the blanks just before it in the
// record, whatever wrote them, so that the column's right edge stays; with
// too few blanks before it, asterisks as before.
TEST(RenderLayout, WideIntegersTakeTheBlanksBeforeThem) {
  const LayoutCase cases[] = {
      {"(4X,I4,11X,F11.7)", {99999, 0.5f}, {"   99999" + sp(11) + "  0.5000000"}},
      {"(4X,I4,11X,F11.7)", {-10000, 0.5f}, {"  -10000" + sp(11) + "  0.5000000"}},
      // The blanks of 9X, then of the previous number's field are not
      // blanks written before: 1X is all the second one has.
      {"(5X,I4,9X,I4)", {10000, 12345}, {"    10000" + sp(8) + "12345"}},
      {"(5X,I4,1X,I4)", {10000, 12345}, {"    10000" + std::string("12345")}},
      {"(I4,I4)", {1, 12345}, {"   1****"}},
      {"(I4)", {12345}, {"****"}},
      // Blanks at the end of a literal or of a text count as well.
      {"(5X,'VERIFIQUE RESTRICAO SEGUNDO ',A1,' DO NO',' NUM. ',I4,'***')",
       {"Z", 99999},
       {"     VERIFIQUE RESTRICAO SEGUNDO Z DO NO NUM.99999***"}},
      {"(A4,I2)", {"AB  ", 1234}, {"AB1234"}},
      // Too few blanks for the digits: asterisks.
      {"(1X,I2)", {1234}, {" **"}},
      {"('X',I2)", {123}, {"X**"}},
      // Numbers that fit are untouched, blanks before them or not.
      {"(4X,I4)", {9999}, {"    9999"}},
      {"(4X,I4)", {-999}, {"    -999"}},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(render_layout(c.layout, c.values), c.expected) << c.layout.text();
  }
}

TEST(RenderLayout, EndsWhereTheValuesRunOut) {
  const LayoutCase cases[] = {
      // ':' ends the write when no values remain, and is ignored otherwise.
      {"(I2,:,' X',I2)", {1, 2}, {" 1 X 2"}},
      {"(I2,:,' X',I2)", {1}, {" 1"}},
      {"(/,/,/,5X,'Nome do arquivo de dados > ',:)",
       {},
       {"", "", "", "     Nome do arquivo de dados > "}},
      // A data item with no value left ends the write too; the record so far
      // is written.
      {"(I2,' A',I2,' B')", {1}, {" 1 A"}},
      {"(5X,3A1,'|')", {Value::chars("AB")}, {"     AB"}},
      {"(/,5X,'***ERRO: NO ',I4,' NAO DEFINIDO***',/)", {}, {"", "     ***ERRO: NO "}},
      {"(I3)", {}, {""}},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(render_layout(c.layout, c.values), c.expected) << c.layout.text();
  }
}

// The boxes of the consistency reports are drawn with a fixed width: every
// line of one must come out as wide as its rule, whatever the counts.
TEST(RenderLayout, ConsistencyBoxesAreRectangular) {
  struct Box {
    LayoutText layout;
    size_t width;
  };
  const Box boxes[] = {
      {"(/,/,/,5X,45('-'),/,5X,'I FIM DA CONSISTENCIA DE DADOS DA',"
       "' GEOMETRIA I',/,5X,'I',43X,'I',/,5X,'I ACONTECERAM: ',I3,"
       "' ERROS E ',I3,' ADVERTENCIAS I',/,5X,45('-'),/)",
       50},
      {"(/,/,/,5X,48('-'),/,5X,'I FIM DA CONSISTENCIA DE DADOS DO',"
       "' CARREGAMENTO I',/,5X,'I',46X,'I',/,5X,'I  ACONTECERAM: ',I3,"
       "' ERROS E ',I3,' ADVERTENCIAS   I',/,5X,48('-'),/,/,/,/)",
       53},
  };
  for (const Box& box : boxes) {
    std::vector<std::string> records = render_layout(box.layout, {12, 345});
    size_t drawn = 0;
    for (const std::string& r : records) {
      if (r.empty()) continue;
      EXPECT_EQ(r.size(), box.width) << r;
      ++drawn;
    }
    EXPECT_EQ(drawn, 5u) << box.layout.text();
  }
}

TEST(WriteLayout, RecordsEndWithCarriageReturnAndLineFeed) {
  OutputUnit out(3, "VIGA.L");
  write_layout(&out, "(/,5X,'ABC',/)");
  write_layout(&out, "(4X,I4)", {7});
  EXPECT_EQ(out.contents(), "\r\n     ABC\r\n\r\n       7\r\n");
}

TEST(WriteLayout, UnitZeroWritesNothing) {
  // Reports that are not wanted go to unit 0: a run has no unit of that
  // number, and a write to it reaches neither the console nor the listing,
  // whichever form of the values it is given.
  std::istringstream no_input;
  RunIo io(no_input);
  ASSERT_EQ(io.unit(0), nullptr);
  write_layout(io.unit(0), "(4X,I4)", {7});
  write_layout(io.unit(0), "(4X,I4)", std::vector<Value>{7});
  EXPECT_EQ(io.console.contents(), "");
  EXPECT_EQ(io.listing.contents(), "");
  write_layout(io.unit(kScreenUnit), "(4X,I4)", {8});
  write_layout(io.unit(kListingFileUnit), "(4X,I4)", std::vector<Value>{9});
  EXPECT_EQ(io.console.contents(), "       8\r\n");
  EXPECT_EQ(io.listing.contents(), "       9\r\n");
}

TEST(WritePrompt, LeavesTheLastRecordOpen) {
  OutputUnit console(0, "console");
  write_prompt(console,
               "(/,/,/,5X,'Unidade de saida dos resultados',/,5X,"
               "'           ( 1      : tela            )',/,5X,"
               "'           (<ENTER> : arquivo  .L     ) > ',:)");
  EXPECT_EQ(console.contents(),
            "\r\n\r\n\r\n     Unidade de saida dos resultados\r\n"
            "                ( 1      : tela            )\r\n"
            "                (<ENTER> : arquivo  .L     ) > ");
}

TEST(ParseLayout, BuildsTheItemTree) {
  using Kind = LayoutItem::Kind;
  const Layout& layout = parse_layout("(A4,I5,2F10.0,22(/),3X,75('='),:)");
  ASSERT_EQ(layout.size(), 7u);
  EXPECT_EQ(layout[0].kind, Kind::kText);
  EXPECT_EQ(layout[0].width, 4);
  EXPECT_EQ(layout[1].kind, Kind::kInt);
  EXPECT_EQ(layout[1].width, 5);
  EXPECT_EQ(layout[2].kind, Kind::kFixed);
  EXPECT_EQ(layout[2].repeat, 2);
  EXPECT_EQ(layout[2].width, 10);
  EXPECT_EQ(layout[2].decimals, 0);
  EXPECT_EQ(layout[3].kind, Kind::kGroup);
  EXPECT_EQ(layout[3].repeat, 22);
  ASSERT_EQ(layout[3].items.size(), 1u);
  EXPECT_EQ(layout[3].items[0].kind, Kind::kSlash);
  EXPECT_EQ(layout[4].kind, Kind::kSkip);
  EXPECT_EQ(layout[4].width, 3);
  EXPECT_EQ(layout[5].kind, Kind::kGroup);
  EXPECT_EQ(layout[5].items[0].text, "=");
  EXPECT_EQ(layout[6].kind, Kind::kColon);
}

TEST(ParseLayout, ParsesEachTextOnce) {
  const std::string a = "(4X,I4,14X,F11.3)";
  const std::string b = a;  // same text, other storage
  EXPECT_EQ(&parse_layout(a), &parse_layout(b));
  EXPECT_NE(&parse_layout(a), &parse_layout("(4X,I4)"));
}

TEST(ParseLayoutDeathTest, MalformedLayoutsAbort) {
  const char* bad[] = {"(I5", "I5", "(I)", "(F10)", "(E10.0)", "('ABC)", "(0X)", "(Q5)", "(I5))"};
  for (const char* layout : bad) {
    EXPECT_DEATH(parse_layout(layout), "malformed layout") << layout;
  }
}

TEST(RenderLayoutDeathTest, ValuesThatDoNotSuitTheItemsAbort) {
  EXPECT_DEATH(render_layout("(I5)", {1.5}), "is a real for an I item");
  EXPECT_DEATH(render_layout("(F5.1)", {1}), "is an integer for an F item");
  EXPECT_DEATH(render_layout("(I5)", {1, 2}), "more values than data items");
}

}  // namespace
}  // namespace grelha
