// The support symbols of a node by kind, and their legend: Z fixed a
// filled triangle, Z on a spring a zigzag, both standing out from the node
// into the room between its bars; a fixed rotation about X a thick bar
// along X, about Y along Y; a rotational spring a coil of loops along that
// axis, which no zigzag in Z can be taken for, however the symbols lie.
#pragma once

#include <cstdint>
#include <string_view>

#include "pictures/plan_frame.h"
#include "pictures/xml_writer.h"
#include "run_files/grid_plan.h"

namespace grelha {

// One <g class="support" data-node="n"> for a node with at least one
// fixed or sprung direction; the Z symbol stands out in `direction`.
// size is the page unit of the symbol.  tooltip, when not empty, is shown
// on pointing at the symbol.
void draw_support(XmlWriter& svg, PagePoint at, const PlanNode& node, int32_t n, double size,
                  PagePoint direction, std::string_view tooltip = "");

// The legend entries of the support symbols and the hinge, in a row from
// `at`; returns the width used.
double draw_support_legend(XmlWriter& svg, PagePoint at, double size);

}  // namespace grelha
