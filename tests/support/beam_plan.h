// Tests only: the grid of the pictures built in memory as a straight beam.
#pragma once

#include <array>
#include <cstdint>

#include "run_files/grid_plan.h"

namespace grelha::testing {

// A straight beam along X of `bars` equal bars over `span`, nodes 1 to
// bars + 1, property set 1, with the given supports at its two ends.
GridPlan beam_plan(int bars, double span, std::array<Support, 3> first,
                   std::array<Support, 3> last);

// A bar of the property set from node `start` to node `end` of the plan,
// its length from their places.
void add_bar(GridPlan& plan, int32_t start, int32_t end, int32_t prop = 1);

}  // namespace grelha::testing
