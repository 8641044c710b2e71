// The band reduction and the substitutions, kept literal: every sum runs
// in increasing index order in 8-byte reals, and the stored vector terms
// are 4-byte reals, so the printed digits depend on this exact order.
#include "solver/band_reference.h"

#include <algorithm>

#include "run/check.h"

namespace grelha {

/*
 * reference_reduce_band
 *   Input: the assembled band, U(r, c) = K(r, c) for c >= r, n equations,
 *   band width w (diagonal included).
 *   Storage: BandMatrix (band storage, band_matrix.h); only c - r < w
 *   exists.
 *   Algorithm: row 1 stays as assembled.  For i = 2 to n and each column
 *   j = i to min(i - 1 + w, n):
 *     U(i, j) = U(i, j) - sum over k = max(1, j - w + 1) to i - 1 of
 *               (U(k, i) U(k, j)) / U(k, k),
 *   each term the product first, then divided by the pivot, subtracted in
 *   increasing k, in 8-byte reals.  The lower bound keeps both U(k, i) and
 *   U(k, j) inside the band (j - k < w and i <= j).  Afterwards row i holds
 *   the i-th row of the eliminated system and K = U^T D^-1 U, D = diag U.
 *   Failure modes: none tested here; a zero pivot gives infinities or NaNs
 *   (first_vanished_pivot reports it afterwards).
 */
void reference_reduce_band(BandMatrix& band) {
  const int32_t n = band.equation_count();
  const int32_t w = band.band_width();
  for (int32_t i = 2; i <= n; ++i) {
    const int32_t j_max = last_band_column(i, w, n);
    for (int32_t j = i; j <= j_max; ++j) {
      double s = band.at(i, j);
      const int32_t k_min = std::max(1, j - w + 1);
      for (int32_t k = k_min; k <= i - 1; ++k) {
        s = s - (band.at(k, i) * band.at(k, j)) / band.at(k, k);
      }
      band.at(i, j) = s;
    }
  }
}

/*
 * reference_forward_substitution
 *   Solves U^T w = f with the reduced band U.  Input: x = f, n 4-byte
 *   reals.  x(1) = x(1) / U(1, 1); for i = 2 to n, s = x(i) in an 8-byte
 *   real, s = s - x(k) U(k, i) for k = max(1, i - w + 1) to i - 1 in
 *   increasing order, then x(i) = s / U(i, i) stored as a 4-byte real; the
 *   x(k) used are the stored 4-byte values of earlier rows.
 */
void reference_forward_substitution(const BandMatrix& reduced, std::vector<float>& x) {
  const int32_t n = reduced.equation_count();
  const int32_t w = reduced.band_width();
  GRELHA_CHECK(x.size() >= static_cast<size_t>(n), "load vector shorter than the equation count");
  if (n == 0) return;
  x[0] = static_cast<float>(static_cast<double>(x[0]) / reduced.at(1, 1));
  for (int32_t i = 2; i <= n; ++i) {
    double s = static_cast<double>(x[static_cast<size_t>(i - 1)]);
    for (int32_t k = std::max(1, i - w + 1); k <= i - 1; ++k) {
      s = s - static_cast<double>(x[static_cast<size_t>(k - 1)]) * reduced.at(k, i);
    }
    x[static_cast<size_t>(i - 1)] = static_cast<float>(s / reduced.at(i, i));
  }
}

/*
 * reference_backward_substitution
 *   Solves U x = D w.  Input: x = w from the forward substitution.  For
 *   i = n - 1 down to 1: s = 0 in an 8-byte real, s = s + x(j) U(i, j) for
 *   j = i + 1 to min(i + w - 1, n) in increasing order, then
 *   x(i) = x(i) - s / U(i, i) stored as a 4-byte real.  x(n) keeps its
 *   forward value.
 */
void reference_backward_substitution(const BandMatrix& reduced, std::vector<float>& x) {
  const int32_t n = reduced.equation_count();
  const int32_t w = reduced.band_width();
  GRELHA_CHECK(x.size() >= static_cast<size_t>(n), "load vector shorter than the equation count");
  for (int32_t m = 2; m <= n; ++m) {
    const int32_t i = n - m + 1;
    double s = 0.0;
    const int32_t j_max = last_band_column(i, w, n);
    for (int32_t j = i + 1; j <= j_max; ++j) {
      s = s + static_cast<double>(x[static_cast<size_t>(j - 1)]) * reduced.at(i, j);
    }
    x[static_cast<size_t>(i - 1)] = static_cast<float>(
        static_cast<double>(x[static_cast<size_t>(i - 1)]) - s / reduced.at(i, i));
  }
}

}  // namespace grelha
