// The scale of a picture: plan coordinates (Y upwards) mapped onto the page
// (y downwards), the plan fitted into a fixed drawing area, with room for
// margins, a title band above and a legend below.
#pragma once

#include "run_files/grid_plan.h"

namespace grelha {

struct PagePoint {
  double x = 0.0;
  double y = 0.0;
};

struct PlanFrame {
  double min_x = 0.0;  // plan point drawn at (left, top)
  double max_y = 0.0;
  double plan_width = 0.0;  // extents of the nodes, plan units
  double plan_height = 0.0;
  double scale = 1.0;  // page units per plan unit, the same along X and Y
  double left = 0.0;
  double top = 0.0;
  double page_width = 0.0;
  double page_height = 0.0;

  PagePoint page(double x, double y) const {
    return {left + (x - min_x) * scale, top + (max_y - y) * scale};
  }
  PagePoint node(const GridPlan& plan, int32_t n) const {
    return page(plan.node(n).x, plan.node(n).y);
  }
  // The larger of the drawn extents, page units.
  double drawn_span() const;
};

// The box of the defined nodes in plan; all zero without any.
struct PlanExtent {
  double min_x = 0.0, max_x = 0.0, min_y = 0.0, max_y = 0.0;
  double width() const { return max_x - min_x; }
  double depth() const { return max_y - min_y; }
  // Along X when the plan is at least as wide as it is deep.
  bool along_x() const { return width() >= depth(); }
  double longer_side() const { return width() > depth() ? width() : depth(); }
};
PlanExtent plan_extent(const GridPlan& plan);

// The scale that fits the defined nodes into max_width x max_height page units (an
// extent of zero does not limit it; a plan of one point is drawn at scale
// 1).  The page size is not set yet.
PlanFrame fit_plan(const GridPlan& plan, double max_width, double max_height);

// Places the drawing on a page: margin on every side of the nodes, the
// title band above, the legend band below, the page at least min_width
// wide (the drawing centred then).
void place_on_page(PlanFrame& frame, double margin, double header, double footer, double min_width);

// The room round the nodes on each side.
struct PageMargins {
  double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
};
void place_on_page(PlanFrame& frame, const PageMargins& margins, double header, double footer,
                   double min_width);

}  // namespace grelha
