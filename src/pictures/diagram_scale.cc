// The largest ordinate of a diagram from the spacing of the nodes.
#include "pictures/diagram_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "run/check.h"

namespace grelha {
namespace {

// The typical spacing of the nodes: the median over the points of the
// distance to the nearest other point (points at one place are one).
// Sorted by x, the search for a point's neighbour stops where the x
// distance alone exceeds the best found, which keeps a grid of thousands of
// nodes fast.  At least two distinct points.
double median_nearest_distance(std::vector<PagePoint> points) {
  std::sort(points.begin(), points.end(),
            [](const PagePoint& a, const PagePoint& b) { return a.x < b.x; });
  std::vector<double> nearest;  // squared distances
  const auto n = static_cast<long>(points.size());
  for (long i = 0; i < n; ++i) {
    const PagePoint& p = points[static_cast<size_t>(i)];
    double best = std::numeric_limits<double>::max();
    for (int step : {1, -1}) {
      for (long j = i + step; j >= 0 && j < n; j += step) {
        const PagePoint& q = points[static_cast<size_t>(j)];
        const double dx = q.x - p.x;
        if (dx * dx >= best) break;
        const double d = dx * dx + (q.y - p.y) * (q.y - p.y);
        if (d > 0.0 && d < best) best = d;
      }
    }
    if (best < std::numeric_limits<double>::max()) nearest.push_back(best);
  }
  GRELHA_CHECK(!nearest.empty(), "no bar to measure the label spacing from");
  std::nth_element(nearest.begin(), nearest.begin() + static_cast<long>(nearest.size() / 2),
                   nearest.end());
  return std::sqrt(nearest[nearest.size() / 2]);
}

// The defined nodes, plan units.
std::vector<PagePoint> defined_points(const GridPlan& plan) {
  std::vector<PagePoint> points;
  for (const PlanNode& n : plan.nodes) {
    if (n.defined) points.push_back({n.x, n.y});
  }
  return points;
}

}  // namespace

double node_spacing(const GridPlan& plan, const PlanFrame& frame) {
  const std::vector<PagePoint> points = defined_points(plan);
  if (points.size() < 2 || !(frame.drawn_span() > 0.0)) return 0.0;
  return median_nearest_distance(points) * frame.scale;
}

double symbol_unit(const GridPlan& plan, const PlanFrame& frame, double full) {
  const double spacing = node_spacing(plan, frame);
  if (spacing == 0.0) return full;
  return std::clamp(0.3 * spacing, std::min(full, 2.5), full);
}

double ordinate_height(const GridPlan& plan, const PlanFrame& frame) {
  constexpr double kSmallest = 24.0;
  const double span = frame.drawn_span();
  const double largest = std::max(kSmallest, 0.15 * span);
  const std::vector<PagePoint> points = defined_points(plan);
  if (plan.bars.empty() || points.size() < 2) return kSmallest;
  // All nodes on the line through the first node and the one farthest
  // from it: no neighbour to run into.
  const PagePoint a = points.front();
  PagePoint far = a;
  for (const PagePoint& p : points) {
    if (std::hypot(p.x - a.x, p.y - a.y) > std::hypot(far.x - a.x, far.y - a.y)) far = p;
  }
  const double reach = std::hypot(far.x - a.x, far.y - a.y);
  bool on_one_line = true;
  for (const PagePoint& p : points) {
    const double off = std::fabs((far.x - a.x) * (p.y - a.y) - (far.y - a.y) * (p.x - a.x));
    if (off > 1e-6 * reach * reach) on_one_line = false;
  }
  if (on_one_line) return largest;
  const double spacing = median_nearest_distance(points) * frame.scale;
  return std::clamp(0.45 * spacing, kSmallest, largest);
}

}  // namespace grelha
