// The statistics of a load case (loaded and unloaded nodes and bars, the
// sum of the transverse forces) and the box that closes its consistency
// report with the errors and warnings of the case.
#pragma once

#include "loading/loading_state.h"

namespace grelha {

// Counts the loaded nodes and bars into the state and prints the block and
// the box when reports are on.
void report_loading_statistics(LoadingState& state);

}  // namespace grelha
