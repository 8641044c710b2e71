#include "envelope/deck_plan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grelha {
namespace {

// A grid from node coordinates and bars (initial, final node).
GridPlan grid(const std::vector<PlanPoint>& nodes,
              const std::vector<std::pair<int32_t, int32_t>>& bars) {
  GridPlan plan;
  for (const PlanPoint& p : nodes) {
    PlanNode n;
    n.x = p.x;
    n.y = p.y;
    plan.nodes.push_back(n);
  }
  for (const auto& [i, j] : bars) {
    PlanBar b;
    b.start = i;
    b.end = j;
    plan.bars.push_back(b);
  }
  return plan;
}

// Where a point on a bar stands.
PlanPoint point_of(const GridPlan& plan, const BarPoint& at) {
  const PlanNode& a = plan.node(plan.bar(at.bar).start);
  const PlanNode& b = plan.node(plan.bar(at.bar).end);
  return {a.x + at.ratio * (b.x - a.x), a.y + at.ratio * (b.y - a.y)};
}

// The parts sum to the load and have its moments about both axes.
void expect_statically_equivalent(const GridPlan& plan, const PointPlacement& placement,
                                  PlanPoint p) {
  double sum = 0.0, mx = 0.0, my = 0.0;
  for (const PointShare& s : placement.shares) {
    const PlanPoint q = point_of(plan, s.at);
    sum += s.fraction;
    mx += s.fraction * q.y;
    my += s.fraction * q.x;
  }
  EXPECT_NEAR(sum, 1.0, 1e-12);
  EXPECT_NEAR(mx, p.y, 1e-9);
  EXPECT_NEAR(my, p.x, 1e-9);
}

// Two girders along X (y = 0 and y = 2.5) joined by cross beams at x = 0,
// 4 and 8: bars 1-2 on y = 0, 3-4 on y = 2.5, 5-7 across.
GridPlan two_girders(double skew = 0.0) {
  return grid({{0, 0}, {4, 0}, {8, 0}, {skew, 2.5}, {4 + skew, 2.5}, {8 + skew, 2.5}},
              {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}});
}

TEST(DeckPlan, FindsTheCellsOfAGrid) {
  EXPECT_EQ(DeckPlan(two_girders()).cell_count(), 2u);
  // A dangling bar inside a cell does not make a cell of its own.
  GridPlan plan = two_girders();
  plan.nodes.push_back(PlanNode{true, 2.0, 1.0, {}, {}});
  plan.bars.push_back(PlanBar{1, 8, false, false, 0, 0.0f});
  EXPECT_EQ(DeckPlan(plan).cell_count(), 2u);
}

TEST(DeckPlan, LeverRuleAcrossTheNarrowSpanOfARectangularCell) {
  const GridPlan plan = two_girders();
  const DeckPlan deck(plan);
  const PlanPoint p{5.0, 1.0};
  const PointPlacement placement = deck.place(p);
  ASSERT_EQ(placement.landing, Landing::kInCell);
  ASSERT_EQ(placement.shares.size(), 2u);
  // Across the 2.5 m between the girders, not along the 4 m between the
  // cross beams: 1.5 / 2.5 to the girder at y = 0, 1 / 2.5 to the other.
  for (const PointShare& s : placement.shares) {
    if (s.at.bar == 2) {
      EXPECT_NEAR(s.fraction, 0.6, 1e-12);
      EXPECT_NEAR(s.at.ratio, 0.25, 1e-12);
    } else {
      EXPECT_EQ(s.at.bar, 4);
      EXPECT_NEAR(s.fraction, 0.4, 1e-12);
      EXPECT_NEAR(s.at.ratio, 0.25, 1e-12);
    }
  }
  expect_statically_equivalent(plan, placement, p);
}

TEST(DeckPlan, LeverRuleAlongTheSidesOfASkewCell) {
  const GridPlan plan = two_girders(1.5);  // cross beams at 31 degrees off square
  const DeckPlan deck(plan);
  for (const PlanPoint p : {PlanPoint{5.0, 1.0}, PlanPoint{1.6, 2.0}, PlanPoint{9.0, 2.4}}) {
    const PointPlacement placement = deck.place(p);
    ASSERT_EQ(placement.landing, Landing::kInCell) << p.x << " " << p.y;
    expect_statically_equivalent(plan, placement, p);
    // Parallel to the skew cross beams: both parts at one ratio along
    // their girders.
    ASSERT_EQ(placement.shares.size(), 2u);
    EXPECT_NEAR(placement.shares[0].at.ratio, placement.shares[1].at.ratio, 1e-12);
  }
}

TEST(DeckPlan, TriangularAndIrregularCells) {
  // A square cut by a diagonal, and a five-sided cell beside it.
  const GridPlan plan =
      grid({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {4, 0}, {4, 3}, {3, 3.5}},
           {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}, {2, 5}, {5, 6}, {6, 7}, {7, 3}});
  const DeckPlan deck(plan);
  EXPECT_EQ(deck.cell_count(), 3u);
  for (const PlanPoint p : {PlanPoint{1.5, 0.5}, PlanPoint{0.3, 1.5}, PlanPoint{3.0, 2.0}}) {
    const PointPlacement placement = deck.place(p);
    ASSERT_EQ(placement.landing, Landing::kInCell);
    expect_statically_equivalent(plan, placement, p);
  }
}

