// The geometry phase: start-up dialogue, headings, pre-scan, second
// reading, closing at "FIMG", final reports and the geometry work file.
// Its tables live in one state object and go when the phase returns, on
// every path.
#include <string>

#include "geometry/command_loop.h"
#include "geometry/geometry_closing.h"
#include "geometry/geometry_model_writer.h"
#include "geometry/geometry_reports.h"
#include "geometry/geometry_state.h"
#include "geometry/pre_scan.h"
#include "run/dialogue.h"
#include "run/phases.h"

namespace grelha {

void geometry_phase(RunIo& io, ClockTime& start_time, int32_t& error_count,
                    int32_t& node_count, int32_t& bar_count) {
  // The property and material tables start undefined before the first
  // prompt; both counters start at 0.
  GeometryState state;
  error_count = 0;
  node_count = 0;
  bar_count = 0;

  const RunSettings settings = run_start_up_dialogue(io, start_time);
  state.report = io.unit(settings.report_unit);
  state.diagrams_annulled = settings.diagrams_annulled;

  read_headings(io, settings.report_unit, true);
  const TableExtents extents = pre_scan(*io.data);
  node_count = extents.node_count;
  bar_count = extents.bar_count;
  io.data->rewind();
  const Headings headings = read_headings(io, settings.report_unit, false);

  create_node_and_bar_tables(state.tables, node_count, bar_count);
  const ReadingEnd end = run_geometry_commands(state, *io.data, headings.grid_name);
  GeometryCounts counts;
  if (end == ReadingEnd::kFimg) counts = close_geometry(state, headings.grid_name);
  write_consistency_box(state);
  error_count = state.error_count;
  if (error_count > 0) return;

  write_final_geometry_reports(io.console, io.unit(settings.listing_unit),
                               settings.listing_unit, headings, counts, state.tables);
  write_geometry_model(io.geometry_file, settings, headings.grid_name, counts, state.tables);
}

}  // namespace grelha
