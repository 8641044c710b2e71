// The nodal-load commands CNO and CNOG: forces along Z and moments about X
// and Y put straight on nodes, a component on a restrained direction
// dropped with a warning.
#pragma once

#include <cstdint>

#include "loading/loading_state.h"
#include "run/data_section.h"

namespace grelha {

// "CNO ": one node per data record.
void nodal_load_command(LoadingState& state, DataSection& section);
// "CNOG": the record's loads on a series of nodes.
void generated_nodal_load_command(LoadingState& state, DataSection& section);

// One nodal load: checks, accumulation and echo line.
void apply_nodal_load(LoadingState& state, int32_t node, float force_z, float moment_x,
                      float moment_y);

}  // namespace grelha
