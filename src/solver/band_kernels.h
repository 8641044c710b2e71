// The vector kernels of the solver, one copy per instruction set (SSE2,
// AVX2 with FMA, AVX-512), and the table that names them: the reduction
// of two rows of the band at a time and the forward and backward
// substitutions of a group of load cases side by side.
#pragma once

#include <cstddef>
#include <cstdint>

#include "solver/pivot_quotient.h"
#include "solver/row_progress.h"

namespace grelha {

/*
 * reduce_pair
 *   Input: the band (band_matrix.h, n equations, width w) whose rows 1 to
 *   i - 1 are final once `progress` says so, with their PivotSteps; the
 *   running sums of target rows i and i + 1, copied out of the band into
 *   row0 (row0[d] = U(i, i + d)) and row1 (row1[d] = U(i + 1, i + d),
 *   row1[0] unused), both padded with zeros to a multiple of 64 terms.
 *   Algorithm: the literal reduction gives U(i, j) the terms
 *   (U(k, i) U(k, j)) / U(k, k) for k = max(1, j - w + 1) to i - 1, each
 *   subtracted in increasing k.  Here the columns are taken a chunk at a
 *   time (a few vectors of each target row, held in registers) and every
 *   pivot row k reaching the chunk is applied to both target rows, k
 *   increasing: the same terms in the same order.  Row k reaches column j
 *   when j - k < w, which leaves the chunk partly outside it for the pivot
 *   rows at the edge of the band; those lanes are neither loaded nor
 *   changed.  Pivot rows are applied as soon as they are final, chunk after
 *   chunk, and the kernel waits only when no chunk has a final pivot left
 *   (task.wait).  It returns when every pivot row k <= i - 1 has been
 *   applied: row0 is then row i of the factor, and row1 lacks only its
 *   term k = i.
 *   Quotients: corrected from the pivot step (pivot_quotient.h) or from
 *   the divider; both give the correctly rounded quotient.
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
 *   increasing j from 0.
 */
inline constexpr int kCaseGroup = 8;

struct PairTask {
  const double* terms = nullptr;
  int32_t n = 0;
  int32_t w = 0;
  const PivotStep* steps = nullptr;  // steps[k - 1] for pivot row k
  int32_t i = 0;
  double* row0 = nullptr;
  double* row1 = nullptr;
  int32_t* next = nullptr;  // one per chunk of columns
  const RowProgress* progress = nullptr;
  // Returns once more than `seen` rows are final: the new count.
  int32_t (*wait)(PairTask& task, int32_t seen) = nullptr;
  void* context = nullptr;  // the waiter's
};

// Running sums are padded to this many terms past the band width.
inline constexpr int32_t kPairPadding = 64;

enum class BandKernel { kSse2, kAvx2, kAvx512 };

struct BandKernelEntry {
  BandKernel kernel;
  const char* name;     // "sse2", "avx2", "avx512"
  bool (*supported)();  // by this processor
  void (*reduce_pair)(PairTask& task);
  // row1[d] of the task receives its term from pivot row i (row0, with
  // `step` its pivot step) for d = 1 to count.
  void (*last_term)(PairTask& task, const PivotStep& step, int32_t count);
  void (*forward_cases)(const double* terms, int32_t n, int32_t w, double* sums);
  void (*backward_cases)(const double* terms, int32_t n, int32_t w, double* xs);
};

// The entry of a kernel.
const BandKernelEntry& band_kernel_entry(BandKernel kernel);

}  // namespace grelha
