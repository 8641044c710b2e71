// Scatter of the bar stiffnesses and the springs into the stiffness band.
#include "solver/band_assembly.h"

#include <cstdlib>

#include "run/check.h"
#include "solver/equation_numbering.h"

namespace grelha {
namespace {

int32_t code_magnitude(const std::vector<int32_t>& dof_code, int32_t node, int p) {
  return std::abs(dof_code[3 * static_cast<size_t>(node - 1) + static_cast<size_t>(p - 1)]);
}

// Adds the 3x3 block of k starting at row first_row and column first_col
// (0 or 3) to rows of row_node and columns of col_node.  The equation
// counts run through the directions exactly as the numbering does; terms
// below the diagonal (c < r) belong to the lower half and are skipped.
void add_block(BandMatrix& band, const ElementStiffness& k, size_t first_row, size_t first_col,
               int32_t row_node, int32_t col_node, const std::vector<int32_t>& dof_code,
               const std::vector<int32_t>& offsets) {
  const int32_t row_offset = offsets[static_cast<size_t>(row_node - 1)];
  const int32_t col_offset = offsets[static_cast<size_t>(col_node - 1)];
  int32_t row_count = 0;
  for (int p = 1; p <= 3; ++p) {
    const int32_t row_code = code_magnitude(dof_code, row_node, p);
    row_count += row_code;
    int32_t col_count = 0;
    for (int q = 1; q <= 3; ++q) {
      const int32_t col_code = code_magnitude(dof_code, col_node, q);
      col_count += col_code;
      if (row_code == 0 || col_code == 0) continue;
      const int32_t r = row_offset + row_count;
      const int32_t c = col_offset + col_count;
      if (c < r) continue;
      // band_width bounds every coupling of a bar (geometry closing).
      GRELHA_CHECK(c - r < band.band_width(), "bar coupling wider than the band width");
      band.at(r, c) +=
          k[first_row + static_cast<size_t>(p - 1)][first_col + static_cast<size_t>(q - 1)];
    }
  }
}

}  // namespace

void add_bar_stiffness(BandMatrix& band, const BarRecord& bar, ElementStiffness k,
                       const std::vector<int32_t>& dof_code, const std::vector<int32_t>& offsets) {
  const int32_t i = std::abs(bar.bar_start);
  const int32_t j = std::abs(bar.bar_end);
  GRELHA_CHECK(i >= 1 && static_cast<size_t>(i) <= offsets.size(),
               "bar end outside the node table");
  GRELHA_CHECK(j >= 1 && static_cast<size_t>(j) <= offsets.size(),
               "bar end outside the node table");
  // The band holds the upper half, so the coupling block always goes in
  // the rows of the lower-numbered node: for a bar entered from its higher
  // node, the lower left block takes the place of the upper right one.
  if (i >= j) {
    for (size_t p = 0; p < 3; ++p) {
      for (size_t q = 0; q < 3; ++q) k[p][3 + q] = k[3 + p][q];
    }
  }
  add_block(band, k, 0, 0, i, i, dof_code, offsets);
  add_block(band, k, 3, 3, j, j, dof_code, offsets);
  if (j > i) {
    add_block(band, k, 0, 3, i, j, dof_code, offsets);
  } else {
    add_block(band, k, 0, 3, j, i, dof_code, offsets);
  }
}

void add_spring_stiffness(BandMatrix& band, const std::vector<float>& springs,
                          const std::vector<int32_t>& dof_code,
                          const std::vector<int32_t>& offsets) {
  GRELHA_CHECK(springs.size() == dof_code.size(), "spring record not of three entries a node");
  for (size_t n = 0; n < offsets.size(); ++n) {
    int32_t count = offsets[n];
    for (size_t d = 0; d < 3; ++d) {
      const int32_t code = dof_code[3 * n + d];
      count += std::abs(code);
      if (code != -1) continue;
      band.at(count, count) += static_cast<double>(springs[3 * n + d]);
    }
  }
}

void add_structure_stiffness(BandMatrix& band, SequentialFile& geometry_file,
                             const GeometryHeader& h, const std::vector<float>& springs,
                             const std::vector<int32_t>& offsets) {
  for (int32_t b = 1; b <= h.bar_count; ++b) {
    const BarRecord bar = read_bar_record(geometry_file);
    const ElementStiffness k = element_stiffness(
        basic_stiffness(bar, h), mode_matrix(bar.bar_length, bar.bar_cos, bar.bar_sin));
    add_bar_stiffness(band, bar, k, h.dof_code, offsets);
  }
  if (h.spring_flag != 0) add_spring_stiffness(band, springs, h.dof_code, offsets);
}

BandMatrix assemble_band(SequentialFile& geometry_file) {
  const GeometryHeader h = read_geometry_header(geometry_file);
  std::vector<float> springs;
  if (h.spring_flag != 0) springs = read_spring_record(geometry_file, h.node_count);
  const std::vector<int32_t> offsets = node_equation_offsets(h.dof_code);
  BandMatrix band(h.equation_count, h.band_width);
  add_structure_stiffness(band, geometry_file, h, springs, offsets);
  return band;
}

}  // namespace grelha
