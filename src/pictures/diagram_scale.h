// The scale of a force diagram: the page length of the largest ordinate,
// chosen from the spacing of the nodes so that the diagrams of neighbouring
// parallel bars do not run into each other.
#pragma once

#include "pictures/grid_plan.h"
#include "pictures/plan_frame.h"

namespace grelha {

// Under half the typical distance between neighbouring nodes and at most
// 15 % of the drawing (the whole 15 % for a grid whose nodes lie on one
// line).
double ordinate_height(const GridPlan& plan, const PlanFrame& frame);

}  // namespace grelha
