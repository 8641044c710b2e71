// The reduction and the substitutions on the row-after-row band, with the
// loops turned so that the inner one runs along contiguous rows: one pivot
// row updates the rows below it, four terms at a time.  Each term still
// receives exactly the operations of the literal loops, in the same order.
#include "solver/fast_band_solver.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "run/check.h"

namespace grelha {
namespace {

// Four 8-byte reals.  With AVX2 one register; elsewhere the compiler splits
// each operation into two SSE2 halves.  The operations stay the IEEE
// multiply, divide and subtract of each lane: no fused multiply-add
// (-ffp-contract=off, and the avx2 target does not include FMA) and no
// reciprocal.
typedef double Lanes __attribute__((vector_size(32)));
constexpr int32_t kLanes = 4;

// The last column of row r inside the band, min(r + w - 1, n), formed in
// 64 bits so that a very wide band of a small system cannot wrap around.
int32_t last_column(int32_t r, int32_t w, int32_t n) {
  const int64_t last = static_cast<int64_t>(r) + static_cast<int64_t>(w) - 1;
  return static_cast<int32_t>(std::min<int64_t>(last, n));
}

/*
 * reduce_rows
 *   Input: the assembled band row after row (fast_band_solver.h), n
 *   equations, band width w.
 *   Algorithm: the literal reduction forms, for i = 2 to n and j = i to
 *   min(i - 1 + w, n),
 *     U(i, j) = U(i, j) - sum over k = max(1, j - w + 1) to i - 1 of
 *               (U(k, i) U(k, j)) / U(k, k),
 *   each term subtracted in increasing k.  Here the loops are turned
 *   around (right-looking): for each pivot row k = 1 to n - 1, every row
 *   i = k + 1 to min(k + w - 1, n) below it receives its term k for the
 *   columns j = i to min(k + w - 1, n).  That is exactly the set of
 *   (k, i, j) of the literal loops, and the k loop is outermost, so every
 *   U(i, j) still receives its terms in increasing k, each one formed as
 *   the product, then the quotient by the pivot, then the difference, in
 *   8-byte reals.  Row k has received all its own terms before it serves
 *   as pivot row, and U(i, j) is rounded to an 8-byte real after each
 *   subtraction in both orders, so the results agree bit for bit.  The j
 *   loop runs along two contiguous rows (row i and row k) four terms at a
 *   time.
 *   Failure modes: none tested; a zero pivot gives infinities or NaNs, as
 *   in the literal loop.
 */
inline __attribute__((always_inline)) void reduce_rows(double* terms, int32_t n, int32_t w) {
  GRELHA_CHECK(n >= 0 && w >= 0, "negative band size");
  const size_t stride = static_cast<size_t>(w);
  for (int32_t k = 1; k < n; ++k) {
    const double* row_k = terms + static_cast<size_t>(k - 1) * stride;  // U(k, k + d)
    const double pivot = row_k[0];
    const Lanes pivots = {pivot, pivot, pivot, pivot};
    const int32_t last = last_column(k, w, n);
    for (int32_t i = k + 1; i <= last; ++i) {
      const double a = row_k[i - k];  // U(k, i)
      const Lanes as = {a, a, a, a};
      const double* b = row_k + (i - k);                              // U(k, i + d)
      double* row_i = terms + static_cast<size_t>(i - 1) * stride;  // U(i, i + d)
      const int32_t count = last - i + 1;
      int32_t d = 0;
      for (; d + kLanes <= count; d += kLanes) {
        Lanes u;
        Lanes bs;
        std::memcpy(&u, row_i + d, sizeof u);
        std::memcpy(&bs, b + d, sizeof bs);
        u = u - (as * bs) / pivots;
        std::memcpy(row_i + d, &u, sizeof u);
      }
      for (; d < count; ++d) row_i[d] = row_i[d] - (a * b[d]) / pivot;
    }
  }
}

/*
 * forward_rows
 *   Solves U^T w = f.  The literal loop forms, for i = 2 to n,
 *   s = x(i) - x(k) U(k, i) for k = max(1, i - w + 1) to i - 1 in
 *   increasing k, in an 8-byte real, and stores x(i) = s / U(i, i) as a
 *   4-byte real (x(1) = x(1) / U(1, 1)).  Here one 8-byte running sum per
 *   equation is kept and the loops are turned around: as soon as x(k) is
 *   stored, its term x(k) U(k, i) is subtracted from the sums of the rows
 *   i = k + 1 to min(k + w - 1, n), which are U(k, i) along the contiguous
 *   row k.  Each sum still receives its terms in increasing k, with the
 *   stored 4-byte x(k).
 */
inline __attribute__((always_inline)) void forward_rows(const double* terms, int32_t n,
                                                        int32_t w, float* x,
                                                        double* sums) {
  GRELHA_CHECK(n >= 0 && w >= 0, "negative band size");
  for (int32_t e = 0; e < n; ++e) sums[e] = static_cast<double>(x[e]);
  const size_t stride = static_cast<size_t>(w);
  for (int32_t k = 1; k <= n; ++k) {
    const double* row_k = terms + static_cast<size_t>(k - 1) * stride;
    const float stored = static_cast<float>(sums[k - 1] / row_k[0]);
    x[k - 1] = stored;
    const double xk = static_cast<double>(stored);
    const Lanes xs = {xk, xk, xk, xk};
    double* s = sums + k;  // the sum of row k + 1 + d
    const double* u = row_k + 1;  // U(k, k + 1 + d)
    const int32_t count = last_column(k, w, n) - k;
    int32_t d = 0;
    for (; d + kLanes <= count; d += kLanes) {
      Lanes ss;
      Lanes us;
      std::memcpy(&ss, s + d, sizeof ss);
      std::memcpy(&us, u + d, sizeof us);
      ss = ss - xs * us;
      std::memcpy(s + d, &ss, sizeof ss);
    }
    for (; d < count; ++d) s[d] = s[d] - xk * u[d];
  }
}

// Each body compiled for two instruction sets; the AVX2 one is taken when
// the processor has it, so the same build runs on any x86-64.
__attribute__((target("avx2"))) void reduce_rows_avx2(double* terms, int32_t n, int32_t w) {
  reduce_rows(terms, n, w);
}
void reduce_rows_sse2(double* terms, int32_t n, int32_t w) { reduce_rows(terms, n, w); }

__attribute__((target("avx2"))) void forward_rows_avx2(const double* terms, int32_t n,
                                                       int32_t w, float* x, double* sums) {
  forward_rows(terms, n, w, x, sums);
}
void forward_rows_sse2(const double* terms, int32_t n, int32_t w, float* x, double* sums) {
  forward_rows(terms, n, w, x, sums);
}

}  // namespace

BandKernel band_kernel() {
  return __builtin_cpu_supports("avx2") ? BandKernel::kAvx2 : BandKernel::kSse2;
}

const char* band_kernel_name(BandKernel kernel) {
  return kernel == BandKernel::kAvx2 ? "avx2" : "sse2";
}

void reduce_band_rows(double* terms, int32_t n, int32_t w, BandKernel kernel) {
  GRELHA_CHECK(kernel == BandKernel::kSse2 || __builtin_cpu_supports("avx2"),
               "AVX2 kernel on a processor without AVX2");
  if (kernel == BandKernel::kAvx2) {
    reduce_rows_avx2(terms, n, w);
  } else {
    reduce_rows_sse2(terms, n, w);
  }
}

void forward_substitution_rows(const double* terms, int32_t n, int32_t w, float* x,
                               BandKernel kernel) {
  GRELHA_CHECK(kernel == BandKernel::kSse2 || __builtin_cpu_supports("avx2"),
               "AVX2 kernel on a processor without AVX2");
  std::vector<double> sums(static_cast<size_t>(n));
  if (kernel == BandKernel::kAvx2) {
    forward_rows_avx2(terms, n, w, x, sums.data());
  } else {
    forward_rows_sse2(terms, n, w, x, sums.data());
  }
}

/*
 * backward_substitution_rows
 *   Solves U x = D w.  For i = n - 1 down to 1: s = 0, s = s + x(j) U(i, j)
 *   for j = i + 1 to min(i + w - 1, n) in increasing j, then
 *   x(i) = x(i) - s / U(i, i) as a 4-byte real.  Row i is contiguous, so
 *   the literal order already reads memory in sequence; the sum is one
 *   chain of additions in a fixed order and stays scalar.
 */
void backward_substitution_rows(const double* terms, int32_t n, int32_t w, float* x) {
  GRELHA_CHECK(n >= 0 && w >= 0, "negative band size");
  const size_t stride = static_cast<size_t>(w);
  for (int32_t i = n - 1; i >= 1; --i) {
    const double* row_i = terms + static_cast<size_t>(i - 1) * stride;  // U(i, i + d)
    const int32_t count = last_column(i, w, n) - i;
    const float* xs = x + i;  // x(i + 1 + d)
    double s = 0.0;
    for (int32_t d = 0; d < count; ++d) {
      s = s + static_cast<double>(xs[d]) * row_i[d + 1];
    }
    x[i - 1] = static_cast<float>(static_cast<double>(x[i - 1]) - s / row_i[0]);
  }
}

void fast_reduce_band(BandMatrix& band) {
  reduce_band_rows(band.data(), band.equation_count(), band.band_width());
}

void fast_forward_substitution(const BandMatrix& reduced, std::vector<float>& x) {
  GRELHA_CHECK(x.size() >= static_cast<size_t>(reduced.equation_count()),
               "load vector shorter than the equation count");
  forward_substitution_rows(reduced.data(), reduced.equation_count(), reduced.band_width(),
                            x.data());
}

void fast_backward_substitution(const BandMatrix& reduced, std::vector<float>& x) {
  GRELHA_CHECK(x.size() >= static_cast<size_t>(reduced.equation_count()),
               "load vector shorter than the equation count");
  backward_substitution_rows(reduced.data(), reduced.equation_count(), reduced.band_width(),
                             x.data());
}

}  // namespace grelha
