// The nodal-load commands CNO and CNOG: forces along Z and moments about X
// and Y put straight on nodes, a component on a restrained direction
// dropped with a warning.
#pragma once

#include <cstdint>

#include "loading/loading_state.h"

namespace grelha {

// "CNO ": one node per data record.
CommandEnd nodal_load_command(LoadingState& state);
// "CNOG": the record's loads on a series of nodes.
CommandEnd generated_nodal_load_command(LoadingState& state);

// One nodal load: checks, accumulation and echo line.
void apply_nodal_load(LoadingState& state, int32_t node, float force_z,
                      float moment_x, float moment_y);

}  // namespace grelha
