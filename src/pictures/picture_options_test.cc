// The engineer's choices for the pictures: the bars a diagram draws, along
// X, along Y or by property set, with the complaints about a choice the
// grid cannot meet.
#include "pictures/picture_options.h"

#include <gtest/gtest.h>

#include "tests/support/beam_plan.h"

namespace grelha {
namespace {

// Two girders along X (property set 1) and three cross beams along Y (2),
// one of them skew but nearer Y than X.
GridPlan small_deck() {
  GridPlan plan;
  plan.grid_name = "TABULEIRO";
  // Bars refer to these nodes by position counted from 1. Node 3 at (8, 0) and node 6 at (9, 3)
  // make the skew bar: it runs 1 along X and 3 along Y, so it counts as along Y.
  const double xy[][2] = {{0, 0}, {4, 0}, {8, 0}, {0, 3}, {4, 3}, {9, 3}};
  for (const auto& p : xy) {
    PlanNode n;
    n.x = p[0];
    n.y = p[1];
    plan.nodes.push_back(n);
  }
  const int32_t bars[][3] = {{1, 2, 1}, {2, 3, 1}, {4, 5, 1}, {5, 6, 1},
                             {1, 4, 2}, {2, 5, 2}, {3, 6, 2}};
  for (const auto& b : bars) {
    PlanBar bar;
    bar.start = b[0];
    bar.end = b[1];
    bar.prop = b[2];
    plan.bars.push_back(bar);
  }
  // The sets keep their default values; the selections need only their number, which bounds the
  // choice and appears in the complaint about set 3.
  plan.properties.resize(2);
  return plan;
}

TEST(BarSelection, AlongXAlongYOrByPropertySet) {
  const GridPlan plan = small_deck();
  // The flags stand in the order of the bars. The axis letter is taken in either case, and
  // "prop=2,1" shows that the title lists the sets in ascending order.
  const struct {
    const char* text;
    std::vector<bool> drawn;
    const char* title;
  } rows[] = {
      {"all", {true, true, true, true, true, true, true}, ""},
      {"x", {true, true, true, true, false, false, false}, "BARRAS AO LONGO DE X"},
      {"Y", {false, false, false, false, true, true, true}, "BARRAS AO LONGO DE Y"},
      {"prop=2", {false, false, false, false, true, true, true}, "BARRAS DA PROPRIEDADE 2"},
      {"prop=2,1", {true, true, true, true, true, true, true}, "BARRAS DAS PROPRIEDADES 1, 2"},
  };
  for (const auto& r : rows) {
    std::string problem;
    const std::optional<BarSelection> s = parse_bar_selection(r.text, problem);
    ASSERT_TRUE(s) << r.text << ": " << problem;
    EXPECT_EQ(s->drawn(plan), r.drawn) << r.text;
    EXPECT_EQ(s->title(), r.title) << r.text;
    EXPECT_EQ(selection_problem(*s, plan), "") << r.text;
  }
}

TEST(BarSelection, ChoicesTheGridCannotMeet) {
  for (const char* bad :
       {"", "z", "prop=", "prop=0", "prop=1,1", "prop=1,,2", "prop=a", "props=1"}) {
    std::string problem;
    EXPECT_FALSE(parse_bar_selection(bad, problem)) << bad;
    EXPECT_NE(problem.find("--bars wants all, x, y or prop="), std::string::npos) << bad;
  }
  std::string problem;
  const GridPlan deck = small_deck();
  // "prop=3" parses well, since only the grid can tell that it has just two sets.
  EXPECT_EQ(selection_problem(*parse_bar_selection("prop=3", problem), deck),
            "--bars: property set 3 is not in the grid, which has sets 1 to 2");
  const GridPlan beam = testing::beam_plan(2, 8.0, {}, {});
  EXPECT_EQ(selection_problem(*parse_bar_selection("y", problem), beam),
            "--bars: no bar runs along Y");
}

}  // namespace
}  // namespace grelha
