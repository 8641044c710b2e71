// One load case from its header record to its records in CAR.ARQ, ESF.ARQ
// and its two side files; and the end of the loading section at "FIME".
#pragma once

#include <string>

#include "loading/loading_state.h"
#include "run/data_section.h"
#include "run/layout_text.h"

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

// A row of the load commands' table: the keyword, the command, the layout
// of its data records (the command reads its fields in this order).
struct LoadCommand {
  const char* keyword;
  void (*run)(LoadingState&, DataSection&);  // null for "FIMC", which ends the case
  LayoutText layout;
};

// The row of a keyword ("CBRG", blank-padded), or null; for the loop and
// for a tool that writes load cases.
const LoadCommand* find_load_command(const std::string& keyword);

}  // namespace grelha
