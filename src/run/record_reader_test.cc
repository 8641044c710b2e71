// The record reader against the card rules: fields by column, blanks absent
// in numbers, exponents in their three forms, short and long records, DOS
// line ends, and the fatal diagnostics naming unit, file and record.
#include "run/record_reader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <sstream>
#include <string>

#include "run/fatal_error.h"

namespace grelha {
namespace {

Fields decode(std::string_view record, LayoutText layout) {
  return decode_record(record, layout, 6, "VIGA.DAT", 1);
}

// The diagnostic of a record that does not decode.
std::string failure(std::string_view record, LayoutText layout) {
  try {
    decode_record(record, layout, 6, "VIGA.DAT", 14);
  } catch (const FatalError& e) {
    return e.what();
  }
  return "no failure";
}

// The I5 field is columns 5-9, '  12 ', and gives 12, not 120: the trailing blank is dropped, not
// read as a zero. The record ends at column 23, inside the last field (20-29), whose rest is
// padded.
TEST(DecodeRecord, NodeRecordWithBlanksInsideTheFields) {
  Fields f = decode("NO    12     1.5      2", "(A4,I5,2F10.0)");
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f.a(0), "NO  ");
  EXPECT_EQ(f.i(1), 12);
  EXPECT_EQ(f.r(2), 1.5f);
  EXPECT_EQ(f.r(3), 2.0f);
}

// The layout makes 1 + 3 + 4 = 8 fields however short the record is, so a caller may index each of
// them. Here columns 5-59 are missing and all seven numbers read as zero.
TEST(DecodeRecord, ShortRecordsArePaddedWithBlanks) {
  Fields f = decode("FIMG", "(A4,3I5,4F10.0)");
  ASSERT_EQ(f.size(), 8u);
  EXPECT_EQ(f.a(0), "FIMG");
  for (size_t k = 1; k <= 3; ++k) EXPECT_EQ(f.i(k), 0);
  for (size_t k = 4; k <= 7; ++k) EXPECT_EQ(f.r(k), 0.0f);
  EXPECT_EQ(decode("AB", "(A4)").a(0), "AB  ");
  EXPECT_EQ(decode("", "(A4)").a(0), "    ");
}

// The layout ends at column 9, where the 7 stands; the words after it are never parsed, so they
// cannot cause a failure.
TEST(DecodeRecord, CharactersBeyondTheLastFieldAreIgnored) {
  Fields f = decode("NO      7 this is not a number", "(A4,I5)");
  EXPECT_EQ(f.i(1), 7);
  EXPECT_EQ(decode("NOGLXXXXXXXX", "(A4)").a(0), "NOGL");
}

TEST(DecodeRecord, TextFieldsTakeTheirColumnsAsTheyStand) {
  EXPECT_EQ(decode(" a b", "(A4)").a(0), " a b");
  // Keyword comparison is exact: letter case and blanks count.
  EXPECT_NE(decode("no  ", "(A4)").a(0), "NO  ");
  EXPECT_EQ(decode("NO", "(A4)").a(0), "NO  ");

  // 'PROJETO PILOTO' has 14 characters, so chars() over the 60 fields joins them with 60 - 14 = 46
  // blanks of padding.
  Fields heading = decode("PROJETO PILOTO", "(60A1)");
  ASSERT_EQ(heading.size(), 60u);
  EXPECT_EQ(heading.a(0), "P");
  EXPECT_EQ(heading.a(59), " ");
  EXPECT_EQ(heading.chars(0, 60), "PROJETO PILOTO" + std::string(46, ' '));
  EXPECT_EQ(decode("CASO1", "(8A1)").chars(0, 8), "CASO1   ");
}

// An empty answer reads as 0 under I5 and as a blank under A1, so the caller cannot tell it from a
// typed 0 or blank.
TEST(DecodeRecord, ConsoleAnswers) {
  EXPECT_EQ(decode("VIGA.DAT", "(A12)").a(0), "VIGA.DAT    ");
  EXPECT_EQ(decode("LONGNAME1.DATX", "(A12)").a(0), "LONGNAME1.DA");
  EXPECT_EQ(decode("", "(I5)").i(0), 0);
  EXPECT_EQ(decode("1", "(I5)").i(0), 1);
  EXPECT_EQ(decode("", "(A1)").a(0), " ");
  EXPECT_EQ(decode("sim", "(A1)").a(0), "s");
}

TEST(DecodeRecord, IntegerFields) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // Blanks vanish wherever they stand, so '1 2' is 12 and ' - 5' is -5. A sign without digits
  // counts as zero.
  const Case cases[] = {
      {"   12", 12}, {"12   ", 12}, {"1 2", 12}, {"", 0},      {"     ", 0}, {"-5", -5},
      {"+5", 5},     {" - 5", -5},  {"-", 0},    {"00007", 7}, {"-0", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.text, "(I5)").i(0), c.expected) << "'" << c.text << "'";
  }
  // Both ends of the int32_t range must decode; 2147483648, one above, is refused in
  // FieldsThatAreNotNumbersAreFatal. The minimum is written as -2147483647 - 1 because 2147483648
  // does not fit in an int.
  EXPECT_EQ(decode("2147483647", "(I10)").i(0), 2147483647);
  EXPECT_EQ(decode("-2147483648", "(I11)").i(0), -2147483647 - 1);
}

