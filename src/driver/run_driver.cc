// The run: the dialogue, the work files opened beside the data file, the
// four phases in order with the error stop, work files deleted, the outputs
// replaced together, the total-time line on the console.
#include "driver/run_driver.h"

#include <optional>
#include <string>

#include "driver/dialogue.h"
#include "driver/run_summary.h"
#include "run/fatal_error.h"
#include "run/layout_writer.h"

namespace grelha {
namespace {

// The phases after the geometry, each only when the one before it left no
// errors.  The console is flushed after each phase, so that a long run
// shows its progress lines as it goes.
// The band's memory is taken while the loading runs, and given back while
// the results are written.
void run_later_phases(RunIo& io, RunOutcome& run) {
  BandPages pages;
  pages.prepare(run.geometry.model.equation_count, run.geometry.model.band_width);
  run.loading = loading_phase(io, LoadingInput{run.settings, run.geometry.model});
  io.console.flush();
  if (run.loading->stops_run()) return;
  run.solution =
      solution_phase(io, SolutionInput{run.geometry.model, run.settings.solver_threads, &pages});
  io.console.flush();
  if (run.solution->stops_run()) return;
  run.results = results_phase(io, ResultsInput{run.settings, run.geometry.model});
  io.console.flush();
}

void finish_quietly(RunIo& io) {
  try {
    io.console.flush();
    io.listing.flush();
  } catch (const FatalError&) {
    // The run is ending on an earlier failure; that one is reported.
  }
  io.delete_work_files();
  // The earlier run's files stay as they were.
  io.outputs.abandon();
}

RunAnswers answers_of(const RunSettings& s) {
  return RunAnswers{s.listing_unit, s.report_unit != 0, s.diagrams_annulled != 0};
}

}  // namespace

RunStart dialogue_start() {
  return RunStart{ask_run_settings, "answer S to the consistency reports question", ""};
}

RunOutcome run_analysis(RunIo& io, const RunStart& start) {
  RunOutcome run;
  // The data file is checked first: one that cannot be read (a FIFO that
  // would wait forever among them) ends the run before the work files
  // exist, which are opened once the directory of the data file is known
  // and locked.
  run.settings = start.settings(io);
  io.open_work_files();
  // The elapsed time leaves out the time the user took to answer.
  const ClockTime start_time = read_clock();
  run.geometry = geometry_phase(io, GeometryInput{run.settings});
  io.console.flush();
  if (!run.geometry.stops_run()) run_later_phases(io, run);
  io.delete_work_files();
  // Closing the listing checks its last writes: a listing that could not
  // be written ends the run here, before the time line would tell the user
  // that all went well.
  io.listing.close();
  // The run ended normally: its outputs replace the old ones together,
  // before the time line tells the user that all went well.
  run.notices = io.outputs.finish(answers_of(run.settings), exit_status(run));

  run.elapsed = elapsed_time(start_time, read_clock());
  write_layout(&io.console, "(/,/,5X,'TEMPO TOTAL DE PROCESSAMENTO = ',I2,':',I2,':',F5.2)",
               {run.elapsed.hours, run.elapsed.minutes, run.elapsed.seconds});
  io.console.flush();
  return run;
}

int run_program(RunIo& io, std::ostream& err, const RunStart& start) {
  RunOutcome run;
  const std::optional<std::string> failure = catch_fatal([&] { run = run_analysis(io, start); });
  if (failure) {
    finish_quietly(io);
    const int status = report_fatal(err, "grelha", *failure);
    if (!io.data && !start.usage_hint.empty()) err << start.usage_hint << '\n' << std::flush;
    return status;
  }
  for (const std::string& line : run.notices) err << line << '\n';
  for (const std::string& line : run_summary(run, start.reports_hint)) {
    err << "grelha: " << line << '\n';
  }
  err.flush();
  return exit_status(run);
}

}  // namespace grelha
