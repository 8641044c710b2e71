// The vector kernels of the solver, one copy per instruction set (SSE2,
// AVX2 with FMA, AVX-512), and the table that names them: the reduction
// of a tile of rows of the band at a time and the forward and backward
// substitutions of a group of load cases side by side.
#pragma once

#include <cstddef>
#include <cstdint>

#include "solver/pivot_quotient.h"
#include "solver/row_progress.h"

namespace grelha {

/*
 * The tile
 *   Rows i0 to i0 + rows - 1 of the band (band_matrix.h, n equations,
 *   width w), rows <= kTileRows, copied out into a scratch block of
 *   `rows` lines of `stride` terms, every line counted from column i0:
 *     sums[r x stride + d] = U(i0 + r, i0 + d),  r <= d <= r + w - 1.
 *   The slots d < r of line r are columns left of its diagonal: the
 *   sweeps write numbers there that nobody reads.  The slots past the
 *   band stay zero.
 *
 * apply_earlier_rows
 *   The literal reduction gives U(i, j) the terms
 *   (U(k, i) U(k, j)) / U(k, k), k = max(1, j - w + 1) to i - 1, each
 *   subtracted in increasing k.  Here pivot row k is swept across the
 *   whole tile (every line, every column it reaches) before row k + 1:
 *   each term of the tile still receives its terms in increasing k.  The
 *   pivot rows k < i0 are read from the band as they become final
 *   (task.wait when the next is not).  Row k reaches column j when
 *   j - k < w; the lanes past that are neither loaded nor changed.  On
 *   return every line lacks only the terms of the tile's own rows.
 *
 * apply_tile_row
 *   Line p of the tile, once final (row i0 + p of the factor, `step` its
 *   pivot step), swept across lines first to end - 1 (p < first): the
 *   terms of pivot row i0 + p.  Lines are final in order: line p after
 *   the sweeps of lines 0 to p - 1.
 *
 * Quotients: every term's quotient is the correctly rounded one, whichever
 * way it is formed (pivot_quotient.h): by the divider, or from the step's
 * reciprocals, the form fixed once per pivot row; a share of each group of
 * vectors goes to the divider, which works beside the multiply-add units.
 *
 * forward_cases, backward_cases
 *   kCaseGroup load cases side by side: term (e, c) at e x kCaseGroup + c,
 *   e counted from 0.  forward_cases takes the load terms widened to
 *   8-byte reals and leaves the forward values, each rounded to a 4-byte
 *   real and widened; backward_cases takes those and leaves the
 *   displacements the same way.  For each case the operations are those
 *   of the literal substitutions (band_reference.cc): the forward sums of
 *   the rows below pivot k receive x(k) U(k, i) as soon as x(k) is stored,
 *   in increasing k; the backward sum of row i runs along the row in
 *   increasing j from 0.  forward_rows takes the steps of some pivot rows
 *   k, in order: run over consecutive ranges from row 1, each as soon as
 *   its rows of the factor are final, it gives the bits of forward_cases.
 */
inline constexpr int kCaseGroup = 8;
inline constexpr int32_t kTileRows = 4;

// The scratch line length of a tile for band width w: the band and the
// tile's stagger, in whole vectors of the widest set.
inline size_t tile_stride(int32_t w) {
  return (static_cast<size_t>(w) + static_cast<size_t>(kTileRows) + 7) / 8 * 8;
}

struct TileTask {
  const double* terms = nullptr;
  int32_t n = 0;
  int32_t w = 0;
  const PivotStep* steps = nullptr;  // steps[k - 1] for pivot row k
  int32_t i0 = 0;
  int32_t rows = 0;
  double* sums = nullptr;  // rows x stride, aligned to 64 bytes
  size_t stride = 0;
  const RowProgress* progress = nullptr;
  // Returns once more than `seen` rows are final: the new count.
  int32_t (*wait)(TileTask& task, int32_t seen) = nullptr;
  void* context = nullptr;  // the waiter's
};

enum class BandKernel { kSse2, kAvx2, kAvx512 };

struct BandKernelEntry {
  BandKernel kernel;
  const char* name;     // "sse2", "avx2", "avx512"
  bool (*supported)();  // by this processor
  void (*apply_earlier_rows)(TileTask& task);
  void (*apply_tile_row)(TileTask& task, const PivotStep& step, int32_t p, int32_t first,
                         int32_t end);
  // terms_in_quotient_range (pivot_quotient.h) in vector registers.
  bool (*in_quotient_range)(const double* row, int32_t count);
  void (*forward_cases)(const double* terms, int32_t n, int32_t w, double* sums);
  // The steps of pivot rows first to last of forward_cases, once those of
  // the rows before them are done.
  void (*forward_rows)(const double* terms, int32_t n, int32_t w, double* sums, int32_t first,
                       int32_t last);
  void (*backward_cases)(const double* terms, int32_t n, int32_t w, double* xs);
};

// The entry of a kernel.
const BandKernelEntry& band_kernel_entry(BandKernel kernel);

}  // namespace grelha
