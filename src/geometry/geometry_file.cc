// The records of the geometry work file CG1.ARQ.
#include "geometry/geometry_file.h"

namespace grelha {

// The fixed part adds up as 8 bytes for the two units, 34 for the names, 16 for the four counts, 5
// x 480 for the property tables, 4 x 40 for the material tables and 4 for spring_flag; each node
// adds three 4-byte codes. Two nodes give 2646.
size_t geometry_header_bytes(int32_t node_count) {
  return 2622 + 12 * static_cast<size_t>(node_count);
}

void write_geometry_header(SequentialFile& file, const GeometryHeader& header) {
  write_record(file, header);
}

GeometryHeader read_geometry_header(SequentialFile& file) {
  return read_record<GeometryHeader>(file);
}

void write_spring_record(SequentialFile& file, const std::vector<float>& springs) {
  write_real_vector(file, springs);
}

std::vector<float> read_spring_record(SequentialFile& file, int32_t node_count) {
  return read_real_vector(file, 3 * static_cast<size_t>(node_count));
}

void write_bar_record(SequentialFile& file, const BarRecord& bar) { write_record(file, bar); }

BarRecord read_bar_record(SequentialFile& file) { return read_record<BarRecord>(file); }

GeometryModel read_geometry_model(SequentialFile& file) {
  GeometryModel model;
  model.header = read_geometry_header(file);
  // The header must come first, since its flag and counts decide what follows. Without this test,
  // a model with no springs would have its first bar record taken for record 2.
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
    // An elastic support (-1) has an equation just like a free direction.
    for (size_t d = 0; d < 3; ++d) count += dof_code[3 * n + d] != 0 ? 1 : 0;
  }
  return offsets;
}

}  // namespace grelha
