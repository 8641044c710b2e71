// A bar's ends and left normal on the page.
#include "pictures/page_bar.h"

#include <cmath>

namespace grelha {

PageBar page_bar(const PlanFrame& frame, const GridPlan& plan, int32_t b) {
  PageBar g;
  g.p1 = frame.node(plan, plan.bar(b).start);
  g.p2 = frame.node(plan, plan.bar(b).end);
  const double dx = g.p2.x - g.p1.x;
  const double dy = g.p2.y - g.p1.y;
  g.length = std::hypot(dx, dy);
  if (g.length > 0.0) {
    // The page y runs downwards: the plan's left normal is (dy, -dx).
    g.nx = dy / g.length;
    g.ny = -dx / g.length;
  }
  return g;
}

}  // namespace grelha
