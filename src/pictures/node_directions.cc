// The free angles between the bars at each node.
#include "pictures/node_directions.h"

#include <algorithm>
#include <cmath>

namespace grelha {

NodeDirections::NodeDirections(const PlanFrame& frame, const GridPlan& plan)
    : angles_(plan.nodes.size()) {
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const PlanBar& bar = plan.bar(b);
    const PagePoint p1 = frame.node(plan, bar.start);
    const PagePoint p2 = frame.node(plan, bar.end);
    if (p1.x == p2.x && p1.y == p2.y) continue;
    angles_[static_cast<size_t>(bar.start - 1)].push_back(std::atan2(p2.y - p1.y, p2.x - p1.x));
    angles_[static_cast<size_t>(bar.end - 1)].push_back(std::atan2(p1.y - p2.y, p1.x - p2.x));
  }
}

std::array<PagePoint, 2> NodeDirections::free(int32_t n) const {
  constexpr double kTurn = 2.0 * 3.14159265358979323846;
  std::vector<double> a = angles_[static_cast<size_t>(n - 1)];
  if (a.empty()) return {PagePoint{0.0, 1.0}, PagePoint{0.7071, -0.7071}};
  std::sort(a.begin(), a.end());
  // Each gap runs from a bar to the next one counter-clockwise on the page.
  struct Gap {
    double width, middle;
  };
  std::vector<Gap> gaps;
  for (size_t k = 0; k < a.size(); ++k) {
    const double from = a[k];
    const double to = k + 1 < a.size() ? a[k + 1] : a[0] + kTurn;
    gaps.push_back({to - from, (from + to) / 2.0});
  }
  std::stable_sort(gaps.begin(), gaps.end(),
                   [](const Gap& x, const Gap& y) { return x.width > y.width + 1e-9; });
  const double first = gaps[0].middle;
  // One bar leaves one gap: the second direction a quarter turn from the
  // first.
  const double second = gaps.size() > 1 ? gaps[1].middle : first + kTurn / 4.0;
  return {PagePoint{std::cos(first), std::sin(first)},
          PagePoint{std::cos(second), std::sin(second)}};
}

}  // namespace grelha
