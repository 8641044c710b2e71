// NO, NOGL and NOGP: echo lines, redefinition and limit messages, and the
// node series with their positions.
#include <gtest/gtest.h>

#include "tests/support/geometry_run.h"

namespace grelha {
namespace {

std::string node_echo(const std::string& number, const std::string& x, const std::string& y,
                      const std::string& ident) {
  return blanks(4) + number + blanks(14) + x + blanks(14) + y + blanks(18) + ident;
}

TEST(NoCommand, EchoesTheNodeAndStoresIt) {
  GeometryRun run(title("NO  ") + "      12     1.5      2\n" + title("FIMG"));
  EXPECT_EQ(run.echoes("NO  "),
            std::vector<std::string>{node_echo("  12", "      1.500", "      2.000", "NO  ")});
  EXPECT_EQ(run.t().node_x[12], 1.5f);
  EXPECT_EQ(run.t().node_y[12], 2.0f);
  EXPECT_EQ(run.state.error_count, 0);
}

TEST(NoCommand, RedefinitionWarnsAndTheLastRecordWins) {
  GeometryRun run(title("NO  ") + Card().i(5).f("1.0").f("2.0") + Card().i(5).f("-3.25").f("4.0") +
                  title("FIMG"));
  const std::vector<std::string> lines = run.lines();
  const std::vector<std::string> expected_tail = {
      node_echo("   5", "      1.000", "      2.000", "NO  "),
      "",
      "     ATENCAO: NO    5 REDEFINIDO",
      "",
      node_echo("   5", "     -3.250", "      4.000", "NO  "),
  };
  ASSERT_GE(lines.size(), expected_tail.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), expected_tail);
  EXPECT_EQ(run.state.warning_count, 1);
  EXPECT_EQ(run.state.error_count, 0);
  EXPECT_EQ(run.t().node_x[5], -3.25f);
  EXPECT_EQ(run.t().node_y[5], 4.0f);
}

TEST(NoCommand, BlankRecordIsNodeZeroOutsideTheLimits) {
  GeometryRun run(title("NO  ") + Card().i(1) + "\n" + title("FIMG"));
  const std::vector<std::string> lines = run.lines();
  const std::vector<std::string> expected_tail = {
      "",
      "     ***ERRO:NO    0 ULTRAPASSOU LIMITES DO PROGRAMA***",
      "",
      node_echo("   0", "      0.000", "      0.000", "NO  "),
  };
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), expected_tail);
  EXPECT_EQ(run.state.error_count, 1);
}

// A NOGP pair whose first row runs from -9999 to 99999 and whose rows
// run as far would generate 1.2 x 10^10 rejected nodes: one error, no echo.
TEST(NogpCommand, PairRunningFarPastTheTableIsOneError) {
  GeometryRun run(title("NOGP") + Card().i(-9999).i(99999).i(1).f("0").f("0").f("1").f("0") +
                  Card().i(99999).i(0).i(1).f("0").f("1").f("1").f("1") + title("FIMG"));
  EXPECT_EQ(run.lines_with("***ERRO"),
            std::vector<std::string>{
                "     ***ERRO: GERACAO NOGP DE 12099780001 NOS ULTRAPASSA LIMITES DO PROGRAMA***"});
  EXPECT_EQ(run.lines_with("NOGP").size(), 1u);  // the message only
  EXPECT_EQ(run.state.error_count, 1);
}

TEST(NodeSections, HeaderOnceForTheWholeGroupAndRun) {
  GeometryRun run(title("NO  ") + Card().i(1) + title("NOGL") + Card().i(2) + title("BAR ") +
                  title("NOGP") + title("NO  ") + Card().i(3) + title("FIMG"));
  EXPECT_EQ(run.lines_with("GERACAO DE COORDENADAS NODAIS").size(), 1u);
  const std::vector<std::string> lines = run.lines();
  // Grid header, then the node header right after it.
  const std::vector<std::string> expected_head = {
      "     " + std::string(75, '-'),
      "     GERACAO DA GEOMETRIA DA GRELHA: GRELHA DE TESTE     ",
      "     " + std::string(75, '-'),
      "",
      "",
      "",
      "",
      "",
      "     " + std::string(75, '-'),
      "     GERACAO DE COORDENADAS NODAIS",
      "",
      "     NO" + blanks(19) + "COORD X" + blanks(18) + "COORD Y" + blanks(17) + "IDENT",
      "     " + std::string(75, '-'),
      "",
  };
  ASSERT_GE(lines.size(), expected_head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 14), expected_head);
}

struct SeriesCase {
  const char* name;
  std::string body;
  std::vector<int> echo_order;
  std::vector<std::array<float, 3>> positions;  // node, x, y
  int32_t errors;
};

class NodeSeriesTest : public testing::TestWithParam<SeriesCase> {};

TEST_P(NodeSeriesTest, NumbersInOrderAndPlaces) {
  const SeriesCase& c = GetParam();
  GeometryRun run(c.body + title("FIMG"));
  std::vector<int> order;
  for (const std::string& echo : run.echoes(c.body.substr(0, 4))) {
    order.push_back(echoed_number(echo));
  }
  EXPECT_EQ(order, c.echo_order);
  for (const auto& [n, x, y] : c.positions) {
    const int32_t node = static_cast<int32_t>(n);
    EXPECT_EQ(run.t().node_x[node], x) << "node " << node;
    EXPECT_EQ(run.t().node_y[node], y) << "node " << node;
  }
  EXPECT_EQ(run.state.error_count, c.errors);
  EXPECT_EQ(run.lines_with("ULTRAPASSOU LIMITES").size(), static_cast<size_t>(c.errors));
}

