// The bar-load commands CBR and CBRG: forces, torques and bending moments
// on bars, concentrated or spread over a stretch, checked, echoed, marked
// and turned into fixed-end actions.
#pragma once

#include <cstdint>

#include "loading/loading_state.h"
#include "run/data_section.h"

namespace grelha {

// "CBR ": one bar per data record.
void bar_load_command(LoadingState& state, DataSection& section);
// "CBRG": the record's load on a series of bars.
void generated_bar_load_command(LoadingState& state, DataSection& section);

// One bar load (type t, intensity p, ratios r = C/L and s = I/L).
void process_bar_load(LoadingState& state, int32_t bar, int32_t type, float p, float r, float s);

}  // namespace grelha
