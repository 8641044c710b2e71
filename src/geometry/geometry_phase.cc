// The geometry phase: progress line, banner, headings, pre-scan, second
// reading, closing at "FIMG", final reports and the geometry work file.
// Its tables live in one state object and go when the phase returns, on
// every path.
#include "geometry/geometry_phase.h"

#include "geometry/geometry_model_writer.h"
#include "geometry/geometry_reading.h"
#include "geometry/geometry_reports.h"
#include "run/files_of_run.h"
#include "run/layout_writer.h"

namespace grelha {

// Runs the geometry from reading to work file and gathers the outcome on the way. The banner goes
// out first, then the reading fills one state object whose counts and sizes are copied to the
// outcome. With errors the phase returns there; otherwise the final reports are written, and the
// work file after them from the same tables.
GeometryOutcome geometry_phase(RunIo& io, const GeometryInput& input) {
  const RunSettings& settings = input.settings;
  if (settings.report_unit != kScreenUnit) {
    write_layout(&io.console, "(22(/),5X,'- Geracao dos dados da geometria ',/)");
  }
  write_layout(io.unit(settings.report_unit),
               "(/,5X,'VELMAR INFORMATICA S/C LTDA - ME',/,5X,'SISTEMA ORVAL - ANALISE DE "
               "SISTEMAS ESTRUTURAIS RETICULADOS',/,5X,'PROGRAMA MURTE5 - ANALISE DE GRELHAS - "
               "VERSAO JUL/97',/)");

  GeometryReading g = read_geometry(io, settings.report_unit, settings.diagrams_annulled);
  GeometryOutcome outcome;
  outcome.error_count = g.state.error_count;
  outcome.warning_count = g.state.warning_count;
  outcome.model.node_count = g.state.tables.node_count;
  outcome.model.bar_count = g.state.tables.bar_count;
  outcome.model.grid_name = g.headings.grid_name;
  // Pads a short name with blanks, or cuts a long one, to the fixed width.
  outcome.model.grid_name.resize(20, ' ');
  // Leaving here keeps equation_count and band_width at 0 and the coordinates empty.
  if (outcome.stops_run()) return outcome;
  outcome.model.equation_count = g.counts.equation_count;
  outcome.model.band_width = g.counts.band_width;
  // The size test keeps begin() + 1 within the vector when no node was stored.
  if (settings.csv && g.state.tables.node_x.size() > 1) {
    const std::vector<float>& x = g.state.tables.node_x;
    const std::vector<float>& y = g.state.tables.node_y;
    outcome.model.node_x.assign(x.begin() + 1, x.end());
    outcome.model.node_y.assign(y.begin() + 1, y.end());
  }

  // Must come before the work file: the node report reduces the restraint codes in the tables, and
  // dof_codes checks for that.
  write_final_geometry_reports(io.console, io.unit(settings.listing_unit), settings.listing_unit,
                               g.headings, g.counts, g.state.tables);
  write_geometry_model(io.geometry_file, settings, outcome.model.grid_name, g.counts,
                       g.state.tables);
  return outcome;
}

}  // namespace grelha
