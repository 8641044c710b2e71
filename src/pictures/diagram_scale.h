// The scale of a force diagram: the page length of the largest ordinate,
// chosen from the spacing of the nodes so that the diagrams of neighbouring
// parallel bars do not run into each other.
#pragma once

#include "pictures/plan_frame.h"
#include "run_files/grid_plan.h"

namespace grelha {

// Under half the typical distance between neighbouring nodes and at most
// 15 % of the drawing (the whole 15 % for a grid whose nodes lie on one
// line).
double ordinate_height(const GridPlan& plan, const PlanFrame& frame);

// The typical distance on the page between neighbouring nodes (the median
// of each node's distance to its nearest neighbour); 0 for a grid of one
// place.
double node_spacing(const GridPlan& plan, const PlanFrame& frame);

// The page unit of the support symbols: their full size where the nodes
// stand apart, smaller in a dense grid so that neighbouring symbols do not
// run into one black band.
double symbol_unit(const GridPlan& plan, const PlanFrame& frame, double full);

}  // namespace grelha
