// The results of every load case looked at before any is printed: 4-byte
// reals overflow under huge loads or coordinates (a load of 3E38, a bar
// 1E15 long), and the reports and side files would then be full of NaN and
// Inf.  The solution phase asks this after the last case is solved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "results/computed_case.h"
#include "run/run_io.h"

namespace grelha {

// True when every number the reports and side files of the case would
// hold is finite.
bool case_results_are_finite(const ComputedCase& c);

// The cases of the work files, computed and looked at.
struct CheckedCases {
  bool sound = true;
  int32_t case_count = 0;
  CaseModel model;  // read with the first case's inputs (none: empty)
  // The first cases, as the reports take them, with their case numbers;
  // their REA files closed (reopen_rea).
  std::vector<ComputedCase> kept;
  std::vector<int32_t> kept_numbers;
};

// Every case of the work files computed as the results phase computes it
// (CG1.ARQ read once, after the first case's action record; the bars of
// each case on `threads`, null for the caller alone), nothing written but
// one console message for each case whose results are not all finite.
// The first cases, as many as fit in keep_bytes, are kept for the
// reports, so that they are not computed twice.  The work files are
// rewound first.
CheckedCases check_case_results(RunIo& io, int32_t node_count, int32_t bar_count,
                                const std::string& side_file_prefix, PieceThreads* threads,
                                size_t keep_bytes);

// The same, nothing kept: true when every case is sound.
bool results_are_finite(RunIo& io, int32_t node_count, int32_t bar_count,
                        const std::string& side_file_prefix);

}  // namespace grelha
