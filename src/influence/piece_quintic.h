// A response over one piece of a moving load's travel where it is a
// polynomial of degree at most five in the position (wheels along bars:
// cubics; a wheel shared by the lever rule across a chord of constant
// length: quartics; a uniform load's stretch: quintics): the quintic
// through its values and slopes at both ends and the middle, which is then
// the response itself, and the turning points of that quintic found on
// its Bernstein form, with no further evaluation of the structure.
#pragma once

#include <array>

namespace grelha {

// p(t) = sum of b[i] B_i(t) on t in [0, 1], B_i the Bernstein polynomials
// of degree five: b[0] and b[5] are the end values, and no value of the
// piece lies outside the coefficients' range.
struct PieceQuintic {
  std::array<double, 6> b{};

  double at(double t) const;     // de Casteljau
  double slope(double t) const;  // per unit t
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
PieceQuintic hermite_quintic(double f0, double d0, double fm, double dm, double f1, double d1);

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
