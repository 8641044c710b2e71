// Scatter of the bar stiffnesses and the springs into the stiffness band,
// the rows of a large band shared out among threads.
#include "solver/band_assembly.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

#include "run/check.h"
#include "solver/equation_numbering.h"

namespace grelha {
namespace {

int32_t code_magnitude(const std::vector<int32_t>& dof_code, int32_t node, int p) {
  return std::abs(dof_code[3 * static_cast<size_t>(node - 1) + static_cast<size_t>(p - 1)]);
}

// Equations first to last: the rows of the band one share of the assembly
// writes.
struct RowRange {
  int32_t first = 1;
  int32_t last = std::numeric_limits<int32_t>::max();
};

// Adds the 3x3 block of k starting at row first_row and column first_col
// (0 or 3) to rows of row_node and columns of col_node, those within
// `rows`.  The equation counts run through the directions exactly as the
// numbering does; terms below the diagonal (c < r) belong to the lower
// half and are skipped.
void add_block(BandMatrix& band, const ElementStiffness& k, size_t first_row, size_t first_col,
               int32_t row_node, int32_t col_node, const std::vector<int32_t>& dof_code,
               const std::vector<int32_t>& offsets, RowRange rows) {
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
      if (c < r || r < rows.first || r > rows.last) continue;
      // band_width bounds every coupling of a bar (geometry closing).
      GRELHA_CHECK(c - r < band.band_width(), "bar coupling wider than the band width");
      band.at(r, c) +=
          k[first_row + static_cast<size_t>(p - 1)][first_col + static_cast<size_t>(q - 1)];
    }
  }
}

void check_bar_ends(const BarRecord& bar, const std::vector<int32_t>& offsets) {
  const int32_t i = std::abs(bar.bar_start);
  const int32_t j = std::abs(bar.bar_end);
  GRELHA_CHECK(i >= 1 && static_cast<size_t>(i) <= offsets.size(),
               "bar end outside the node table");
  GRELHA_CHECK(j >= 1 && static_cast<size_t>(j) <= offsets.size(),
               "bar end outside the node table");
}

// add_bar_stiffness on the rows of `rows` alone.
void add_bar_rows(BandMatrix& band, const BarRecord& bar, ElementStiffness k,
                  const std::vector<int32_t>& dof_code, const std::vector<int32_t>& offsets,
                  RowRange rows) {
  check_bar_ends(bar, offsets);
  const int32_t i = std::abs(bar.bar_start);
  const int32_t j = std::abs(bar.bar_end);
  // The band holds the upper half, so the coupling block always goes in
  // the rows of the lower-numbered node: for a bar entered from its higher
  // node, the lower left block takes the place of the upper right one.
  if (i >= j) {
    for (size_t p = 0; p < 3; ++p) {
      for (size_t q = 0; q < 3; ++q) k[p][3 + q] = k[3 + p][q];
    }
  }
  add_block(band, k, 0, 0, i, i, dof_code, offsets, rows);
  add_block(band, k, 3, 3, j, j, dof_code, offsets, rows);
  if (j > i) {
    add_block(band, k, 0, 3, i, j, dof_code, offsets, rows);
  } else {
    add_block(band, k, 0, 3, j, i, dof_code, offsets, rows);
  }
}

// Whether the bar writes any row of `rows`: its terms lie in the rows of
// its two nodes, at most three equations after each node's offset.
bool bar_reaches(const BarRecord& bar, const std::vector<int32_t>& offsets, RowRange rows) {
  for (int32_t node : {std::abs(bar.bar_start), std::abs(bar.bar_end)}) {
    const int32_t before = offsets[static_cast<size_t>(node - 1)];
    if (before + 3 >= rows.first && before + 1 <= rows.last) return true;
  }
  return false;
}

// Every bar, in order, on the rows of `rows`.
void add_bars_on_rows(BandMatrix& band, const std::vector<BarRecord>& bars, const GeometryHeader& h,
                      const std::vector<int32_t>& offsets, RowRange rows) {
  for (const BarRecord& bar : bars) {
    if (!bar_reaches(bar, offsets, rows)) continue;
    const ElementStiffness k = element_stiffness(
        basic_stiffness(bar, h), mode_matrix(bar.bar_length, bar.bar_cos, bar.bar_sin));
    add_bar_rows(band, bar, k, h.dof_code, offsets, rows);
  }
}

// Equations of a share of the assembly at least: far more work than
// starting its thread.
constexpr int32_t kRowsPerShare = 4096;

}  // namespace

void add_bar_stiffness(BandMatrix& band, const BarRecord& bar, ElementStiffness k,
                       const std::vector<int32_t>& dof_code, const std::vector<int32_t>& offsets) {
  add_bar_rows(band, bar, k, dof_code, offsets, RowRange{});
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
                             const std::vector<int32_t>& offsets, int32_t threads) {
  std::vector<BarRecord> bars;
  bars.reserve(static_cast<size_t>(std::max(h.bar_count, 0)));
  for (int32_t b = 1; b <= h.bar_count; ++b) {
    bars.push_back(read_bar_record(geometry_file));
    check_bar_ends(bars.back(), offsets);
  }
  const int32_t n = band.equation_count();
  const int32_t shares = std::max(1, std::min(threads, n / kRowsPerShare));
  std::vector<RowRange> ranges;
  for (int32_t s = 0; s < shares; ++s) {
    const int64_t first = int64_t{n} * s / shares + 1;
    const int64_t last = int64_t{n} * (s + 1) / shares;
    ranges.push_back(RowRange{static_cast<int32_t>(first), static_cast<int32_t>(last)});
  }
  // Each share's rows receive every bar's terms in the order of the bars,
  // as one pass over all rows gives them: the same bits on any count.
  std::vector<std::exception_ptr> failures(ranges.size());
  auto share = [&](size_t s) {
    try {
      add_bars_on_rows(band, bars, h, offsets, ranges[s]);
    } catch (...) {
      failures[s] = std::current_exception();
    }
  };
  std::vector<std::thread> others;
  size_t started = 1;
  for (; started < ranges.size(); ++started) {
    try {
      others.emplace_back(share, started);
    } catch (const std::system_error&) {
      break;  // the caller takes the shares left
    }
  }
  share(0);
  for (size_t s = started; s < ranges.size(); ++s) share(s);
  for (std::thread& t : others) t.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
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
