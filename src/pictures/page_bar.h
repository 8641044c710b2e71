// A bar of a diagram on the page: its two ends, its length and the unit
// normal on its left looking from the initial to the final node in the plan
// (Y up), along which the ordinates of its diagram stand.
#pragma once

#include <cstdint>

#include "pictures/plan_frame.h"
#include "run_files/grid_plan.h"

namespace grelha {

struct PageBar {
  PagePoint p1, p2;
  double nx = 0.0, ny = 0.0;
  double length = 0.0;

  // The point of the axis at t = x / L.
  PagePoint base(double t) const { return {p1.x + (p2.x - p1.x) * t, p1.y + (p2.y - p1.y) * t}; }
  // The tip of an ordinate of `ordinate` page units at t.
  PagePoint tip(double t, double ordinate) const {
    const PagePoint b = base(t);
    return {b.x + nx * ordinate, b.y + ny * ordinate};
  }
};

PageBar page_bar(const PlanFrame& frame, const GridPlan& plan, int32_t b);

}  // namespace grelha
