// The literal reduction on the column-after-column band.
#include "literal_band_reduction.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace grelha {

/*
 * literal_reduce_columns
 *   Input: the assembled band, n equations, band width w, column after
 *   column (column_band_position).
 *   Algorithm: row 1 stays as assembled; for i = 2 to n and j = i to
 *   min(i - 1 + w, n): s = U(i, j); for k = max(1, j - w + 1) to i - 1,
 *   s = s - (U(k, i) U(k, j)) / U(k, k), the product first, then the
 *   quotient, in increasing k, in 8-byte reals; U(i, j) = s.  The k loop
 *   steps through memory n - 1 terms at a time.
 *   Failure modes: none tested; a zero pivot gives infinities or NaNs.
 */
void literal_reduce_columns(double* terms, int32_t n, int32_t w) {
  assert(n >= 0 && w >= 0);
  auto u = [&](int32_t r, int32_t c) -> double& { return terms[column_band_position(r, c, n)]; };
  for (int32_t i = 2; i <= n; ++i) {
    const int32_t j_max =
        static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(i) - 1 + w, n));
    for (int32_t j = i; j <= j_max; ++j) {
      double s = u(i, j);
      const int32_t k_min = std::max(1, j - w + 1);
      for (int32_t k = k_min; k <= i - 1; ++k) {
        s = s - (u(k, i) * u(k, j)) / u(k, k);
      }
      u(i, j) = s;
    }
  }
}

}  // namespace grelha
