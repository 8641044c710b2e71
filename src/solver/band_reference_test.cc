// Reduction and substitutions on small bands with known answers, the order
// of the operations of the reduction, the zero-diagonal threshold and the
// detection of a pivot that the reduction has wiped out.
#include "solver/band_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "solver/band_solver.h"

namespace grelha {
namespace {

using Dense = std::vector<std::vector<double>>;

// The upper half of a symmetric matrix (terms beyond the band width must
// be zero in it) as a band.
BandMatrix band_of(const Dense& k, int32_t band_width) {
  const int32_t n = static_cast<int32_t>(k.size());
  // Rows and columns of the band count from 1, those of Dense from 0. Only the upper half of k is
  // read.
  BandMatrix band(n, band_width);
  for (int32_t r = 1; r <= n; ++r) {
    for (int32_t c = r; c <= n; ++c) {
      const double v = k[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
      // The width counts the diagonal: width 2 keeps c = r and c = r + 1.
      if (c - r < band_width) {
        band.at(r, c) = v;
      } else {
        // A term left out here would make the test solve another matrix than the one it states.
        EXPECT_EQ(v, 0.0) << "test matrix wider than its band";
      }
    }
  }
  return band;
}

// f is a copy that turns from loads into displacements in place. Both substitutions read the
// reduced band, and the backward one starts from what the forward one leaves.
std::vector<float> solve(const Dense& k, int32_t band_width, std::vector<float> f) {
  BandMatrix band = band_of(k, band_width);
  reference_reduce_band(band);
  reference_forward_substitution(band, f);
  reference_backward_substitution(band, f);
  return f;
}

// f = K x in double, for exactly representable x.
std::vector<float> times(const Dense& k, const std::vector<float>& x) {
  std::vector<float> f(x.size());
  for (size_t r = 0; r < x.size(); ++r) {
    double s = 0.0;
    for (size_t c = 0; c < x.size(); ++c) s += k[r][c] * static_cast<double>(x[c]);
    f[r] = static_cast<float>(s);
  }
  return f;
}

// Each row of upper starts at its diagonal, so in {{5, 1, 2}, {6, -1}, {4}} the -1 is k[1][2] and
// k[2][1]. A row may stop early, leaving zeros, but row r must hold at most n - r terms, as
// nothing checks c.
Dense symmetric(size_t n, std::initializer_list<std::initializer_list<double>> upper) {
  Dense k(n, std::vector<double>(n, 0.0));
  size_t r = 0;
  for (const auto& row : upper) {
    size_t c = r;
    for (double v : row) {
      k[r][c] = v;
      k[c][r] = v;
      ++c;
    }
    ++r;
  }
  return k;
}

struct SolveCase {
  const char* name;
  Dense k;
  int32_t band_width;
};

TEST(BandReference, SolvesBandedSystemsWithKnownAnswers) {
  const SolveCase cases[] = {
      {"chain of springs, band 2", symmetric(6, {{2, -1}, {2, -1}, {2, -1}, {2, -1}, {2, -1}, {1}}),
       2},
      {"band 3 with a hole in it",
       symmetric(7, {{10, 2, 1}, {9, 0, 3}, {12, -2, 1}, {8, 1, 0}, {11, 2, 1}, {7, -1}, {6}}), 3},
      {"band wider than the system", symmetric(3, {{5, 1, 2}, {6, -1}, {4}}), 6},
      {"one equation", symmetric(1, {{4}}), 3},
  };
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> x;
    // Steps of 0.5 from -1.25 are exact in 4 bytes, and with the integer matrices above so are the
    // loads: the first spring row gives 2 * -1.25 + 0.75 = -1.75. Any error in the answer then
    // comes from the solver.
    for (size_t i = 0; i < c.k.size(); ++i) x.push_back(static_cast<float>(i) * 0.5f - 1.25f);
    const std::vector<float> got = solve(c.k, c.band_width, times(c.k, x));
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(got[i], x[i], 1e-5) << i;
  }
}

TEST(BandReference, ReducedBandFactorsTheStiffness) {
  // K = U^T D^-1 U with D the diagonal of U.
  const Dense k = symmetric(5, {{6, 2, -1}, {7, 1, 2}, {8, -3, 1}, {9, 2}, {5}});
  BandMatrix band = band_of(k, 3);
  reference_reduce_band(band);
  // Zero outside the band, so the sum below can take every m up to r without reading a slot that
  // the band does not hold.
  auto u = [&band](int32_t r, int32_t c) { return c >= r && c - r < 3 ? band.at(r, c) : 0.0; };
  for (int32_t r = 1; r <= 5; ++r) {
    for (int32_t c = r; c <= 5; ++c) {
      double s = 0.0;
      // Rows of U keep their pivot undivided, so each product carries it once too often. For K(2,
      // 2): 2 * 2 / 6 + u22 = 7, hence u22 = 6.333.
      for (int32_t m = 1; m <= r; ++m) s += u(m, r) * u(m, c) / u(m, m);
      EXPECT_NEAR(s, k[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)], 1e-12);
    }
  }
  EXPECT_EQ(band.at(1, 3), -1.0);  // row 1 stays as assembled
}

TEST(BandReference, ReductionFormsEachTermAsTheProductOverThePivot) {
  // Values whose roundings differ with the order of the operations.
  const double a11 = 3.1, a12 = 1.7, a13 = 0.9, a22 = 2.3, a23 = 0.7, a33 = 1.9;
  BandMatrix band = band_of(symmetric(3, {{a11, a12, a13}, {a22, a23}, {a33}}), 3);
  reference_reduce_band(band);
  // Product first, then the quotient, then the difference; a12 / a11 formed first could round
  // differently. u33 takes off pivot row 1 before pivot row 2, and the comparisons are exact to
  // hold that order.
  const double u22 = a22 - (a12 * a12) / a11;
  const double u23 = a23 - (a12 * a13) / a11;
  const double u33 = (a33 - (a13 * a13) / a11) - (u23 * u23) / u22;
  EXPECT_EQ(band.at(2, 2), u22);
  EXPECT_EQ(band.at(2, 3), u23);
  EXPECT_EQ(band.at(3, 3), u33);

  // The substitutions keep 4-byte values between rows, 8-byte sums within.
  std::vector<float> x = {1.3f, -0.7f, 2.9f};
  reference_forward_substitution(band, x);
  const float w1 = static_cast<float>(static_cast<double>(1.3f) / a11);
  // Uses w1 after its rounding to 4 bytes, as the next row finds it in x.
  const float w2 =
      static_cast<float>((static_cast<double>(-0.7f) - static_cast<double>(w1) * a12) / u22);
  const float w3 = static_cast<float>(
      (static_cast<double>(2.9f) - static_cast<double>(w1) * a13 - static_cast<double>(w2) * u23) /
      u33);
  EXPECT_EQ(x, (std::vector<float>{w1, w2, w3}));
  reference_backward_substitution(band, x);
  // The sum starts at 0.0 and is divided by the pivot once, at the end. The last equation has
  // nothing to its right, so w3 is already its displacement.
  const float x2 =
      static_cast<float>(static_cast<double>(w2) - (0.0 + static_cast<double>(w3) * u23) / u22);
  const float x1 = static_cast<float>(
      static_cast<double>(w1) -
      (0.0 + static_cast<double>(x2) * a12 + static_cast<double>(w3) * a13) / a11);
  EXPECT_EQ(x, (std::vector<float>{x1, x2, w3}));
}

TEST(BandReference, EmptySystemDoesNothing) {
  BandMatrix band(0, 3);
  reference_reduce_band(band);
  std::vector<float> x;
  reference_forward_substitution(band, x);
  reference_backward_substitution(band, x);
  EXPECT_TRUE(x.empty());
  EXPECT_TRUE(zero_diagonal_equations(band).empty());
  // Equations count from 1, which leaves 0 free to mean that no pivot vanished.
  EXPECT_EQ(first_vanished_pivot(band, {}), 0);
}

TEST(ZeroDiagonal, ThresholdIsTheWidenedFourByteReal) {
  const double threshold = static_cast<double>(1.0E-10f);
  EXPECT_EQ(threshold, 1.0000000133514320E-10);
  // Width 1 holds the diagonal alone.
  BandMatrix band(6, 1);
  band.at(1, 1) = threshold;                       // passes
  band.at(2, 2) = std::nextafter(threshold, 0.0);  // just below: fails
  band.at(3, 3) = -5.0;                            // negative but large: passes
  band.at(4, 4) = 0.0;                             // fails
  band.at(5, 5) = -1.0e-11;                        // fails
  band.at(6, 6) = 1.0e-10;                         // the 8-byte 1.0E-10 is below
  EXPECT_EQ(zero_diagonal_equations(band), (std::vector<int32_t>{2, 4, 5, 6}));
}

TEST(VanishedPivot, FindsTheFirstPivotWithoutSignificantDigits) {
  // want is the equation reported, 0 for none. Exactly singular: u22 = 1 - 2 * 2 / 4 = 0. Free
  // bar: u22 = 4 - 36 / 12 = 1 and u23 = -6 + 72 / 12 = 0, so u33 = 12 - 144 / 12 - 0 = 0 and
  // equation 3 is the first. The drops leave about 1e-12 and 1e-8 of a diagonal near 1, on either
  // side of the limit of 1e-10.
  struct Case {
    const char* name;
    Dense k;
    int32_t want;
  } const cases[] = {
      {"exactly singular", symmetric(3, {{4, 2, 0}, {1, 0}, {3}}), 2},
      {"drop of 1e-12", symmetric(2, {{1, 1}, {1 + 1e-12}}), 2},
      {"drop of 1e-8 is a stiff but sound system", symmetric(2, {{1, 1}, {1 + 1e-8}}), 0},
      {"sound", symmetric(3, {{4, 1, 0}, {3, 1}, {2}}), 0},
      {"rigid body of a free bar", symmetric(4, {{12, 6, -12, 6}, {4, -6, 2}, {12, -6}, {4}}), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BandMatrix band = band_of(c.k, static_cast<int32_t>(c.k.size()));
    // Must be taken before the reduction, which overwrites the diagonal with the pivots.
    const std::vector<double> assembled = band_diagonal(band);
    reduce_band(band, 1);
    EXPECT_EQ(first_vanished_pivot(band, assembled), c.want);
  }
}

TEST(VanishedPivot, NotFiniteIsVanished) {
  BandMatrix band(2, 2);
  band.at(1, 1) = 1.0;
  // A NaN compares false with everything and an infinity exceeds any finite limit, so the ratio
  // test alone would pass both.
  band.at(2, 2) = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(first_vanished_pivot(band, {1.0, 1.0}), 2);
  band.at(2, 2) = std::numeric_limits<double>::infinity();
  EXPECT_EQ(first_vanished_pivot(band, {1.0, 1.0}), 2);
  band.at(1, 1) = 0.0;
  // The infinity is still in row 2: the scan returns the first bad pivot.
  EXPECT_EQ(first_vanished_pivot(band, {0.0, 1.0}), 1);
}

}  // namespace
}  // namespace grelha
