// Fitting the plan of the grid onto a page.
#include "pictures/plan_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "run/check.h"

namespace grelha {

// Fits a plan to a page in two steps. fit_plan takes the box of the defined nodes and sets the
// origin, extents and scale; place_on_page then reads those extents and that scale to set the
// drawing's corner and the page size, so it has to run second.
double PlanFrame::drawn_span() const { return std::max(plan_width, plan_height) * scale; }

PlanExtent plan_extent(const GridPlan& plan) {
  PlanExtent e;
  // The first defined node sets all four bounds; starting from the zeros of PlanExtent would
  // stretch the box to the origin.
  bool first = true;
  for (const PlanNode& n : plan.nodes) {
    if (!n.defined) continue;
    e.min_x = first ? n.x : std::min(e.min_x, n.x);
    e.max_x = first ? n.x : std::max(e.max_x, n.x);
    e.min_y = first ? n.y : std::min(e.min_y, n.y);
    e.max_y = first ? n.y : std::max(e.max_y, n.y);
    first = false;
  }
  return e;
}

PlanFrame fit_plan(const GridPlan& plan, double max_width, double max_height) {
  GRELHA_CHECK(max_width > 0.0 && max_height > 0.0, "page of no size");
  PlanFrame f;
  if (plan.defined_node_count() == 0) return f;
  const PlanExtent e = plan_extent(plan);
  const double min_x = e.min_x, max_x = e.max_x, min_y = e.min_y, max_y = e.max_y;
  f.min_x = min_x;
  f.max_y = max_y;
  f.plan_width = max_x - min_x;
  f.plan_height = max_y - min_y;
  // A scale limited by each extent that is not (relatively) zero.
  const double span = std::max(f.plan_width, f.plan_height);
  // Each limit can only lower this, so the tighter one wins: a 20 by 5 plan in a 600 by 300 area
  // gets min(30, 60) = 30.
  double scale = std::numeric_limits<double>::max();
  if (f.plan_width > 1e-9 * span) scale = std::min(scale, max_width / f.plan_width);
  if (f.plan_height > 1e-9 * span) scale = std::min(scale, max_height / f.plan_height);
  f.scale = span > 0.0 ? scale : 1.0;
  return f;
}

void place_on_page(PlanFrame& f, double margin, double header, double footer, double min_width) {
  place_on_page(f, {margin, margin, margin, margin}, header, footer, min_width);
}

void place_on_page(PlanFrame& f, const PageMargins& m, double header, double footer,
                   double min_width) {
  const double drawn_width = f.plan_width * f.scale;
  const double drawn_height = f.plan_height * f.scale;
  const double needed = drawn_width + m.left + m.right;
  f.page_width = std::max(needed, min_width);
  // Spare width is halved: needing 300 on a 500 wide page moves the drawing right by 100.
  f.left = m.left + (f.page_width - needed) / 2.0;
  f.top = header + m.top;
  f.page_height = f.top + drawn_height + m.bottom + footer;
}

}  // namespace grelha
