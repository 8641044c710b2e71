// The two readings of the geometry part of the data file and its closing.
#include "geometry/geometry_reading.h"

#include "geometry/pre_scan.h"

namespace grelha {

GeometryReading read_geometry(RunIo& io, int32_t report_unit, int32_t diagrams_annulled) {
  GeometryReading g;
  g.state.report = io.unit(report_unit);
  g.state.diagrams_annulled = diagrams_annulled;
  read_headings(io, report_unit, true);
  const TableExtents extents = pre_scan(*io.data);
  io.data->rewind();
  g.headings = read_headings(io, report_unit, false);
  create_node_and_bar_tables(g.state.tables, extents.node_count, extents.bar_count);
  g.end = run_geometry_commands(g.state, *io.data, g.headings.grid_name);
  if (g.end == ReadingEnd::kFimg) g.counts = close_geometry(g.state, g.headings.grid_name);
  write_consistency_box(g.state);
  return g;
}

}  // namespace grelha
