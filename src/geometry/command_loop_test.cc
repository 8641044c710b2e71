// The geometry command loop: dispatch, the title that is no keyword, and
// title records read by the layout of the section before them.
#include "geometry/command_loop.h"

#include <gtest/gtest.h>

#include "geometry/geometry_reading.h"
#include "run/fatal_error.h"
#include "tests/support/geometry_run.h"

namespace grelha {
namespace {

struct TitleCase {
  const char* name;
  std::string body;
  std::string message;
};

class UnknownTitleTest : public testing::TestWithParam<TitleCase> {};

// The reading ends at the title: nothing after it is read, and with the
// box the consistency output ends.
TEST_P(UnknownTitleTest, EndsTheReadingWithAnError) {
  const TitleCase& c = GetParam();
  GeometryRun run(c.body + title("NO  ") + Card().i(9) + title("FIMG"), 0, true);
  EXPECT_EQ(run.end, ReadingEnd::kUnknownTitle);
  EXPECT_EQ(run.state.error_count, 1);
  EXPECT_FALSE(run.t().node_defined(9));
  const std::vector<std::string> lines = run.lines();
  const std::vector<std::string> expected_tail = {
      "",
      c.message,
      "",
      "",
      "",
      "",
      "     " + std::string(45, '-'),
      "     I FIM DA CONSISTENCIA DE DADOS DA GEOMETRIA I",
      "     I" + blanks(43) + "I",
      "     I ACONTECERAM:   1 ERROS E   0 ADVERTENCIAS I",
      "     " + std::string(45, '-'),
      "",
  };
  ASSERT_GE(lines.size(), expected_tail.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - 12, lines.end()), expected_tail);
  EXPECT_TRUE(run.lines_with("PARAMETROS").empty());
}

const TitleCase kTitleCases[] = {
    {"unknown_keyword", title("NO  ") + Card().i(1) + title("NOS "),
     "     ***ERRO: TITULO NOS  NAO PODE SER ESPECIFICADO***"},
    {"lower_case", title("no  "), "     ***ERRO: TITULO no   NAO PODE SER ESPECIFICADO***"},
    {"blank_first_record", Card().i(1), "     ***ERRO: TITULO      NAO PODE SER ESPECIFICADO***"},
};

INSTANTIATE_TEST_SUITE_P(Titles, UnknownTitleTest, testing::ValuesIn(kTitleCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(CommandLoop, KeywordsMayRepeatInAnyOrder) {
  GeometryRun run(title("MATL") + Card().i(1).f("1") + title("NO  ") + Card().i(1) + title("BAR ") +
                  title("NO  ") + Card().i(2).f("2") + title("PROP") + Card().i(1).i(1).f("1") +
                  title("BAR ") + Card().i(1).i(1).i(2).i(1) + title("FIMG"));
  EXPECT_EQ(run.end, ReadingEnd::kFimg);
  EXPECT_EQ(run.state.error_count, 0);
  EXPECT_TRUE(run.t().bar_defined(1));
  EXPECT_EQ(run.t().bar_length[1], 2.0f);
}

// A title record is read by the layout of the section before it, so text
// in the columns that layout converts is fatal; blanks are always safe.
TEST(CommandLoop, TitleRecordReadByThePreviousLayout) {
  EXPECT_THROW(GeometryRun(title("NO  ") + Card().i(1) + "BAR  NEXT\n" + title("FIMG")),
               FatalError);
  GeometryRun run(title("BAR ") + "FIMG" + blanks(25) + "any text after column 29\n");
  EXPECT_EQ(run.end, ReadingEnd::kFimg);
}

TEST(CommandLoop, QuietReadingOfTheModel) {
  std::istringstream no_console;
  RunIo io(no_console);
  io.use_data_text("PROJETO\nCLIENTE\nGRELHA\n" + title("NO  ") + Card().i(1) +
                       Card().i(2).f("3").f("4") + title("BAR ") + Card().i(1).i(1).i(2).i(1).i(1) +
                       title("FIMG"),
                   "TESTE.DAT");
  GeometryReading reading = read_geometry(io, 0, 0);
  EXPECT_EQ(reading.end, ReadingEnd::kFimg);
  EXPECT_EQ(reading.headings.grid_name, "GRELHA              ");
  EXPECT_EQ(reading.state.tables.bar_length[1], -5.0f);
  EXPECT_EQ(reading.state.tables.bar_sin[1], 0.8f);
  EXPECT_EQ(reading.counts.band_width, 6);
  EXPECT_EQ(io.console.contents(), "");
}

}  // namespace
}  // namespace grelha
