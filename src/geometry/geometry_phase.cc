// The geometry phase: start-up dialogue, headings, pre-scan, second
// reading, closing at "FIMG", final reports and the geometry work file.
// Its tables live in one state object and go when the phase returns, on
// every path.
#include <string>

#include "geometry/geometry_model_writer.h"
#include "geometry/geometry_reading.h"
#include "geometry/geometry_reports.h"
#include "run/dialogue.h"
#include "run/phases.h"

namespace grelha {

void geometry_phase(RunIo& io, ClockTime& start_time, int32_t& error_count,
                    int32_t& node_count, int32_t& bar_count) {
  error_count = 0;
  node_count = 0;
  bar_count = 0;

  const RunSettings settings = run_start_up_dialogue(io, start_time);
  GeometryReading g = read_geometry(io, settings.report_unit, settings.diagrams_annulled);
  node_count = g.state.tables.node_count;
  bar_count = g.state.tables.bar_count;
  error_count = g.state.error_count;
  if (error_count > 0) return;

  write_final_geometry_reports(io.console, io.unit(settings.listing_unit),
                               settings.listing_unit, g.headings, g.counts, g.state.tables);
  write_geometry_model(io.geometry_file, settings, g.headings.grid_name, g.counts,
                       g.state.tables);
}

}  // namespace grelha
