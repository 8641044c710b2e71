#include "envelope/vehicle_positions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grelha {
namespace {

Lane lane(double from, double to, double step) {
  Lane l;
  l.from = from;
  l.to = to;
  l.step = step;
  return l;
}

TEST(LaneDistances, TheLastPositionIsTheLanesEnd) {
  const struct {
    double from, to, step;
    std::vector<double> distances;
  } cases[] = {
      {0.0, 1.0, 0.25, {0.0, 0.25, 0.5, 0.75, 1.0}},
      {0.0, 1.0, 0.3, {0.0, 0.3, 0.6, 0.9, 1.0}},  // the step misses the end
      {0.0, 0.3, 0.1, {0.0, 0.1, 0.2, 0.3}},       // 0.3 / 0.1 rounds below 3
      {2.0, 2.0, 1.0, {2.0}},
      {-1.5, 1.0, 5.0, {-1.5, 1.0}},
      // A step far longer than the lane: FROM stays, however near TO is
      // in millionths of the step.
      {1.5, 18.5, 1e81, {1.5, 18.5}},
      {0.0, 1e-7, 1.0, {0.0, 1e-7}},
  };
  for (const auto& c : cases) {
    const std::vector<double> d = lane_distances(lane(c.from, c.to, c.step));
    ASSERT_EQ(d.size(), c.distances.size()) << c.from << " " << c.to << " " << c.step;
    for (size_t k = 0; k < d.size(); ++k) EXPECT_NEAR(d[k], c.distances[k], 1e-12);
    EXPECT_EQ(d.front(), c.from);
    EXPECT_EQ(d.back(), c.to);
  }
}

GridPlan deck_of_two_girders() {
  GridPlan plan;
  for (const PlanPoint p : {PlanPoint{0, 0}, PlanPoint{4, 0}, PlanPoint{8, 0}, PlanPoint{0, 2.5},
                            PlanPoint{4, 2.5}, PlanPoint{8, 2.5}}) {
    PlanNode n;
    n.x = p.x;
    n.y = p.y;
    plan.nodes.push_back(n);
  }
  for (const auto& [i, j] : std::vector<std::pair<int32_t, int32_t>>{
           {1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}}) {
    PlanBar b;
    b.start = i;
    b.end = j;
    plan.bars.push_back(b);
  }
  return plan;
}

// The sum of the forces and their moments about both axes, with the
// uniform stretches taken at their middles.
struct Statics {
  double sum = 0.0, mx = 0.0, my = 0.0;
};
Statics statics(const GridPlan& plan, const VehiclePosition& position) {
  Statics s;
  for (const BarForce& f : position.forces) {
    const PlanNode& a = plan.node(plan.bar(f.bar).start);
    const PlanNode& b = plan.node(plan.bar(f.bar).end);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double at = f.start_ratio + 0.5 * f.length_ratio;
    const double force = f.length_ratio > 0.0 ? f.p * f.length_ratio * length : f.p;
    s.sum += force;
    s.mx += force * (a.y + at * (b.y - a.y));
    s.my += force * (a.x + at * (b.x - a.x));
  }
  return s;
}

TEST(VehiclePosition, WheelsAndUniformLoadGoOnTheDeckStaticallyEquivalent) {
  const GridPlan plan = deck_of_two_girders();
  const DeckPlan deck(plan);
  Vehicle v;
  v.wheels = {{0.0, 0.5, 10.0}, {-1.5, -0.5, 20.0}, {2.0, 0.0, 30.0}};
  Lane l = lane(0.0, 0.0, 1.0);
  l.x = 3.0;
  l.y = 1.25;
  // Reference at (3, 1.25): wheels at (3, 1.75), (1.5, 0.75), (5, 1.25).
  const VehiclePosition p = vehicle_position(deck, v, l, 0.0);
  EXPECT_EQ(p.wheels_on, 3);
  EXPECT_EQ(p.wheels_off, 0);
  EXPECT_DOUBLE_EQ(p.load_on_deck, 60.0);
  const Statics s = statics(plan, p);
  EXPECT_NEAR(s.sum, -60.0, 1e-9);
  EXPECT_NEAR(s.mx, -(10.0 * 1.75 + 20.0 * 0.75 + 30.0 * 1.25), 1e-9);
  EXPECT_NEAR(s.my, -(10.0 * 3.0 + 20.0 * 1.5 + 30.0 * 5.0), 1e-9);

  // The lane along the girder y = 0, the vehicle reaching past the deck:
  // its wheel at x = 9 and the uniform load beyond x = 8 are left out.
  Vehicle along;
  along.wheels = {{0.0, 0.0, 10.0}, {3.0, 0.0, 10.0}};
  along.uniforms = {UniformLoad{2.0, -1.0, 5.0}};
  Lane girder = lane(6.0, 6.0, 1.0);
  const VehiclePosition q = vehicle_position(deck, along, girder, 6.0);
  EXPECT_EQ(q.wheels_on, 1);
  EXPECT_EQ(q.wheels_off, 1);
  EXPECT_NEAR(q.uniform_off, 3.0, 1e-9);
  EXPECT_NEAR(q.load_on_deck, 10.0 + 2.0 * 3.0, 1e-9);
  const Statics t = statics(plan, q);
  EXPECT_NEAR(t.sum, -16.0, 1e-9);
  EXPECT_NEAR(t.my, -(10.0 * 6.0 + 6.0 * 6.5), 1e-9);
  // Along a bar the uniform load stays a uniform load on it.
  bool uniform_on_bar_2 = false;
  for (const BarForce& f : q.forces) {
    if (f.length_ratio > 0.0 && f.bar == 2) {
      uniform_on_bar_2 = true;
      EXPECT_NEAR(f.p, -2.0, 1e-12);
      EXPECT_NEAR(f.start_ratio, 0.25, 1e-12);
      EXPECT_NEAR(f.length_ratio, 0.75, 1e-12);
    }
  }
  EXPECT_TRUE(uniform_on_bar_2);

  // Across the cells the uniform load is shared out in pieces, its
  // resultant and moments kept.
  Lane across = lane(0.0, 0.0, 1.0);
  across.x = 2.0;
  across.y = -1.0;
  across.dx = 0.0;
  across.dy = 1.0;
  Vehicle strip;
  strip.uniforms = {UniformLoad{4.0, 0.0, 5.0}};  // from y = -1 to y = 4
  const VehiclePosition r = vehicle_position(deck, strip, across, 0.0);
  EXPECT_NEAR(r.uniform_off, 2.5, 1e-9);
  const Statics u = statics(plan, r);
  EXPECT_NEAR(u.sum, -10.0, 1e-9);
  EXPECT_NEAR(u.my, -20.0, 1e-9);
  EXPECT_NEAR(u.mx, -10.0 * 1.25, 1e-9);

  // A stretch whose ends round to one point: its resultant at the point,
  // on the deck or counted off it, never a NaN.
  Vehicle tiny;
  tiny.uniforms = {UniformLoad{5.0, 0.0, 1e-300}};
  const VehiclePosition on = vehicle_position(deck, tiny, girder, 6.0);
  EXPECT_EQ(on.load_on_deck, 5e-300);
  EXPECT_EQ(on.uniform_off, 0.0);
  EXPECT_NEAR(statics(plan, on).sum, -5e-300, 1e-310);
  // From node 1 the ends stay apart, though the stretch is shorter than
  // the deck's tolerance and its square underflows: one piece on bar 1.
  const VehiclePosition at_node = vehicle_position(deck, tiny, lane(0.0, 0.0, 1.0), 0.0);
  EXPECT_EQ(at_node.load_on_deck, 5e-300);
  ASSERT_EQ(at_node.forces.size(), 1u);
  EXPECT_EQ(at_node.forces[0].bar, 1);
  EXPECT_NEAR(statics(plan, at_node).sum, -5e-300, 1e-310);
  // A stretch about 1e-5 long from node 2 along a skew lane (direction
  // 2 1): both its ends lie within the tolerance of bar 2, which it runs
  // along for cos 26.6 degrees of its length only; its whole load still
  // goes on the bar.
  Vehicle sliver;
  sliver.uniforms = {UniformLoad{3.0, 0.0, 1e-5}};
  Lane skew = lane(0.0, 0.0, 1.0);
  skew.x = 4.0;
  skew.dx = 2.0 / std::sqrt(5.0);
  skew.dy = 1.0 / std::sqrt(5.0);
  const VehiclePosition s_node = vehicle_position(deck, sliver, skew, 0.0);
  EXPECT_NEAR(s_node.load_on_deck, 3e-5, 1e-18);
  EXPECT_NEAR(statics(plan, s_node).sum, -3e-5, 1e-15);
  Vehicle long_one;
  long_one.uniforms = {UniformLoad{5.0, -40.0, 1.5}};
  Lane far = lane(1.5, 1.5, 1.0);
  far.x = 1.9e97;
  const VehiclePosition off = vehicle_position(deck, long_one, far, 1.5);
  EXPECT_EQ(off.load_on_deck, 0.0);
  EXPECT_EQ(off.uniform_off, 41.5);
  EXPECT_TRUE(off.forces.empty());
}

}  // namespace
}  // namespace grelha
