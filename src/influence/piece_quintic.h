// A response over one piece of a moving load's travel where it is a
// polynomial of degree at most five in the position (wheels along bars:
// cubics; a wheel shared by the lever rule across a chord of constant
// length: quartics; a uniform load's stretch: quintics): the quintic
// through its values and slopes at both ends and the middle, which is then
// the response itself, and the turning points of that quintic found on
// its Bernstein form, with no further evaluation of the structure.
#pragma once

#include <array>
#include <utility>

namespace grelha {

// p(t) = sum of b[i] B_i(t) on t in [0, 1], B_i the Bernstein polynomials
// of degree five: b[0] and b[5] are the end values, and no value of the
// piece lies outside the coefficients' range.
struct PieceQuintic {
  std::array<double, 6> b{};

  double at(double t) const;     // de Casteljau
  double slope(double t) const;  // per unit t
  // Bounds of the values over [t0, t1] (0 <= t0 <= t1 <= 1): the range of
  // the coefficients of that part.
  std::pair<double, double> range(double t0, double t1) const;
};

/*
 * hermite_quintic
 *   Inputs: the values f and slopes d (per unit of t) at t = 0, 1/2, 1.
 *   Algorithm: the Bernstein coefficients directly: b0 = f0, b5 = f1,
 *   b1 = f0 + d0 / 5, b4 = f1 - d1 / 5, and with X = b2 + b3 and
 *   Y = b3 - b2 from the middle's value and slope,
 *   X = (32 fm - b0 - 5 b1 - 5 b4 - b5) / 10,
 *   Y = (16 dm / 5 + b0 + 3 b1 - 3 b4 - b5) / 2.
 *   Failure modes: none; exact (to rounding) for any polynomial of degree
 *   five or less.
 */
inline PieceQuintic hermite_quintic(double f0, double d0, double fm, double dm, double f1,
                                    double d1) {
  // (Products by 0.2 and 0.1 in place of quotients: the coefficients are
  // the search's own, and the divisions cost most of the fit.)
  PieceQuintic p;
  p.b[0] = f0;
  p.b[5] = f1;
  p.b[1] = f0 + d0 * 0.2;
  p.b[4] = f1 - d1 * 0.2;
  const double x = (32.0 * fm - p.b[0] - 5.0 * p.b[1] - 5.0 * p.b[4] - p.b[5]) * 0.1;
  const double y = (3.2 * dm + p.b[0] + 3.0 * p.b[1] - 3.0 * p.b[4] - p.b[5]) * 0.5;
  p.b[2] = 0.5 * (x - y);
  p.b[3] = 0.5 * (x + y);
  return p;
}

// The interior turning points of sense x p (sense +1: the largest values,
// -1: the smallest) over [0, 1] where its value can exceed `best` (in the
// same sense) by more than `noise`, ascending: the Bernstein form is
// split in halves until each part either cannot exceed best + noise (its
// largest coefficient), or rises and falls once (its slope's coefficients
// change sign once, from + to -), that turn then a root of the slope to
// `tolerance` in t by the Illinois method.  The ends are the caller's.
// At most `most` are written to `t`; the count is returned.
int quintic_candidates(const PieceQuintic& p, int sense, double best, double noise,
                       double tolerance, double* t, int most);

}  // namespace grelha
