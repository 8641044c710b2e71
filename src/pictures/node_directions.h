// Where there is room around each node of a picture: the directions on the
// page that point into the widest and the next widest angle between the
// bars that meet there, for the support symbols and the texts of a node.
#pragma once

#include <array>
#include <vector>

#include "pictures/plan_frame.h"
#include "run_files/grid_plan.h"

namespace grelha {

class NodeDirections {
 public:
  NodeDirections(const PlanFrame& frame, const GridPlan& plan);
  // Unit vectors: the middle of the widest free angle at node n, then of
  // the next one (a quarter turn on when the node has one bar); down and
  // up-right for a node without bars.
  std::array<PagePoint, 2> free(int32_t n) const;

 private:
  std::vector<std::vector<double>> angles_;  // page angles of the bars, per node
};

}  // namespace grelha
