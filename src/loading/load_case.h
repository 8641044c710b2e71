// One load case from its header record to its records in CAR.ARQ, ESF.ARQ
// and its two side files; and the end of the loading section at "FIME".
#pragma once

#include <string>

#include "loading/loading_state.h"

namespace grelha {

// Reads the next case header; at "FIME" returns false with nothing done,
// otherwise runs the whole case and returns true.
bool run_load_case(LoadingState& state);

// After "FIME": the terminator records and the page eject when the last
// case is clean and no case of the run repeated an earlier one's side
// files; otherwise error_count is left (or made) positive so that the run
// stops after this phase.
void end_loading_section(LoadingState& state);

// True for the keyword of a load command ("CNO " to "TPTG"), false for
// "FIMC" and for anything outside the table, either of which ends a case.
bool is_load_command(const std::string& keyword);

// The layout of the data records of a load command ("CBRG"), for a tool
// that writes them; null for a keyword outside the table and for "FIMC".
const char* load_command_layout(const std::string& keyword);

}  // namespace grelha