TEST(DecodeRecord, RealFields) {
  struct Case {
    const char* text;
    float expected;
  };
  // In '-2-1' the first sign belongs to the number and the second starts the exponent: -2 x 10^-1
  // = -0.2. A value too small for a float, such as 1E-50, becomes zero, while one too large is
  // fatal.
  const Case cases[] = {
      {"1.5", 1.5f},
      {"25", 25.0f},
      {"2.5", 2.5f},
      {"", 0.0f},
      {"          ", 0.0f},
      {"-3", -3.0f},
      {"+3", 3.0f},
      {" 1 . 5", 1.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-.25", -0.25f},
      {"0.1", 0.1f},
      // Exponents with E, with D, and as a sign straight after the digits.
      {"1.5E3", 1500.0f},
      {"1.5E+3", 1500.0f},
      {"1.5E-3", 1.5e-3f},
      {"1.5e2", 150.0f},
      {"1.5D-3", 1.5e-3f},
      {"2.1D+06", 2.1e6f},
      {"1.5-3", 1.5e-3f},
      {"1.5+3", 1500.0f},
      {"-2-1", -0.2f},
      {"2.1 E 6", 2.1e6f},
      {"1E37", 1.0e37f},
      {"3.4028E38", 3.4028e38f},
      {"1E-50", 0.0f},
      // A bare sign or a bare point reads as zero.
      {"-", 0.0f},
      {"+", 0.0f},
      {".", 0.0f},
  };
  for (const Case& c : cases) {
    // The comparison is exact, so the decoder must give the same float as the literal, not merely
    // a near one.
    EXPECT_EQ(decode(c.text, "(F10.0)").r(0), c.expected) << "'" << c.text << "'";
  }
}

TEST(DecodeRecord, RealsAreRoundedOnceToSinglePrecision) {
  // Just above the midpoint between 1 and the next float: rounded directly
  // it goes up; through a double it would first land on the midpoint and
  // then tie to even, down to 1.
  const float expected = 1.0f + FLT_EPSILON;
  // The midpoint is 1 + 2^-24 = 1.000000059604644775390625; the extra final digit 1 puts the text
  // just above it. The text has 27 characters, so the field must be at least that wide.
  EXPECT_EQ(decode("1.0000000596046447753906251", "(F30.0)").r(0), expected);
}

TEST(DecodeRecord, DecimalsOfTheLayoutApplyOnlyWithoutAPoint) {
  EXPECT_EQ(decode("125", "(F10.2)").r(0), 1.25f);
  EXPECT_EQ(decode("1.5", "(F10.2)").r(0), 1.5f);
  EXPECT_EQ(decode("125E1", "(F10.2)").r(0), 12.5f);
}

TEST(DecodeRecord, FieldsThatAreNotNumbersAreFatal) {
  struct Case {
    const char* record;
    LayoutText layout;
    const char* what;
  };
  const Case cases[] = {
      {"NO  AB", "(A4,I5)", "columns 5-9: 'AB' is not an integer"},
      {"NO   1.5", "(A4,I5)", "columns 5-9: '1.5' is not an integer"},
      {"NO  12-3", "(A4,I5)", "columns 5-9: '12-3' is not an integer"},
      {"NO  --1", "(A4,I5)", "columns 5-9: '--1' is not an integer"},
      {"NO      1     1.2.3", "(A4,I5,F10.0)", "columns 10-19: '1.2.3' has two decimal points"},
      {"NO      1    1.5E", "(A4,I5,F10.0)", "columns 10-19: '1.5E' is not a real number"},
      {"NO      1    1.5X2", "(A4,I5,F10.0)", "columns 10-19: '1.5X2' is not a real number"},
      {"NO      1      E5", "(A4,I5,F10.0)", "columns 10-19: 'E5' is not a real number"},
      {"NO      1    1.5E+", "(A4,I5,F10.0)", "columns 10-19: '1.5E+' is not a real number"},
      {"NO      1    1.5E99", "(A4,I5,F10.0)",
       "columns 10-19: '1.5E99' is too large for a real number"},
      {"2147483648", "(I10)", "columns 1-10: '2147483648' is too large for an integer"},
      // A tab typed for blanks is named, in the field or before it (it
      // shifts every later field by the blanks it stood for).
      {"NO      1\t0.18    0.0", "(A4,I5,F10.0)",
       "columns 10-19: '\\t0.18    0' is not a real number; column 10 holds a tab, which "
       "counts as one column: type blanks in its place"},
      {"NO\t     1     1.2.3", "(A4,I5,F10.0)",
       "columns 10-19: '1.2.3' has two decimal points; column 3 holds a tab, which counts as "
       "one column: type blanks in its place"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure(c.record, c.layout), std::string("VIGA.DAT (unit 6), record 14: ") + c.what)
        << c.record;
  }
}

class RecordReaderTest : public ::testing::Test {
 protected:
  // Four records: two with CR LF, an empty one, and a last one without a line end. data_ must stay
  // declared before reader_, which is constructed from it.
  std::istringstream data_{"PROJETO\r\nNO     7\r\n\r\nFIMG"};
  RecordReader reader_{data_, 6, "VIGA.DAT"};
};

TEST_F(RecordReaderTest, ReadsRecordsInOrderWithoutTheirLineEnds) {
  EXPECT_EQ(reader_.read("(A12)").a(0), "PROJETO     ");
  EXPECT_EQ(reader_.read("(A4,I5)").i(1), 7);  // the CR would spoil column 9
  // The empty line is a record of its own: it decodes to blanks and is counted, not skipped.
  EXPECT_EQ(reader_.read("(A4)").a(0), "    ");
  EXPECT_EQ(reader_.record_number(), 3);
  std::string line;
  ASSERT_TRUE(reader_.read_line(line));
  EXPECT_EQ(line, "FIMG");  // a last record without a line end
  EXPECT_FALSE(reader_.read_line(line));
  EXPECT_EQ(reader_.record_number(), 4);
}

TEST_F(RecordReaderTest, EndOfFileIsFatal) {
  std::string line;
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(reader_.read_line(line));
  try {
    reader_.read("(A4)");
    FAIL() << "no failure at the end of the file";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "VIGA.DAT (unit 6), record 5: end of file");
  }
}

