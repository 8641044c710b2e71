// The four phases of a run, called by the driver in this order.  Only the
// start time, the error count and the two table sizes cross between them in
// memory; everything else goes through the work files.
#pragma once

#include <cstdint>
#include <string>

#include "run/clock.h"
#include "run/run_io.h"

namespace grelha {

// src/geometry: dialogue, headings, pre-scan, commands, closing, reports,
// CG1.ARQ.
void geometry_phase(RunIo& io, ClockTime& start_time, int32_t& error_count,
                    int32_t& node_count, int32_t& bar_count);
// src/loading: load cases into CAR.ARQ, ESF.ARQ and the side files.
void loading_phase(RunIo& io, int32_t& error_count, int32_t node_count,
                   int32_t bar_count);
// src/solver: assembly, triangularisation, DES.ARQ.
void solution_phase(RunIo& io, int32_t& error_count, int32_t node_count);
// src/results: the result reports and the final side files; with a
// csv_stem (the data file's name without its extension), the CSV tables of
// every case too.
void results_phase(RunIo& io, int32_t node_count, int32_t bar_count,
                   const std::string& csv_stem = "");

// The run: phases in order with the error stop, work files deleted, the
// total-time line.  Returns the exit status.
int run_program(RunIo& io);

}  // namespace grelha
