// The run: the start-up dialogue, the four phases in order with the error
// stop, the work files deleted and the total-time line.  The driver holds
// what every phase returned, so that the exit status can be told from the
// whole run.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
  // Lines for standard error: side files of another data file's run that
  // this run replaced.
  std::vector<std::string> notices;
};

// How a run gets its settings (the four questions, or the command line),
// and how its end-of-run lines tell the user to ask for the consistency
// reports.  The settings come with the data file and the listing open.
struct RunStart {
  std::function<RunSettings(RunIo&)> settings;
  std::string reports_hint;
  // A line after the diagnostic of a data file that could not be opened
  // (the usage of the command line); none when empty.
  std::string usage_hint;
};
// The four questions.
RunStart dialogue_start();

// The whole run as the user meets it, up to the time line; the work files
// are created once the data file is open.  A failure outside the data
// escapes as a FatalError (or std::bad_alloc).
RunOutcome run_analysis(RunIo& io, const RunStart& start = dialogue_start());

// run_analysis and its status (run_summary.h), with its notices on err,
// then, after data errors and after warnings that the consistency reports
// did not show, the summary lines "grelha: ...".  A failure outside the
// data ends the run with its work files and temporaries removed (the
// earlier run's files stay), one line "grelha: ..." on err and status 2.
int run_program(RunIo& io, std::ostream& err, const RunStart& start = dialogue_start());

}  // namespace grelha