TEST(DeckPlan, PointsOnBarsAtNodesAndOffTheDeck) {
  const GridPlan plan = two_girders();
  const DeckPlan deck(plan);
  const struct {
    PlanPoint p;
    Landing landing;
    int32_t bar;
    double ratio;
  } cases[] = {
      {{6.0, 0.0}, Landing::kOnBar, 2, 0.5},
      {{6.0, 2.5 + 1e-9}, Landing::kOnBar, 4, 0.5},  // within the tolerance
      {{4.0, 1.25}, Landing::kOnBar, 6, 0.5},
      // At a node: the first bar leaving it, else the first arriving.
      {{4.0, 0.0}, Landing::kOnBar, 2, 0.0},
      {{8.0, 2.5}, Landing::kOnBar, 4, 1.0},
      {{8.5, 1.0}, Landing::kOffDeck, 0, 0.0},
      {{4.0, -0.1}, Landing::kOffDeck, 0, 0.0},
      // Far beyond any bucket index (wheel offsets of 1e90 in the
      // grelha-envelope file): off the deck, found without converting the
      // distance to an int (undefined, caught by UBSan).
      {{1e90, 1.0}, Landing::kOffDeck, 0, 0.0},
      {{-1e90, 1.0}, Landing::kOffDeck, 0, 0.0},
      {{4.0, 3e27}, Landing::kOffDeck, 0, 0.0},
  };
  for (const auto& c : cases) {
    const PointPlacement placement = deck.place(c.p);
    EXPECT_EQ(placement.landing, c.landing) << c.p.x << " " << c.p.y;
    if (c.landing == Landing::kOffDeck) {
      EXPECT_TRUE(placement.shares.empty());
      continue;
    }
    ASSERT_EQ(placement.shares.size(), 1u);
    EXPECT_EQ(placement.shares[0].at.bar, c.bar) << c.p.x << " " << c.p.y;
    EXPECT_NEAR(placement.shares[0].at.ratio, c.ratio, 1e-9);
    EXPECT_EQ(placement.shares[0].fraction, 1.0);
  }
}

TEST(DeckPlan, FindsBarsThatCrossAwayFromANode) {
  EXPECT_FALSE(DeckPlan(two_girders()).crossing());
  const GridPlan crossed = grid({{0, 0}, {2, 2}, {0, 2}, {2, 0}}, {{1, 2}, {3, 4}});
  ASSERT_TRUE(DeckPlan(crossed).crossing());
  EXPECT_EQ(*DeckPlan(crossed).crossing(), std::make_pair(1, 2));
  // A node on a bar that does not end there.
  const GridPlan touching = grid({{0, 0}, {4, 0}, {2, 0}, {2, 2}}, {{1, 2}, {3, 4}});
  EXPECT_TRUE(DeckPlan(touching).crossing());
}

TEST(DeckPlan, CutsASegmentAtTheBarsItCrossesAndAlongTheBarsItFollows) {
  const DeckPlan deck(two_girders());
  // A segment that is a point, on a bar or far off: no piece (not pieces
  // cut at 0 / 0).
  EXPECT_TRUE(deck.cut({6.0, 0.0}, {6.0, 0.0}).empty());
  EXPECT_TRUE(deck.cut({1e97, 2.5}, {1e97, 2.5}).empty());
  // One shorter than the tolerance (its square underflows): one piece,
  // along the bar it lies on.
  const std::vector<SegmentPiece> short_one = deck.cut({0.0, 0.0}, {1e-300, 0.0});
  ASSERT_EQ(short_one.size(), 1u);
  EXPECT_EQ(short_one[0].t0, 0.0);
  EXPECT_EQ(short_one[0].t1, 1.0);
  ASSERT_TRUE(short_one[0].along_from);
  EXPECT_EQ(short_one[0].along_from->bar, 1);
  // Along the girder y = 0 from x = -2 to 10: off, bar 1, bar 2, off.
  const std::vector<SegmentPiece> along = deck.cut({-2.0, 0.0}, {10.0, 0.0});
  ASSERT_EQ(along.size(), 4u);
  EXPECT_FALSE(along[0].along_from);
  ASSERT_TRUE(along[1].along_from);
  EXPECT_EQ(along[1].along_from->bar, 1);
  EXPECT_NEAR(along[1].along_from->ratio, 0.0, 1e-12);
  EXPECT_NEAR(along[1].along_to, 1.0, 1e-12);
  EXPECT_NEAR(along[1].t0, 2.0 / 12.0, 1e-12);
  EXPECT_NEAR(along[2].t1, 10.0 / 12.0, 1e-12);
  EXPECT_FALSE(along[3].along_from);
  // Across the cells at y = 1: cut at the three cross beams.
  const std::vector<SegmentPiece> across = deck.cut({1.0, 1.0}, {9.0, 1.0});
  ASSERT_EQ(across.size(), 3u);
  EXPECT_NEAR(across[0].t1, 3.0 / 8.0, 1e-12);
  EXPECT_NEAR(across[1].t1, 7.0 / 8.0, 1e-12);
  for (const SegmentPiece& p : across) EXPECT_FALSE(p.along_from);
}

}  // namespace
}  // namespace grelha
