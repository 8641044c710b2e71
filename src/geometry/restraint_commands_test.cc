// RES and RESG: codes, springs with the rigid constant, series with
// rejected members, and redefinitions.
#include <gtest/gtest.h>

#include "tests/support/geometry_run.h"

namespace grelha {
namespace {

// Mirrors the layout kCodeEcho. The caller pads the node number to the four columns of I4 and
// passes a four-character identifier, so RES needs its trailing blank. A code is one character
// because I1 prints one digit.
std::string code_echo(const std::string& n, char z, char x, char y, const std::string& ident) {
  return blanks(4) + n + blanks(15) + z + blanks(16) + x + blanks(16) + y + blanks(18) + ident;
}

// Nodes 1 to 20, one unit apart.
const std::string kNodes = title("NOGL") + Card().i(1).i(20).i(1).f("0").f("0").f("19").f("0");

// With no code 2 in the record, restrain_node leaves the spring table alone and echoes the codes.
TEST(ResCommand, FixedNodeEcho) {
  GeometryRun run(kNodes + title("RES ") + Card().i(7).i(1).i(1).i(1) + title("FIMG"));
  EXPECT_EQ(run.echoes("RES "), std::vector<std::string>{code_echo("   7", '1', '1', '1', "RES ")});
  EXPECT_TRUE(run.t().node_fully_fixed(7));
}

// Fields 2 to 4 are the codes and 5 to 7 the constants, both in the order Z, X, Y.
TEST(ResCommand, SpringsWithTheRigidConstant) {
  GeometryRun run(kNodes + title("RES ") + Card().i(4).i(2).i(1).i(0).f("50.0").f("0.0").f("9.0") +
                  title("FIMG"));
  // A code 2 switches the echo from codes to constants. The rigid constant 1.0e37 prints as
  // .10000E+38 because the mantissa is below one.
  EXPECT_EQ(run.echoes("RES "), std::vector<std::string>{
                                    blanks(4) + "   4" + blanks(9) + ".50000E+02" + blanks(7) +
                                    ".10000E+38" + blanks(7) + ".90000E+01" + blanks(15) + "RES "});
  EXPECT_EQ(run.t().node_restraint[4], (std::array<int32_t, 3>{2, 1, 0}));
  // Z is a spring and keeps its 50. X is fixed, so its 0.0 gives way to the rigid constant. Y is
  // free but still stores the 9.0 it was given.
  EXPECT_EQ(run.t().node_spring[4], (std::array<float, 3>{50.0f, 1.0e37f, 9.0f}));
}

// The second record has no code 2, so its blank constants do not overwrite the stored ones and the
// 50 of the first record stays. Code 3 is stored and echoed as read.
TEST(ResCommand, LaterRecordReplacesTheCodesAndKeepsTheConstants) {
  GeometryRun run(kNodes + title("RES ") + Card().i(4).i(2).i(0).i(0).f("50.0") +
                  Card().i(4).i(0).i(1).i(3) + title("FIMG"));
  EXPECT_EQ(run.lines_with("ATENCAO"),
            std::vector<std::string>{"     ATENCAO: NO   4 COM RESTRICAO REDEFINIDA"});
  // One warning for two records: the first finds the Z code still at the sentinel, the second
  // finds the 2 it left there.
  EXPECT_EQ(run.state.warning_count, 1);
  EXPECT_EQ(run.t().node_restraint[4], (std::array<int32_t, 3>{0, 1, 3}));
  EXPECT_EQ(run.t().node_spring[4][0], 50.0f);
  EXPECT_EQ(run.echoes("RES ").back(), code_echo("   4", '0', '1', '3', "RES "));
}

// RES asks whether the Z code was set, RESG whether any code was: a first
// record that leaves Z at the sentinel tells them apart.
TEST(RestraintCommands, RedefinitionTests) {
  // Z stays at the sentinel while X and Y become 1, so the node is restrained but looks untouched
  // to a test of Z alone.
  const std::string first = Card().i(3).i(UNDEFINED_INT).i(1).i(1);
  GeometryRun single(kNodes + title("RES ") + first + Card().i(3).i(1).i(1).i(1) + title("FIMG"));
  // The command of the later record decides which test applies. The RESG record 3, 0, 0 names node
  // 3 alone, and its any-code test sees the X code 1 and warns.
  GeometryRun series(kNodes + title("RES ") + first + title("RESG") +
                     Card().i(3).i(0).i(0).i(1).i(1).i(1) + title("FIMG"));
  EXPECT_EQ(single.state.warning_count, 0);
  EXPECT_EQ(series.state.warning_count, 1);
}

struct ResgCase {
  const char* name;
  std::string record;
  std::vector<int32_t> restrained;  // nodes whose codes were set, ascending
  // Includes rejected members, which are echoed as well, in the order the series visits them.
  std::vector<int32_t> echo_order;
  std::vector<std::string> errors;
};

class ResgSeriesTest : public testing::TestWithParam<ResgCase> {};

TEST_P(ResgSeriesTest, RestrainsTheSeries) {
  const ResgCase& c = GetParam();
  GeometryRun run(kNodes + title("RESG") + c.record + title("FIMG"));
  std::vector<int32_t> restrained;
  for (int32_t n = 1; n <= run.t().node_count; ++n) {
    // Looks at the Z code alone, so a case record must give Z a value other than the sentinel or
    // its nodes would not be found.
    if (run.t().node_restraint[n][0] != UNDEFINED_INT) restrained.push_back(n);
  }
  EXPECT_EQ(restrained, c.restrained);
  std::vector<int32_t> order;
  for (const std::string& echo : run.echoes("RESG")) order.push_back(echoed_number(echo));
  EXPECT_EQ(order, c.echo_order);
  EXPECT_EQ(run.lines_with("***ERRO"), c.errors);
  EXPECT_EQ(run.state.error_count, static_cast<int32_t>(c.errors.size()));
}

// A record starts with first, last and increment. From 1 to 10 by 4 gives 1, 5 and 9, as 13 would
// pass the last. A zero increment steps by 1 upwards even when the last is below the first: 10 to
// 1 spans ten members, so the series runs from 10 to 19.
const ResgCase kResgCases[] = {
    {"last_missed", Card().i(1).i(10).i(4).i(1).i(0).i(0), {1, 5, 9}, {1, 5, 9}, {}},
    {"blank_increment_runs_up",
     Card().i(10).i(1).i(0).i(1).i(0).i(0),
     {10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
     {10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
     {}},
    {"downwards", Card().i(4).i(1).i(-1).i(1).i(0).i(0), {1, 2, 3, 4}, {4, 3, 2, 1}, {}},
    {"blank_last_is_first", Card().i(6).i(0).i(0).i(1).i(1).i(1), {6}, {6}, {}},
    // A member above node_count and members below 1 are reported and the
    // series goes on.
    {"past_the_table",
     Card().i(18).i(23).i(2).i(1).i(1).i(1),
     {18, 20},
     {18, 20, 22},
     {"     ***ERRO: NO   22 NAO DEFINIDO***"}},
    {"below_one",
     Card().i(2).i(-2).i(-2).i(0).i(0).i(1),
     {2},
     {2, 0, -2},
     {"     ***ERRO:NO    0 ULTRAPASSOU LIMITES DO PROGRAMA***",
      "     ***ERRO:NO   -2 ULTRAPASSOU LIMITES DO PROGRAMA***"}},
};

// The case name ends the test name, so it must be unique and free of blanks and hyphens.
INSTANTIATE_TEST_SUITE_P(Series, ResgSeriesTest, testing::ValuesIn(kResgCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(ResgCommand, EveryNodeOfTheSeriesGetsTheSprings) {
  GeometryRun run(kNodes + title("RESG") +
                  Card().i(1).i(3).i(2).i(1).i(2).i(0).f("7").f("8").f("9") + title("FIMG"));
  // The series 1 to 3 by 2 skips node 2. Both members get the same data, with the 7 read for the
  // fixed Z direction replaced by the rigid constant.
  for (int32_t n : {1, 3}) {
    EXPECT_EQ(run.t().node_restraint[n], (std::array<int32_t, 3>{1, 2, 0}));
    EXPECT_EQ(run.t().node_spring[n], (std::array<float, 3>{1.0e37f, 8.0f, 9.0f}));
  }
  // Rejected node echo: the codes as read.
  GeometryRun rejected(kNodes + title("RESG") + Card().i(21).i(0).i(0).i(2).i(1).i(0).f("7") +
                       title("FIMG"));
  // Node 21 is past the 20 defined, and restrain_node returns before it reaches the springs. The
  // codes are therefore echoed even though Z has code 2.
  EXPECT_EQ(rejected.echoes("RESG"),
            std::vector<std::string>{code_echo("  21", '2', '1', '0', "RESG")});
}

// RES and RESG share one flag, set before any record is read, so three empty sections of both
// kinds still give exactly one header.
TEST(RestraintSections, HeaderOncePerRun) {
  GeometryRun run(kNodes + title("RES ") + title("RESG") + title("RES ") + title("FIMG"));
  EXPECT_EQ(run.lines_with("GERACAO DE RESTRICOES NODAIS").size(), 1u);
}

}  // namespace
}  // namespace grelha
