// Writing the geometry work file from the tables of a geometry without
// errors, after the final reports.
#include "geometry/geometry_model_writer.h"

#include <algorithm>
#include <array>

#include "run/check.h"

namespace grelha {
namespace {

// The fixed tables start at index 1; the file holds entries 1 to N.
template <typename T, size_t N>
std::array<T, N - 1> from_one(const std::array<T, N>& table) {
  std::array<T, N - 1> entries{};
  // Slot 0 is dropped, so set p of a table lands at p - 1 in the file; the result is one entry
  // shorter to match.
  std::copy(table.begin() + 1, table.end(), entries.begin());
  return entries;
}

}  // namespace

// Gives three entries per node, with direction d (0 to 2) of node n at 3 * (n - 1) + d. Node 4
// with codes 2, 1, 0 fills entries 9 to 11 with -1, 0, 1.
std::vector<int32_t> dof_codes(const GeometryTables& t) {
  std::vector<int32_t> dof;
  dof.reserve(3 * static_cast<size_t>(t.node_count));
  for (int32_t n = 1; n <= t.node_count; ++n) {
    for (int32_t code : t.node_restraint[n]) {
      // The mapping below turns every code but 1 and 2 into 1, so an unreduced code would pass as
      // a free direction without this stop.
      GRELHA_CHECK(code == 0 || code == 1 || code == 2,
                   "restraint code not reduced to 0, 1 or 2 by the node report");
      dof.push_back(code == 2 ? -1 : code == 1 ? 0 : 1);
    }
  }
  return dof;
}

GeometryModel geometry_model(const RunSettings& settings, const std::string& grid_name,
                             const GeometryCounts& counts, const GeometryTables& t) {
  GeometryModel model;
  GeometryHeader& h = model.header;
  h.report_unit = settings.report_unit;
  h.listing_unit = settings.listing_unit;
  h.file_name = settings.listing_name;
  h.grid_name = grid_name;
  h.node_count = t.node_count;
  h.bar_count = t.bar_count;
  h.equation_count = counts.equation_count;
  h.band_width = counts.band_width;
  h.dof_code = dof_codes(t);
  h.prop_material = from_one(t.prop_material);
  h.prop_area = from_one(t.prop_area);
  h.prop_bending_inertia = from_one(t.prop_bending_inertia);
  h.prop_torsion_inertia = from_one(t.prop_torsion_inertia);
  h.prop_height = from_one(t.prop_height);
  h.mat_long_modulus = from_one(t.mat_long_modulus);
  h.mat_shear_modulus = from_one(t.mat_shear_modulus);
  h.mat_unit_weight = from_one(t.mat_unit_weight);
  h.mat_thermal_coeff = from_one(t.mat_thermal_coeff);
  // Derived from dof_code, which must be filled by now; a single -1 in the grid is enough to set
  // it.
  h.spring_flag = std::count(h.dof_code.begin(), h.dof_code.end(), -1) > 0 ? 1 : 0;
  if (h.spring_flag == 1) {
    // Nodes without springs are stored too, which keeps each constant at the same index as its
    // direction in dof_code.
    model.springs.reserve(3 * static_cast<size_t>(t.node_count));
    for (int32_t n = 1; n <= t.node_count; ++n) {
      for (float k : t.node_spring[n]) model.springs.push_back(k);
    }
  }
  model.bars.reserve(static_cast<size_t>(t.bar_count));
  for (int32_t b = 1; b <= t.bar_count; ++b) {
    // Signs go through untouched: a negative end node marks a hinge there, so a bar from 1 to 4
    // hinged at both ends is stored as -1 and -4.
    model.bars.push_back(BarRecord{t.bar_start[b], t.bar_end[b], t.bar_prop[b], t.bar_length[b],
                                   t.bar_cos[b], t.bar_sin[b]});
  }
  return model;
}

void write_geometry_model(SequentialFile& file, const RunSettings& settings,
                          const std::string& grid_name, const GeometryCounts& counts,
                          const GeometryTables& t) {
  const GeometryModel model = geometry_model(settings, grid_name, counts, t);
  write_geometry_header(file, model.header);
  // The header goes first because its flag tells whether a spring record follows.
  if (model.header.spring_flag == 1) write_spring_record(file, model.springs);
  for (const BarRecord& bar : model.bars) write_bar_record(file, bar);
}

}  // namespace grelha
