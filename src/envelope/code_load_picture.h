// The picture of a governing placement of a code model: the deck's plan
// with the carriageway and footways, the lanes, the vehicles' footprints
// and wheels, and the loaded cells shaded.
#pragma once

#include <string>

#include "envelope/code_loads.h"
#include "pictures/picture_options.h"
#include "run_files/grid_plan.h"

namespace grelha {

std::string draw_governing_placement(const GoverningPlacement& g, const CodeLoadRun& run,
                                     const CodeLattice& lattice, const GridPlan& plan,
                                     const PictureOptions& options, const std::string& source);

}  // namespace grelha
