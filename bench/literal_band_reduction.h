// The reference for the benchmarks: the reduction of the stiffness band in
// the literal loop order, on the band laid out column after column (the
// k-th superdiagonal in column k + 1, indexed by its row), as the program
// kept it before its rows were made contiguous.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grelha {

// U(r, c), c >= r and c - r < w, at (r - 1) + n (c - r), counted from 0.
inline size_t column_band_position(int32_t r, int32_t c, int32_t n) {
  return static_cast<size_t>(r - 1) + static_cast<size_t>(n) * static_cast<size_t>(c - r);
}

// In place, n equations, band width w; terms has n x w entries.
void literal_reduce_columns(double* terms, int32_t n, int32_t w);

}  // namespace grelha
