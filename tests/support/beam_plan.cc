// The beam of the pictures tests.
#include "tests/support/beam_plan.h"

#include <cmath>

namespace grelha::testing {

// Builds a grid in memory, nodes first and then the bars that refer to them by number from 1: with
// 4 bars over 10, nodes lie at 0, 2.5, 5, 7.5 and 10, and bar 1 joins nodes 1 and 2.
GridPlan beam_plan(int bars, double span, std::array<Support, 3> first,
                   std::array<Support, 3> last) {
  GridPlan plan;
  plan.grid_name = "VIGA BIAPOIADA      ";
  for (int n = 0; n <= bars; ++n) {
    PlanNode node;
    node.x = span * n / bars;
    plan.nodes.push_back(node);
  }
  plan.nodes.front().support = first;
  plan.nodes.back().support = last;
  for (int b = 1; b <= bars; ++b) {
    PlanBar bar;
    bar.start = b;
    bar.end = b + 1;
    bar.prop = 1;
    bar.length = static_cast<float>(span / bars);
    plan.bars.push_back(bar);
  }
  plan.properties.push_back({1, 0.12f, 0.0016f, 0.0032f, 0.4f});
  return plan;
}

// Both nodes must already be in the plan, since the length comes from their coordinates: offsets
// of 3 and 4 give 5.
void add_bar(GridPlan& plan, int32_t start, int32_t end, int32_t prop) {
  PlanBar bar;
  bar.start = start;
  bar.end = end;
  bar.prop = prop;
  const PlanNode& p = plan.node(start);
  const PlanNode& q = plan.node(end);
  bar.length = static_cast<float>(std::hypot(q.x - p.x, q.y - p.y));
  plan.bars.push_back(bar);
}

}  // namespace grelha::testing
