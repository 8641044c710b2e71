// The results phase and its contract with the driver: it takes the run's
// settings and the geometry's model summary, and returns how many load
// cases it reported.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/geometry_phase.h"
#include "run/run_io.h"
#include "run/run_settings.h"

namespace grelha {

struct ResultsInput {
  RunSettings settings;
  ModelSummary model;
  // Memory for the cases computed by the check and kept for the reports;
  // 0: half the band's, at least 16 MiB.  Cases past it are computed again.
  size_t kept_case_bytes = 0;
};

struct ResultsOutcome {
  int32_t case_count = 0;  // load cases reported
  // 1 when the results of some case are not finite numbers (an overflow
  // under huge loads or coordinates): a console message for each such case
  // and nothing reported, like an unsolvable matrix.
  int32_t error_count = 0;
};

// The results of every case computed and checked first, CG1.ARQ, CAR.ARQ,
// DES.ARQ and the side files of each case read in step; then the result
// reports of each case on the listing and its final side files.
ResultsOutcome results_phase(RunIo& io, const ResultsInput& input);

}  // namespace grelha
