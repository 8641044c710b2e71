// The records of the geometry work file CG1.ARQ.
#include "geometry/geometry_file.h"

namespace grelha {

size_t geometry_header_bytes(int32_t node_count) {
  return 2622 + 12 * static_cast<size_t>(node_count);
}

void write_geometry_header(SequentialFile& file, const GeometryHeader& h) {
  RecordBuilder r;
  r.i32(h.report_unit);
  r.i32(h.listing_unit);
  r.text(h.file_name, 14);
  r.text(h.grid_name, 20);
  r.i32(h.node_count);
  r.i32(h.bar_count);
  r.i32(h.equation_count);
  r.i32(h.band_width);
  r.i32s(h.dof_code, 3 * static_cast<size_t>(h.node_count));
  r.i32s(h.prop_material);
  r.f32s(h.prop_area);
  r.f32s(h.prop_bending_inertia);
  r.f32s(h.prop_torsion_inertia);
  r.f32s(h.prop_height);
  r.f32s(h.mat_long_modulus);
  r.f32s(h.mat_shear_modulus);
  r.f32s(h.mat_unit_weight);
  r.f32s(h.mat_thermal_coeff);
  r.i32(h.spring_flag);
  file.write(r);
}

GeometryHeader read_geometry_header(SequentialFile& file) {
  RecordParser p = file.next_record();
  GeometryHeader h;
  h.report_unit = p.i32();
  h.listing_unit = p.i32();
  h.file_name = p.text(14);
  h.grid_name = p.text(20);
  h.node_count = p.i32();
  h.bar_count = p.i32();
  h.equation_count = p.i32();
  h.band_width = p.i32();
  if (h.node_count < 0 || h.bar_count < 0) p.fail("count below zero");
  h.dof_code = p.i32s(3 * static_cast<size_t>(h.node_count));
  p.i32s(h.prop_material);
  p.f32s(h.prop_area);
  p.f32s(h.prop_bending_inertia);
  p.f32s(h.prop_torsion_inertia);
  p.f32s(h.prop_height);
  p.f32s(h.mat_long_modulus);
  p.f32s(h.mat_shear_modulus);
  p.f32s(h.mat_unit_weight);
  p.f32s(h.mat_thermal_coeff);
  h.spring_flag = p.i32();
  p.finish();
  return h;
}

void write_spring_record(SequentialFile& file, const std::vector<float>& springs) {
  write_real_vector(file, springs);
}

std::vector<float> read_spring_record(SequentialFile& file, int32_t node_count) {
  return read_real_vector(file, 3 * static_cast<size_t>(node_count));
}

void write_bar_record(SequentialFile& file, const BarRecord& bar) {
  RecordBuilder r;
  r.i32(bar.bar_start);
  r.i32(bar.bar_end);
  r.i32(bar.bar_prop);
  r.f32(bar.bar_length);
  r.f32(bar.bar_cos);
  r.f32(bar.bar_sin);
  file.write(r);
}

BarRecord read_bar_record(SequentialFile& file) {
  RecordParser p = file.next_record();
  BarRecord bar;
  bar.bar_start = p.i32();
  bar.bar_end = p.i32();
  bar.bar_prop = p.i32();
  bar.bar_length = p.f32();
  bar.bar_cos = p.f32();
  bar.bar_sin = p.f32();
  p.finish();
  return bar;
}

GeometryModel read_geometry_model(SequentialFile& file) {
  GeometryModel model;
  model.header = read_geometry_header(file);
  if (model.header.spring_flag != 0) {
    model.springs = read_spring_record(file, model.header.node_count);
  }
  model.bars.reserve(static_cast<size_t>(model.header.bar_count));
  for (int32_t b = 0; b < model.header.bar_count; ++b) {
    model.bars.push_back(read_bar_record(file));
  }
  return model;
}

std::vector<int32_t> node_equation_offsets(const std::vector<int32_t>& dof_code) {
  const size_t nodes = dof_code.size() / 3;
  std::vector<int32_t> offsets(nodes);
  int32_t count = 0;
  for (size_t n = 0; n < nodes; ++n) {
    offsets[n] = count;
    for (size_t d = 0; d < 3; ++d) count += dof_code[3 * n + d] != 0 ? 1 : 0;
  }
  return offsets;
}

}  // namespace grelha
