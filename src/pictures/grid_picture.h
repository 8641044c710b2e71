// The plan of the grid to scale: bars told apart by the stroke of their
// property set, node and bar numbers, supports by kind, hinges at bar ends,
// the axes and a length scale, and a legend of the property sets and the
// symbols.  A grid of many bars is drawn in a few paths, its numbers
// thinned to those that do not cover one another.
#pragma once

#include <string>
#include <string_view>

#include "pictures/bar_axis.h"
#include "pictures/picture_options.h"
#include "run_files/grid_plan.h"

namespace grelha {

// The stroke of the bars of property set p (from 1): a colour of its own
// for the first ten sets, then dashes; the width grows with the bending
// inertia of the set among all the sets of the grid.
BarStroke property_stroke(const GridPlan& plan, int32_t p);

// The whole SVG document; source names the data file in the subtitle.
std::string draw_grid_picture(const GridPlan& plan, std::string_view source,
                              const PictureOptions& options = {});

}  // namespace grelha
