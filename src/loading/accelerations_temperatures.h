// The commands that load a bar through its own section and material: ACE
// and ACEG (an acceleration of the bar's mass, its self weight under
// gravity) and TPT and TPTG (different temperatures of its two faces).
#pragma once

#include <cstdint>

#include "loading/loading_state.h"

namespace grelha {

CommandEnd acceleration_command(LoadingState& state);            // "ACE "
CommandEnd generated_acceleration_command(LoadingState& state);  // "ACEG"
CommandEnd temperature_command(LoadingState& state);             // "TPT "
// "TPTG"; a record "FIM " ends it without a keyword.
CommandEnd generated_temperature_command(LoadingState& state);

void process_acceleration(LoadingState& state, int32_t bar, float acceleration);
void process_temperature(LoadingState& state, int32_t bar, float lower,
                         float upper);

}  // namespace grelha
