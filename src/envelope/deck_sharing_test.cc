#include <gtest/gtest.h>

#include <cmath>

#include "envelope/deck_plan.h"

namespace grelha {
namespace {

// A skew quadrilateral cell, a triangle beside it, and a pentagon (a node
// in the middle of its top side), with their bars.
GridPlan cells() {
  GridPlan plan;
  for (const PlanPoint p : {PlanPoint{0, 0}, PlanPoint{4, 0}, PlanPoint{5, 3}, PlanPoint{0.5, 2.5},
                            PlanPoint{7, 0}, PlanPoint{2.8, 2.74}, PlanPoint{4, 5}}) {
    PlanNode n;
    n.x = p.x;
    n.y = p.y;
    plan.nodes.push_back(n);
  }
  for (const auto& [i, j] : std::vector<std::pair<int32_t, int32_t>>{
           {1, 2}, {2, 3}, {3, 6}, {6, 4}, {4, 1}, {2, 5}, {5, 3}, {4, 7}, {7, 3}}) {
    PlanBar b;
    b.start = i;
    b.end = j;
    plan.bars.push_back(b);
  }
  return plan;
}

PlanPoint point_on(const GridPlan& plan, int32_t bar, double ratio) {
  const PlanNode& a = plan.node(plan.bar(bar).start);
  const PlanNode& b = plan.node(plan.bar(bar).end);
  return {a.x + ratio * (b.x - a.x), a.y + ratio * (b.y - a.y)};
}

// Every rule puts parts on the bars around the point that have the load's
// sum and its moments about both axes, and their derivatives along a
// motion are those of the load.
TEST(DeckSharing, EveryRuleIsStaticallyEquivalentAndCarriesItsSlope) {
  const GridPlan plan = cells();
  const DeckPlan deck(plan);
  ASSERT_EQ(deck.cell_count(), 3u);
  Sharing nodes;
  nodes.rule = Sharing::Rule::kNodes;
  Sharing chord;
  chord.chord = PlanPoint{1.0, 1.0};
  for (const Sharing& sharing : {Sharing{}, nodes, chord}) {
    for (const PlanPoint p :
         {PlanPoint{2.0, 1.2}, PlanPoint{4.9, 0.8}, PlanPoint{3.0, 3.6}, PlanPoint{1.0, 2.0}}) {
      const PointRule rule = deck.rule_at(p, sharing);
      ASSERT_NE(rule.kind, PointRule::Kind::kOff);
      // The point moves along (0.6, 0.8) with the parameter.
      std::vector<DualShare> shares;
      deck.shares(rule, sharing, Dual(p.x, 0.6), Dual(p.y, 0.8), shares);
      double sum = 0.0, mx = 0.0, my = 0.0, dmx = 0.0, dmy = 0.0;
      for (const DualShare& s : shares) {
        const PlanPoint q = point_on(plan, s.bar, s.ratio.v);
        const PlanPoint dq = point_on(plan, s.bar, s.ratio.v + 1e-7);
        const double rate = s.ratio.d * 1e7;
        sum += s.fraction.v;
        mx += s.fraction.v * q.y;
        my += s.fraction.v * q.x;
        dmx += s.fraction.d * q.y + s.fraction.v * (dq.y - q.y) * rate;
        dmy += s.fraction.d * q.x + s.fraction.v * (dq.x - q.x) * rate;
      }
      EXPECT_NEAR(sum, 1.0, 1e-12) << p.x << " " << p.y;
      EXPECT_NEAR(mx, p.y, 1e-9) << p.x << " " << p.y;
      EXPECT_NEAR(my, p.x, 1e-9) << p.x << " " << p.y;
      EXPECT_NEAR(dmx, 0.8, 1e-6) << p.x << " " << p.y;
      EXPECT_NEAR(dmy, 0.6, 1e-6) << p.x << " " << p.y;
    }
  }
}

// A load at a node acts on the bar there most nearly along the travel.
TEST(DeckSharing, ALoadAtANodeTakesTheBarAheadOfItsTravel) {
  const GridPlan plan = cells();
  const DeckPlan deck(plan);
  Sharing along_x;
  along_x.travel = {1.0, 0.0};
  Sharing along_y;
  along_y.travel = {0.0, 1.0};
  const PointRule rule = deck.rule_at({4.0, 0.0}, along_x);
  ASSERT_EQ(rule.kind, PointRule::Kind::kNode);
  std::vector<DualShare> shares;
  deck.shares(rule, along_x, Dual(4.0), Dual(0.0), shares);
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].bar, 6);  // node 2 to node 5, along +X
  EXPECT_EQ(shares[0].ratio.v, 0.0);
  shares.clear();
  deck.shares(rule, along_y, Dual(4.0), Dual(0.0), shares);
  EXPECT_EQ(shares[0].bar, 2);  // node 2 to node 3, the most nearly along +Y
}

}  // namespace
}  // namespace grelha
