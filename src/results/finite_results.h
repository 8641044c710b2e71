// The results of every load case looked at before any is printed: 4-byte
// reals overflow under huge loads or coordinates (a load of 3E38, a bar
// 1E15 long), and the reports and side files would then be full of NaN and
// Inf.  The solution phase asks this after the last case is solved.
#pragma once

#include <cstdint>

#include "results/computed_case.h"
#include "run/run_io.h"

namespace grelha {

// True when every number the reports and side files of the case would
// hold is finite.
bool case_results_are_finite(const ComputedCase& c);

// Every case of the work files computed as the results phase computes it,
// nothing written but one console message for each case whose results are
// not all finite.  The work files are rewound first; true when every case
// is sound.
bool results_are_finite(RunIo& io, int32_t node_count, int32_t bar_count,
                        const std::string& side_file_prefix);

}  // namespace grelha
