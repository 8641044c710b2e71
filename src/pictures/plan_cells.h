// The cells of a grid's plan: the regions its bars close, each the ring of
// nodes round it, found once from the plane graph of bars and nodes and
// split into triangles over which a value given at the nodes varies
// linearly.  The colour maps of the pictures (the Z displacements of a
// load case; influence surfaces) are drawn over them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "run_files/grid_plan.h"

namespace grelha {

struct PlanCell {
  std::vector<int32_t> nodes;  // the ring, anticlockwise in plan, each node once
};

// A triangle of a cell: each corner a node of the ring, or the cell's
// centre (node 0), whose value is the mean of the ring's.
struct CellTriangle {
  size_t cell = 0;
  std::array<int32_t, 3> corners{};
};

struct PlanCells {
  std::vector<PlanCell> cells;
  std::vector<CellTriangle> triangles;
  // Two bars that cross or touch away from a common node: no cells then.
  std::optional<std::pair<int32_t, int32_t>> crossing;
};

// The cells of the plan: the bounded faces of the graph of its bars (a bar
// given twice counts once; bars of no length and undefined nodes are left
// out).  A convex cell is split into a fan round its centre, another into
// the triangles of its ring alone.
PlanCells find_plan_cells(const GridPlan& plan);

// Whether a colour map can be drawn over the cells: some, and no crossing.
inline bool has_map(const PlanCells& cells) { return !cells.crossing && !cells.cells.empty(); }

// The centre of a cell: the mean of its ring.
std::pair<double, double> cell_centre(const GridPlan& plan, const PlanCell& cell);

}  // namespace grelha