const SeriesCase kSeriesCases[] = {
    {"nogl_up",
     title("NOGL") + Card().i(1).i(10).i(3).f("0").f("0").f("9").f("0"),
     {1, 4, 7, 10},
     {{1, 0, 0}, {4, 3, 0}, {7, 6, 0}, {10, 9, 0}},
     0},
    {"nogl_down",
     title("NOGL") + Card().i(10).i(1).i(-3).f("0").f("0").f("9").f("3"),
     {10, 7, 4, 1},
     {{10, 0, 0}, {7, 3, 1}, {4, 6, 2}, {1, 9, 3}},
     0},
    // The end position belongs to the last generated node, not to 10.
    {"nogl_last_missed",
     title("NOGL") + Card().i(1).i(10).i(4).f("0").f("0").f("8").f("4"),
     {1, 5, 9},
     {{1, 0, 0}, {5, 4, 2}, {9, 8, 4}},
     0},
    {"nogl_last_blank",
     title("NOGL") + Card().i(6).skip(10).f("2.5").f("1").f("9").f("9"),
     {6},
     {{6, 2.5f, 1}},
     0},
    {"nogl_zero_increment_is_one",
     title("NOGL") + Card().i(1).i(3).i(0).f("0").f("0").f("1").f("0"),
     {1, 2, 3},
     {{1, 0, 0}, {2, 0.5f, 0}, {3, 1, 0}},
     0},
    // Running away from the last number: five members, four of them above
    // the tables.
    {"nogl_running_away",
     title("NOGL") + Card().i(5).i(1).i(1).f("0").f("0").f("4").f("0"),
     {5, 6, 7, 8, 9},
     {{5, 0, 0}},
     4},
    {"nogl_below_one",
     title("NOGL") + Card().i(3).i(8).i(-1).f("0").f("0").f("5").f("0"),
     {3, 2, 1, 0, -1, -2},
     {{3, 0, 0}, {2, 1, 0}, {1, 2, 0}},
     3},
    // Listed position by position along the rows, every row at each
    // position; bilinear between the corners (0,0) (4,0) (0,6) (8,6).
    {"nogp_three_by_three",
     title("NOGP") + Card().i(1).i(3).i(1).f("0").f("0").f("4").f("0") +
         Card().i(7).i(9).i(3).f("0").f("6").f("8").f("6"),
     {1, 4, 7, 2, 5, 8, 3, 6, 9},
     {{1, 0, 0},
      {2, 2, 0},
      {3, 4, 0},
      {4, 0, 3},
      {5, 3, 3},
      {6, 6, 3},
      {7, 0, 6},
      {8, 4, 6},
      {9, 8, 6}},
     0},
    // The increments miss nb and nc: the corner positions still belong to
    // the last node of the first row and the first node of the last row.
    {"nogp_corners_missed",
     title("NOGP") + Card().i(1).i(4).i(2).f("0").f("0").f("10").f("0") +
         Card().i(12).i(13).i(5).f("0").f("20").f("10").f("20"),
     {1, 6, 11, 3, 8, 13},
     {{1, 0, 0}, {3, 10, 0}, {6, 0, 10}, {8, 10, 10}, {11, 0, 20}, {13, 10, 20}},
     0},
    {"nogp_zero_increments_are_one",
     title("NOGP") + Card().i(1).i(3).i(0).f("0").f("0").f("2").f("0") +
         Card().i(1).i(0).i(0).f("0").f("0").f("0").f("0"),
     {1, 2, 3},
     {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}},
     0},
};

INSTANTIATE_TEST_SUITE_P(Series, NodeSeriesTest, testing::ValuesIn(kSeriesCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(NoglCommand, EchoLineOfAGeneratedNode) {
  GeometryRun run(title("NOGL") + Card().i(1).i(3).i(1).f("0").f("10").f("-1").f("-10") +
                  title("FIMG"));
  const std::vector<std::string> echoes = run.echoes("NOGL");
  ASSERT_EQ(echoes.size(), 3u);
  EXPECT_EQ(echoes[1], node_echo("   2", "     -0.500", "      0.000", "NOGL"));
}

// NOGL forms the step first, NOGP the product first, both in double.  On
// a line from -67.2 to 89.6 in 8 nodes the fourth lies near 0: the two
// orders give neighbouring 4-byte reals, 4-byte arithmetic gives 0.
TEST(NodeGeneration, IntermediateOrderAndPrecision) {
  GeometryRun line(title("NOGL") + Card().i(1).i(8).i(1).f("-67.2").f("0").f("89.6").f("0") +
                   title("FIMG"));
  GeometryRun region(title("NOGP") + Card().i(1).i(8).i(1).f("-67.2").f("0").f("89.6").f("0") +
                     Card().i(1).i(0).i(1).f("0").f("0").f("0").f("0") + title("FIMG"));
  EXPECT_EQ(line.t().node_x[4], 1.0899134395003784e-06f);
  EXPECT_EQ(region.t().node_x[4], 1.0899135531872162e-06f);
  EXPECT_EQ(line.t().node_x[8], 89.6f);
  EXPECT_EQ(region.t().node_x[8], 89.6f);
}

}  // namespace
}  // namespace grelha
