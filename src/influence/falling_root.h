// Where a function falls through zero from positive to negative inside a
// bracket, by the Illinois method: the search of a response's turning
// point, on its exact derivative or on a quintic's.
#pragma once

#include <utility>

namespace grelha {

/*
 * falling_root
 *   Inputs: g (called for every point tried; it may do more there, such as
 *   take the response's value), a bracket [lo, hi] with g(lo) = glo > 0 >
 *   g(hi) = ghi, the width to stop at, the most iterations.
 *   Algorithm: the secant of the bracket's ends, kept inside it (else its
 *   middle); the end that stays twice in a row has its value halved.
 *   Failure modes: none; the bracket as it stands after the iterations.
 *   Returns the final bracket (lo == hi where g was 0).
 */
template <typename G>
std::pair<double, double> falling_root(G&& g, double lo, double hi, double glo, double ghi,
                                       double tolerance, int iterations) {
  int side = 0;
  for (int iteration = 0; iteration < iterations && hi - lo > tolerance; ++iteration) {
    double x = hi - ghi * (hi - lo) / (ghi - glo);
    if (!(x > lo && x < hi)) x = 0.5 * (lo + hi);
    const double gx = g(x);
    if (gx == 0.0) return {x, x};
    if (gx > 0.0) {
      lo = x, glo = gx;
      if (side == -1) ghi *= 0.5;
      side = -1;
    } else {
      hi = x, ghi = gx;
      if (side == 1) glo *= 0.5;
      side = 1;
    }
  }
  return {lo, hi};
}

}  // namespace grelha
