// The loading phase and its contract with the driver: it takes the run's
// settings and the geometry's model summary, and returns the counts of
// every load case and whether the run stops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/geometry_phase.h"
#include "run/run_io.h"
#include "run/run_settings.h"

namespace grelha {

struct LoadingInput {
  RunSettings settings;
  ModelSummary model;
};

// The counts of one load case, as its end-of-consistency box shows them.
struct CaseOutcome {
  int32_t case_number = 0;
  std::string case_name;  // 8 characters
  int32_t error_count = 0;
  int32_t warning_count = 0;
};

struct LoadingOutcome {
  std::vector<CaseOutcome> cases;  // in file order, up to "FIME"
  // A case gave the side-file names of an earlier one (an error of its own).
  bool side_name_clash = false;
  // What stops the run: the errors of the last case, or 1 when that case
  // is clean but a side-file clash spoilt an earlier one.  Errors of
  // earlier cases do not stop it.
  int32_t error_count = 0;
  bool stops_run() const { return error_count > 0; }
};

// The model read back from CG1.ARQ, the data file from its start up to
// "FIMG", then the load cases up to "FIME" into CAR.ARQ, ESF.ARQ and the
// side files of each case.
LoadingOutcome loading_phase(RunIo& io, const LoadingInput& input);

}  // namespace grelha
