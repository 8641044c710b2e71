// The commands that load a bar through its own section and material: ACE
// and ACEG (an acceleration of the bar's mass, its self weight under
// gravity) and TPT and TPTG (different temperatures of its two faces).
#pragma once

#include <cstdint>

#include "loading/loading_state.h"
#include "run/data_section.h"

namespace grelha {

void acceleration_command(LoadingState& state, DataSection& section);            // "ACE "
void generated_acceleration_command(LoadingState& state, DataSection& section);  // "ACEG"
void temperature_command(LoadingState& state, DataSection& section);             // "TPT "
// "TPTG"; a record "FIM " ends it, and the keyword is the record after.
void generated_temperature_command(LoadingState& state, DataSection& section);

void process_acceleration(LoadingState& state, int32_t bar, float acceleration);
void process_temperature(LoadingState& state, int32_t bar, float lower, float upper);

}  // namespace grelha
