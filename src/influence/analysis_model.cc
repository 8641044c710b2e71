// The model of the analysis without its work file.
#include "influence/analysis_model.h"

#include <cstdlib>
#include <sstream>
#include <utility>

#include "geometry/geometry_model_writer.h"
#include "geometry/geometry_reading.h"
#include "geometry/geometry_reports.h"
#include "run/run_io.h"

namespace grelha {

int32_t AnalysisModel::equation(int32_t n, int d) const {
  const GeometryHeader& h = geometry.header;
  if (h.dof(n, d) == 0) return 0;
  int32_t e = offsets[static_cast<size_t>(n - 1)];
  for (int k = 1; k <= d; ++k) e += std::abs(h.dof(n, k));
  return e;
}

std::array<int32_t, 6> AnalysisModel::bar_equations(int32_t b) const {
  const BarRecord& r = bar(b);
  const int32_t i = std::abs(r.bar_start);
  const int32_t j = std::abs(r.bar_end);
  return {equation(i, 1), equation(i, 2), equation(i, 3),
          equation(j, 1), equation(j, 2), equation(j, 3)};
}

AnalysisModel analysis_model_of(GeometryModel geometry) {
  AnalysisModel m;
  m.offsets = node_equation_offsets(geometry.header.dof_code);
  m.geometry = std::move(geometry);
  return m;
}

AnalysisModel read_analysis_model(const std::string& path) {
  std::istringstream no_console;
  RunIo io(no_console);
  io.open_data_file(path);
  // Report unit 0: nothing is written, every message is still counted.
  GeometryReading reading = read_geometry(io, 0, 0);
  AnalysisModel m;
  if (reading.state.error_count == 0) {
    RunSettings settings;
    settings.listing_name.assign(14, ' ');
    // The final reports, to no listing, reduce the restraint codes as the
    // geometry phase does before it writes its work file.
    write_final_geometry_reports(io.console, nullptr, 0, reading.headings, reading.counts,
                                 reading.state.tables);
    std::string grid_name = reading.headings.grid_name;
    grid_name.resize(20, ' ');
    m = analysis_model_of(
        geometry_model(settings, grid_name, reading.counts, reading.state.tables));
  }
  m.error_count = reading.state.error_count;
  m.warning_count = reading.state.warning_count;
  return m;
}

}  // namespace grelha
