// The run: work files opened, the four phases in order with the error
// stop, work files deleted, the total-time line on the console.  A failure
// outside the data ends the run with one line on standard error and exit
// status 2, after the work files are removed.
#include <cstdio>
#include <new>
#include <string>

#include "run/fatal_error.h"
#include "run/layout_writer.h"
#include "run/phases.h"

namespace grelha {
namespace {

void finish_quietly(RunIo& io) {
  try {
    io.console.flush();
    io.listing.flush();
  } catch (const FatalError&) {
    // The run is ending on an earlier failure; that one is reported.
  }
  io.delete_work_files();
}

int run_phases(RunIo& io) {
  ClockTime start_time;
  int32_t error_count = 0;
  int32_t node_count = 0;
  int32_t bar_count = 0;

  io.open_work_files();
  // The console is flushed after each phase, so that a long run shows its
  // progress lines as it goes.
  geometry_phase(io, start_time, error_count, node_count, bar_count);
  io.console.flush();
  if (error_count <= 0) {
    loading_phase(io, error_count, node_count, bar_count);
    io.console.flush();
    if (error_count <= 0) {
      solution_phase(io, error_count, node_count);
      io.console.flush();
      if (error_count <= 0) results_phase(io, node_count, bar_count);
    }
  }
  io.delete_work_files();
  // Closing the listing checks its last writes: a listing that could not
  // be written ends the run here, before the time line would tell the user
  // that all went well.
  io.listing.close();

  const ElapsedTime e = elapsed_time(start_time, read_clock());
  write_layout(&io.console,
               "(/,/,5X,'TEMPO TOTAL DE PROCESSAMENTO = ',I2,':',I2,':',F5.2)",
               {e.hours, e.minutes, e.seconds});
  io.console.flush();
  return 0;
}

}  // namespace

int run_program(RunIo& io) {
  std::string text;
  try {
    return run_phases(io);
  } catch (const FatalError& e) {
    text = e.what();
  } catch (const std::bad_alloc&) {
    text = "not enough memory for the tables of the run";
  }
  finish_quietly(io);
  io.fatal_message = text;
  std::fprintf(stderr, "grelha: %s\n", text.c_str());
  return 2;
}

}  // namespace grelha
