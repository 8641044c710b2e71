// The run: the start-up dialogue, the four phases in order with the error
// stop, the work files deleted and the total-time line.  The driver holds
// what every phase returned, so that the exit status can be told from the
// whole run.
#pragma once

#include <optional>
#include <ostream>

#include "geometry/geometry_phase.h"
#include "loading/loading_phase.h"
#include "results/results_phase.h"
#include "run/clock.h"
#include "run/run_io.h"
#include "run/run_settings.h"
#include "solver/solution_phase.h"

namespace grelha {

// What a run that reached its end did: the settings asked, and the outcome
// of every phase that ran (a phase after the one that stopped the run has
// none).
struct RunOutcome {
  RunSettings settings;
  GeometryOutcome geometry;
  std::optional<LoadingOutcome> loading;
  std::optional<SolutionOutcome> solution;
  std::optional<ResultsOutcome> results;
  ElapsedTime elapsed;  // as the time line shows it
};

// The whole run as the user meets it, up to the time line.  A failure
// outside the data escapes as a FatalError (or std::bad_alloc).
RunOutcome run_analysis(RunIo& io);

// The exit status of a run that reached its end: 0, also after data errors
// or an unsolvable matrix (the run stopped normally, and said why).
int exit_status(const RunOutcome& outcome);

// run_analysis and its status; a failure outside the data ends the run
// with its work files removed, one line "grelha: ..." on err and status 2.
int run_program(RunIo& io, std::ostream& err);

}  // namespace grelha
