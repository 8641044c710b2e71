// The diagram of one force of one load case over the plan of the grid:
// the station values of every bar drawn (all, or those chosen) as
// ordinates perpendicular to the bar, to one scale for the whole grid
// chosen so that the largest value fits, filled in the colour of their
// sign, the extreme values written at their stations, the reactions
// written at the supported nodes, the axes and a length scale.  A grid of
// many bars is drawn in a few paths, without a text per bar.
#pragma once

#include <string>
#include <string_view>

#include "pictures/force_kind.h"
#include "pictures/picture_options.h"
#include "run_files/case_results.h"
#include "run_files/grid_plan.h"

namespace grelha {

// The whole SVG document; source names the data file in the subtitle.
std::string draw_force_diagram(const GridPlan& plan, const CaseResults& results, ForceKind kind,
                               std::string_view source, const PictureOptions& options = {});

}  // namespace grelha