TEST_F(RecordReaderTest, BadFieldNamesTheRecordItIsIn) {
  std::string line;
  // read_line() and read() share one record count, so the raw read of the first line makes the
  // failing card record 2.
  ASSERT_TRUE(reader_.read_line(line));
  try {
    reader_.read("(I5)");
    FAIL() << "a keyword read as an integer";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(),
                 "VIGA.DAT (unit 6), record 2: columns 1-5: 'NO' is not an "
                 "integer");
  }
}

// Records up to the limit are read whole, NUL bytes and all, with or
// without a line end after them; one character more is fatal and names
// the record.
TEST(RecordLength, LimitIsExactAndNamesTheRecord) {
  const std::string longest(static_cast<size_t>(kLongestRecord), 'x');
  const std::string with_nul = std::string("NO  ") + '\0' + "7";
  const struct {
    const char* what;
    std::string text;
    long records_read;      // before the failure, or in all
    std::string last_read;  // the last record read whole
    bool fails;
  } cases[] = {
      {"longest with a line feed", "A\n" + longest + "\n", 2, longest, false},
      {"longest at the end", "A\n" + longest, 2, longest, false},
      // The limit is the record's: a DOS line end is no part of it.
      {"longest with CR LF", "A\r\n" + longest + "\r\n", 2, longest, false},
      {"longest with a CR at the end", "A\n" + longest + "\r", 2, longest, false},
      {"one more with CR LF", "A\r\n" + longest + "x\r\nB\r\n", 1, "A", true},
      {"one more with a line feed", "A\n" + longest + "x\nB\n", 1, "A", true},
      {"one more at the end", "A\n" + longest + "x", 1, "A", true},
      {"far longer", "A\n" + std::string(3 * static_cast<size_t>(kLongestRecord), '\0'), 1, "A",
       true},
      {"NUL bytes kept", "A\n" + with_nul + "\n", 2, with_nul, false},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    RecordReader reader(in, 6, "ZERO");
    std::string line, last;
    long count = 0;
    try {
      while (reader.read_line(line)) {
        ++count;
        last = line;
      }
      EXPECT_FALSE(c.fails) << c.what;
    } catch (const FatalError& e) {
      EXPECT_TRUE(c.fails) << c.what << ": " << e.what();
      EXPECT_EQ(e.what(), "ZERO (unit 6), record " + std::to_string(count + 1) +
                              ": a record longer than 65536 characters")
          << c.what;
    }
    EXPECT_EQ(count, c.records_read) << c.what;
    EXPECT_TRUE(last == c.last_read) << c.what;
  }
}

TEST_F(RecordReaderTest, RewindStartsAgainAtTheFirstRecord) {
  std::string line;
  // Reading to the end leaves the stream in its end-of-file state, which rewind() must clear as
  // well as going back; otherwise the read below would fail.
  while (reader_.read_line(line)) {
  }
  reader_.rewind();
  EXPECT_EQ(reader_.record_number(), 0);
  EXPECT_EQ(reader_.read("(A7)").a(0), "PROJETO");
  EXPECT_EQ(reader_.record_number(), 1);
}

}  // namespace
}  // namespace grelha
