// The geometry of a data file run through the geometry phase's own steps,
// without its dialogue, listing and work file.
#include "run_files/grid_plan_reading.h"

#include <cstdlib>
#include <sstream>

#include "geometry/geometry_reading.h"
#include "run/run_io.h"
#include "run_files/load_case_names.h"

namespace grelha {
namespace {

// The tables after a closing without errors, as the pictures use them:
// magnitudes of the signed node numbers and lengths, hinge flags from the
// signs, property sets 1 to property_count.
GridPlan plan_of(const GeometryTables& t, const GeometryCounts& counts,
                 const std::string& grid_name) {
  GridPlan plan;
  plan.grid_name = grid_name;
  for (int32_t n = 1; n <= t.node_count; ++n) {
    PlanNode node;
    node.defined = t.node_defined(n);
    if (node.defined) {
      node.x = static_cast<double>(t.node_x[n]);
      node.y = static_cast<double>(t.node_y[n]);
    }
    for (size_t d = 0; d < 3; ++d) {
      node.support[d] = support_of_code(t.node_restraint[n][d]);
      node.spring[d] = t.node_spring[n][d];
    }
    plan.nodes.push_back(node);
  }
  for (int32_t b = 1; b <= t.bar_count; ++b) {
    PlanBar bar;
    bar.start = std::abs(t.bar_start[b]);
    bar.end = std::abs(t.bar_end[b]);
    bar.hinge_start = t.bar_start[b] < 0;
    bar.hinge_end = t.bar_end[b] < 0;
    bar.prop = t.bar_prop[b];
    bar.length = std::abs(t.bar_length[b]);
    plan.bars.push_back(bar);
  }
  for (int32_t p = 1; p <= counts.property_count; ++p) {
    plan.properties.push_back(
        {t.prop_material[static_cast<size_t>(p)], t.prop_area[static_cast<size_t>(p)],
         t.prop_bending_inertia[static_cast<size_t>(p)],
         t.prop_torsion_inertia[static_cast<size_t>(p)], t.prop_height[static_cast<size_t>(p)]});
  }
  for (int32_t m = 1; m <= counts.material_count; ++m) {
    const auto k = static_cast<size_t>(m);
    plan.materials.push_back({t.mat_long_modulus[k], t.mat_shear_modulus[k], t.mat_unit_weight[k],
                              t.mat_thermal_coeff[k]});
  }
  return plan;
}

// The grid of the data file open on unit 6 of `io`.
GridReading read_open_grid(RunIo& io) {
  // Report unit 0: nothing is written, every message is still counted.
  const GeometryReading reading = read_geometry(io, 0, 0);

  GridReading result;
  result.error_count = reading.state.error_count;
  result.warning_count = reading.state.warning_count;
  if (result.error_count > 0) return result;
  result.plan = plan_of(reading.state.tables, reading.counts, reading.headings.grid_name);
  result.project = reading.headings.project;
  result.client = reading.headings.client;
  result.case_names = read_load_case_names(*io.data);
  return result;
}

}  // namespace

GridReading read_grid(const std::string& path) {
  std::istringstream no_console;
  RunIo io(no_console);
  io.open_data_file(path);
  return read_open_grid(io);
}

GridReading read_grid_text(const std::string& text, const std::string& path) {
  std::istringstream no_console;
  RunIo io(no_console);
  io.use_data_text(text, path);
  return read_open_grid(io);
}

}  // namespace grelha
