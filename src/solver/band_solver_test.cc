// The rearranged reduction and substitutions against the literal loops of
// band_reference.h on random bands of many shapes: every 8-byte term of the
// factor and every 4-byte term of the solution must have the same bits.
#include "solver/band_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "solver/band_matrix.h"
#include "solver/band_reference.h"

namespace grelha {
namespace {

uint64_t bits_of(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

uint32_t bits_of(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// What goes into the band besides ordinary numbers.
enum class Mix {
  kStiff,        // diagonally dominant: the factor stays finite
  kSpecial,      // dominant, with zeros, negative zeros and subnormals off the diagonal
  kScaled,       // symmetric scaling by 2^+-600: products and quotients near the range ends
  kHostile,      // anything, large entries included: infinities and NaNs appear
  kSignedZeros,  // dominant, half the terms off the diagonal +0 or -0, no
                 // subnormal: the rows keep the corrected quotient
  kRangeEdges,   // symmetric scaling by 2^+-124 and 2^+-126: rows on both sides
                 // of the range check of the corrected quotient
};

struct BandCase {
  int32_t n;
  int32_t w;
  Mix mix;
  unsigned seed;
};

double special_value(std::mt19937_64& rng) {
  const double values[] = {0.0,
                           -0.0,
                           std::numeric_limits<double>::denorm_min(),
                           -3 * std::numeric_limits<double>::denorm_min(),
                           1.0e-310,
                           -2.5e-308,
                           std::numeric_limits<double>::min()};
  return values[rng() % (sizeof values / sizeof values[0])];
}

// Off-diagonal terms of magnitude below 1, diagonal terms above the sum of
// a row's off-diagonal magnitudes (w terms on each side at most).
BandMatrix random_band(const BandCase& c) {
  std::mt19937_64 rng(c.seed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<double> scale(static_cast<size_t>(c.n) + 1, 1.0);
  if (c.mix == Mix::kScaled) {
    const double factors[] = {1.0, std::ldexp(1.0, 600), std::ldexp(1.0, -600), 3.0e-160, 7.0e150};
    for (double& s : scale) s = factors[rng() % 5];
  }
  if (c.mix == Mix::kRangeEdges) {
    const double factors[] = {1.0, std::ldexp(1.0, 124), std::ldexp(1.0, -124),
                              std::ldexp(1.0, 126), std::ldexp(1.0, -126)};
    for (double& s : scale) s = factors[rng() % 5];
  }
  BandMatrix band(c.n, c.w);
  for (int32_t r = 1; r <= c.n; ++r) {
    for (int32_t col = r; col <= c.n && col - r < c.w; ++col) {
      double v = unit(rng);
      if (col == r) v = 2.0 * c.w + 1.0 + std::fabs(v);
      const uint64_t pick = rng() % 8;
      if (c.mix == Mix::kSpecial && col != r && pick < 3) v = special_value(rng);
      if (c.mix == Mix::kSignedZeros && col != r && pick < 4) v = pick < 2 ? 0.0 : -0.0;
      if (c.mix == Mix::kHostile) {
        if (pick == 0) v = special_value(rng);
        if (pick == 1) v = unit(rng) * 1.0e300;
        if (pick == 2) v = unit(rng) * 1.0e-300;
        if (pick == 3) v = 0.0;
      }
      band.at(r, col) = v * scale[static_cast<size_t>(r)] * scale[static_cast<size_t>(col)];
    }
  }
  return band;
}

std::vector<float> random_loads(int32_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<float> unit(-100.0f, 100.0f);
  std::vector<float> f(static_cast<size_t>(n));
  for (float& v : f) {
    switch (rng() % 6) {
      case 0:
        v = 0.0f;
        break;
      case 1:
        v = -0.0f;
        break;
      case 2:
        v = std::numeric_limits<float>::denorm_min() * static_cast<float>(rng() % 50);
        break;
      default:
        v = unit(rng);
    }
  }
  return f;
}

std::string name_of(const BandCase& c) {
  const char* mixes[] = {"stiff", "special", "scaled", "hostile", "signed zeros", "range edges"};
  return "n=" + std::to_string(c.n) + " w=" + std::to_string(c.w) + " " +
         mixes[static_cast<int>(c.mix)] + " seed " + std::to_string(c.seed);
}

// The terms U(r, c) with c - r < w that lie inside the system.
size_t terms_in_band(int32_t n, int32_t w) {
  size_t count = 0;
  for (int32_t r = 1; r <= n; ++r) count += static_cast<size_t>(std::min(w, n - r + 1));
  return count;
}

// Every term of the literal factor against the fast one; the count of
// finite terms tells whether the comparison saw real numbers.
size_t expect_same_factor(const BandMatrix& literal, const std::vector<double>& rows,
                          const std::string& name) {
  const int32_t n = literal.equation_count();
  const int32_t w = literal.band_width();
  size_t finite = 0;
  size_t differing = 0;
  for (int32_t r = 1; r <= n; ++r) {
    for (int32_t c = r; c <= n && c - r < w; ++c) {
      const double expected = literal.at(r, c);
      const double got = rows[band_position(r, c, w)];
      if (std::isfinite(expected)) ++finite;
      if (bits_of(expected) != bits_of(got) && differing++ < 5) {
        ADD_FAILURE() << name << ": U(" << r << ", " << c << ") literal " << expected << " fast "
                      << got;
      }
    }
  }
  EXPECT_EQ(differing, 0u) << name;
  // The unused slots past the last column stay as they were (zero).
  for (size_t t = 0; t < rows.size(); ++t) {
    if (bits_of(rows[t]) != bits_of(literal.terms()[t])) {
      ADD_FAILURE() << name << ": slot " << t << " changed";
      break;
    }
  }
  return finite;
}

void expect_same_vector(const std::vector<float>& literal, const std::vector<float>& fast,
                        const std::string& what) {
  ASSERT_EQ(literal.size(), fast.size());
  size_t differing = 0;
  for (size_t e = 0; e < literal.size(); ++e) {
    if (bits_of(literal[e]) != bits_of(fast[e]) && differing++ < 5) {
      ADD_FAILURE() << what << ": x(" << e + 1 << ") literal " << literal[e] << " fast " << fast[e];
    }
  }
  EXPECT_EQ(differing, 0u) << what;
}

// The reduction with the forward substitution of the first group of
// cases taken along, on `threads` threads: the same factor, and the
// forward values of the literal loop.
void expect_same_forward_along(const BandCase& c, const std::vector<double>& assembled,
                               const BandMatrix& literal,
                               const std::vector<std::vector<float>>& loads,
                               const std::vector<std::vector<float>>& forward, int32_t threads,
                               BandKernel kernel, const std::string& name) {
  const size_t group = std::min(loads.size(), static_cast<size_t>(kCaseGroup));
  std::vector<double> lanes(static_cast<size_t>(c.n) * kCaseGroup, 0.0);
  for (size_t k = 0; k < group; ++k) {
    for (size_t e = 0; e < static_cast<size_t>(c.n); ++e) {
      lanes[e * kCaseGroup + k] = static_cast<double>(loads[k][e]);
    }
  }
  std::vector<double> rows = assembled;
  reduce_and_forward_rows(rows.data(), c.n, c.w, threads, lanes.data(), kernel);
  expect_same_factor(literal, rows, name + ", forward along");
  for (size_t k = 0; k < group; ++k) {
    std::vector<float> x(static_cast<size_t>(c.n));
    for (size_t e = 0; e < x.size(); ++e) x[e] = static_cast<float>(lanes[e * kCaseGroup + k]);
    expect_same_vector(forward[k], x, name + ", forward along, case " + std::to_string(k + 1));
  }
}

std::vector<int32_t> every_thread_count() {
  std::vector<int32_t> t;
  for (int32_t k = 1; k <= 16; ++k) t.push_back(k);
  return t;
}

// Reduction on every instruction set of this processor and every thread
// count against the literal loop, term by term; then the substitutions of
// `cases` load cases side by side against the literal ones, case by case.
// Returns the number of finite terms of the factor.
size_t check_identity(const BandCase& c, int32_t cases = 3,
                      const std::vector<int32_t>& threads = every_thread_count()) {
  BandMatrix literal = random_band(c);
  const std::vector<double> assembled =
      literal.terms().empty() ? std::vector<double>()
                              : std::vector<double>(literal.terms().begin(), literal.terms().end());
  reference_reduce_band(literal);
  std::vector<std::vector<float>> loads, forward, backward;
  for (int32_t k = 0; k < cases; ++k) {
    loads.push_back(random_loads(c.n, c.seed + 1 + static_cast<unsigned>(k)));
    forward.push_back(loads.back());
    reference_forward_substitution(literal, forward.back());
    backward.push_back(forward.back());
    reference_backward_substitution(literal, backward.back());
  }

  size_t finite = 0;
  for (BandKernel kernel : supported_band_kernels()) {
    for (int32_t t : threads) {
      const std::string name =
          name_of(c) + " " + band_kernel_name(kernel) + " threads " + std::to_string(t);
      std::vector<double> rows = assembled;
      reduce_band_rows(rows.data(), c.n, c.w, t, kernel);
      finite = expect_same_factor(literal, rows, name);
      expect_same_forward_along(c, assembled, literal, loads, forward, t, kernel, name);
      // The substitutions read only the factor: once per instruction set.
      if (t != threads.front()) continue;

      std::vector<std::vector<float>> x = loads;
      std::vector<float*> lanes;
      for (std::vector<float>& v : x) lanes.push_back(v.data());
      forward_substitution_rows(rows.data(), c.n, c.w, lanes.data(), cases, kernel);
      for (int32_t k = 0; k < cases; ++k) {
        expect_same_vector(forward[static_cast<size_t>(k)], x[static_cast<size_t>(k)],
                           name + ", forward, case " + std::to_string(k + 1));
      }
      backward_substitution_rows(rows.data(), c.n, c.w, lanes.data(), cases, kernel);
      for (int32_t k = 0; k < cases; ++k) {
        expect_same_vector(backward[static_cast<size_t>(k)], x[static_cast<size_t>(k)],
                           name + ", backward, case " + std::to_string(k + 1));
      }
      x = loads;
      solve_rows(rows.data(), c.n, c.w, lanes.data(), cases, kernel);
      for (int32_t k = 0; k < cases; ++k) {
        expect_same_vector(backward[static_cast<size_t>(k)], x[static_cast<size_t>(k)],
                           name + ", both, case " + std::to_string(k + 1));
      }
    }
  }
  return finite;
}

TEST(BandSolver, SameBitsAsTheLiteralLoopsOnOrdinaryBands) {
  // Widths around the vector and chunk lengths (tails of every length), a
  // band as wide as the system, one wider than it (restraints took
  // equations away), odd and even equation counts, a single equation and
  // an empty system.
  const BandCase cases[] = {
      {0, 3, Mix::kStiff, 1},
      {1, 1, Mix::kStiff, 2},
      {1, 6, Mix::kStiff, 3},
      {2, 2, Mix::kStiff, 4},
      {7, 3, Mix::kStiff, 5},
      {9, 4, Mix::kStiff, 6},
      {23, 5, Mix::kStiff, 7},
      {40, 8, Mix::kStiff, 8},
      {40, 40, Mix::kStiff, 9},
      {30, 45, Mix::kStiff, 10},
      {97, 9, Mix::kStiff, 11},
      {300, 33, Mix::kStiff, 12},
      {1000, 63, Mix::kStiff, 13},
      {201, 31, Mix::kStiff, 14},
      {170, 65, Mix::kStiff, 15},
      {64, 2, Mix::kStiff, 16},
      {129, 97, Mix::kStiff, 17},
      // Tiles of rows: counts of every remainder by the tile (the last
      // tile short), widths narrower than a tile, a width just past a
      // tile's, the tile's stagger past a group of vectors.
      {13, 2, Mix::kStiff, 18},
      {14, 3, Mix::kStiff, 19},
      {15, 4, Mix::kStiff, 20},
      {17, 5, Mix::kStiff, 41},
      {3, 3, Mix::kStiff, 42},
      {5, 5, Mix::kStiff, 43},
      {6, 9, Mix::kStiff, 44},
      {99, 26, Mix::kStiff, 45},
      {102, 21, Mix::kStiff, 46},
      {125, 50, Mix::kStiff, 47},
  };
  for (const BandCase& c : cases) {
    const size_t finite = check_identity(c);
    // The comparison is between ordinary numbers, not between NaNs.
    EXPECT_EQ(finite, terms_in_band(c.n, c.w)) << name_of(c);
  }
}

TEST(BandSolver, SameBitsWithZerosNegativeZerosSubnormalsAndExtremeRanges) {
  const BandCase cases[] = {
      {31, 7, Mix::kSpecial, 21},      {200, 17, Mix::kSpecial, 22},
      {64, 64, Mix::kSpecial, 23},     {150, 21, Mix::kScaled, 24},
      {90, 90, Mix::kScaled, 25},      {500, 30, Mix::kScaled, 26},
      {60, 11, Mix::kHostile, 27},     {120, 37, Mix::kHostile, 28},
      {45, 45, Mix::kHostile, 29},     {333, 26, Mix::kHostile, 30},
      {180, 41, Mix::kRangeEdges, 31}, {257, 70, Mix::kRangeEdges, 32},
      {90, 13, Mix::kSignedZeros, 33}, {140, 40, Mix::kSignedZeros, 34},
  };
  for (const BandCase& c : cases) check_identity(c);
}

TEST(BandSolver, SubstitutesAnyNumberOfCasesSideBySide) {
  // Fewer cases than a group, a full group, and more than one group.
  for (int32_t cases : {1, 2, 7, 8, 9, 17}) {
    SCOPED_TRACE(cases);
    check_identity({150, 19, Mix::kSpecial, 40}, cases, {1});
  }
}

TEST(BandSolver, ReducesAndSolvesWithTheFirstGroupTakenAlong) {
  // No case (the reduction alone), some, and a whole group; the rest of
  // the substitution after it.
  const BandCase c{203, 29, Mix::kStiff, 50};
  for (size_t cases : {size_t{0}, size_t{3}, static_cast<size_t>(kCaseGroup)}) {
    BandMatrix literal = random_band(c);
    BandMatrix fast = literal;
    std::vector<std::vector<float>> expected, x;
    for (size_t k = 0; k < cases; ++k) {
      x.push_back(random_loads(c.n, c.seed + static_cast<unsigned>(k)));
      expected.push_back(x.back());
    }
    reference_reduce_band(literal);
    for (std::vector<float>& e : expected) {
      reference_forward_substitution(literal, e);
      reference_backward_substitution(literal, e);
    }
    reduce_band_and_forward(fast, 3, x);
    backward_substitution_cases(fast, x);
    expect_same_factor(literal, std::vector<double>(fast.terms().begin(), fast.terms().end()),
                       "cases " + std::to_string(cases));
    for (size_t k = 0; k < cases; ++k) {
      expect_same_vector(expected[k], x[k], "case " + std::to_string(k + 1));
    }
  }
}

TEST(BandSolver, SolvesAChainOfSpringsLikeTheLiteralLoop) {
  // Springs of stiffness 1 between equations, the first tied to the
  // ground: K x = f with f = 1 at the free end gives x(e) = e.
  const int32_t n = 50;
  BandMatrix band(n, 2);
  for (int32_t e = 1; e <= n; ++e) {
    band.at(e, e) = e == n ? 1.0 : 2.0;
    if (e < n) band.at(e, e + 1) = -1.0;
  }
  std::vector<std::vector<float>> x(1, std::vector<float>(static_cast<size_t>(n), 0.0f));
  x[0][static_cast<size_t>(n - 1)] = 1.0f;
  reduce_band(band, 4);
  solve_cases(band, x);
  for (int32_t e = 1; e <= n; ++e) {
    EXPECT_NEAR(x[0][static_cast<size_t>(e - 1)], static_cast<float>(e),
                1.0e-4f * static_cast<float>(e))
        << e;
  }
}

TEST(BandSolver, TakesTheWidestInstructionSetOfTheProcessor) {
  const std::vector<BandKernel> all = supported_band_kernels();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), BandKernel::kSse2);
  const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  const bool avx512 = __builtin_cpu_supports("avx512f");
  EXPECT_EQ(band_kernel(), avx512 ? BandKernel::kAvx512
                           : avx2 ? BandKernel::kAvx2
                                  : BandKernel::kSse2);
  EXPECT_EQ(all.size(), 1u + (avx2 ? 1u : 0u) + (avx512 ? 1u : 0u));
  EXPECT_EQ(std::string(band_kernel_name(BandKernel::kSse2)), "sse2");
  EXPECT_EQ(std::string(band_kernel_name(BandKernel::kAvx2)), "avx2");
  EXPECT_EQ(std::string(band_kernel_name(BandKernel::kAvx512)), "avx512");
}

}  // namespace
}  // namespace grelha
