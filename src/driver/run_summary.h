// What a run that reached its end tells on standard error, and its exit
// status: the data errors counted over the whole run (the geometry, every
// load case, an earlier case that did not stop the run included, a
// stiffness matrix that could not be solved, results that are not finite),
// where the run stopped or
// which cases were analysed from incomplete data, and the warnings when
// the consistency reports that show them were not asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/run_driver.h"

namespace grelha {

inline constexpr int kDataErrorStatus = 1;

// The data errors of the run: the geometry's, every load case's, 1 for a
// stiffness matrix that could not be solved and 1 for results that are not
// finite numbers.
int32_t data_error_count(const RunOutcome& run);

// 0 when every load case was analysed from data without errors, otherwise
// kDataErrorStatus.
int exit_status(const RunOutcome& run);

// The lines for standard error, each without its line end: one for the
// errors when there are any, one for the warnings when there are any and
// the consistency reports were not asked for.  reports_hint tells how to
// ask for them ("answer S to the consistency reports question").
std::vector<std::string> run_summary(const RunOutcome& run, const std::string& reports_hint);

}  // namespace grelha
