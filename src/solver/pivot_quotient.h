// The quotient of the reduction's terms by their pivot without a division
// per term: reciprocals fixed once per pivot row, and a correction that
// gives the correctly rounded quotient, the bits of the division itself.
#pragma once

#include <cmath>
#include <cstdint>

namespace grelha {

/*
 * PivotStep, pivot_step, corrected_quotient
 *   Every term of the reduction is q = RN(x / p), x = RN(U(k, i) U(k, j))
 *   and p = U(k, k), both taken from pivot row k.  Once per pivot row:
 *     rh = RN(1 / p);
 *     rd = rh if p rh <= 1, else the double just below it, so that rd is
 *          the double at or just below 1 / p;
 *     e  = 1 - p rd, exact in one fused multiply-add (the remainder of a
 *          reciprocal within one unit in the last place is representable),
 *          and e >= 0;
 *     rl = RN(e rh) >= 0, so that rd + rl is 1 / p to about 2^-100.
 *   Then for each term:
 *     t  = RN(x rl);
 *     q0 = RN(x rd + t)        within one unit in the last place of x / p;
 *     r  = q0 p - x            exact (the remainder of a quotient within
 *                              one unit in the last place);
 *     q  = RN(q0 - r rh)       the correctly rounded x / p (Markstein's
 *                              theorem: rh within half a unit of 1 / p and
 *                              q0 within one unit of x / p).
 *   Exact under a range check made once per pivot row: p positive and
 *   every nonzero term of the row between 2^-250 and 2^250 in magnitude,
 *   so that x lies between 2^-500 and 2^500 and no product, remainder or
 *   quotient above reaches the subnormal range or overflows.  A row that
 *   fails it (a zero, negative, subnormal, infinite or NaN pivot, or a
 *   term out of range) keeps the division for every one of its terms.
 *   Zeros: x = +-0 gives t = +-0 (rl >= 0), q0 = +-0, r = +0 and q = +-0,
 *   the signs of the division, and every other x has the sign of x / p.
 *
 *   The short form, for about three pivots in four: when
 *   eh = 1 - p rh (exact in one fused multiply-add) has |eh| <= 2^-54,
 *   q0 = RN(x rh) alone is within one unit of x / p, and r and q follow
 *   as above.  With Q = x / p, 2^E <= |Q| < 2^(E+1), u = 2^(E-52):
 *   |x rh - Q| = |Q| |eh| < 2^(E+1) 2^-54 = u / 2, and rounding x rh
 *   moves it by at most half a unit of its own binade; below 2^(E+1) that
 *   is at most u / 2 (|q0 - Q| < u), and at or above it x rh lies within
 *   u / 2 of 2^(E+1), which it rounds to (|q0 - Q| < u / 2).  It saves
 *   one of the four operations of the long form.
 */
struct PivotStep {
  double pivot = 0.0;  // p
  double rh = 0.0;
  double rd = 0.0;
  double rl = 0.0;
  bool divide = true;       // the row failed the range check
  bool short_form = false;  // |1 - p rh| <= 2^-54: q0 = RN(x rh)
};

inline constexpr double kShortFormError = 0x1p-54;
inline constexpr double kQuotientRangeLow = 0x1p-250;
inline constexpr double kQuotientRangeHigh = 0x1p+250;

// True when the term is zero or between the range ends in magnitude (false
// for NaNs).
inline bool in_quotient_range(double v) {
  const double m = std::fabs(v);
  return v == 0.0 || (m >= kQuotientRangeLow && m <= kQuotientRangeHigh);
}

// True when every one of the count terms is (band_kernels.h has the same
// check in vector registers).
inline bool terms_in_quotient_range(const double* row, int32_t count) {
  for (int32_t d = 0; d < count; ++d) {
    if (!in_quotient_range(row[d])) return false;
  }
  return true;
}

// The step of a pivot row, given whether all its terms, the pivot among
// them, passed the range check.
inline PivotStep pivot_step_of(double pivot, bool terms_in_range) {
  PivotStep s;
  s.pivot = pivot;
  if (!(pivot > 0.0) || !terms_in_range) return s;
  s.rh = 1.0 / s.pivot;
  s.rd = s.rh;
  double e = std::fma(-s.pivot, s.rd, 1.0);
  if (e < 0.0) {
    s.rd = std::nextafter(s.rh, 0.0);
    e = std::fma(-s.pivot, s.rd, 1.0);
  }
  s.rl = e * s.rh;
  s.divide = false;
  s.short_form = std::fabs(std::fma(-s.pivot, s.rh, 1.0)) <= kShortFormError;
  return s;
}

// The step of pivot row `row`, its count terms U(k, k), U(k, k + 1), ...
inline PivotStep pivot_step(const double* row, int32_t count) {
  return pivot_step_of(row[0], terms_in_quotient_range(row, count));
}

// RN(x / s.pivot) for a step that passed the range check, in the long
// form, and in the short form when the step has it.
inline double corrected_quotient(double x, const PivotStep& s) {
  const double t = x * s.rl;
  const double q0 = std::fma(x, s.rd, t);
  const double r = std::fma(q0, s.pivot, -x);
  return std::fma(-r, s.rh, q0);
}
inline double short_quotient(double x, const PivotStep& s) {
  const double q0 = x * s.rh;
  const double r = std::fma(q0, s.pivot, -x);
  return std::fma(-r, s.rh, q0);
}

}  // namespace grelha
