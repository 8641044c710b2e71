// The corrected quotient against the division on numbers of every
// exponent inside the range check, on the signed zeros, and the range check
// at its ends.
#include "solver/pivot_quotient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "solver/band_kernels.h"
#include "solver/band_solver.h"

namespace grelha {
namespace {

// Equal and of the same sign: the same bits for numbers that are not NaNs.
bool identical(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

double from_bits(uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

PivotStep step_of(double pivot) {
  const double row[] = {pivot};
  return pivot_step(row, 1);
}

// A random double of random significand and sign, its exponent between
// low and high.
double random_double(std::mt19937_64& rng, int low, int high) {
  const uint64_t significand = rng() & ((uint64_t{1} << 52) - 1);
  const uint64_t span = static_cast<uint64_t>(high - low + 1);
  const uint64_t exponent = static_cast<uint64_t>(1023 + low + static_cast<int>(rng() % span));
  const uint64_t sign = (rng() & 1) << 63;
  return from_bits(sign | (exponent << 52) | significand);
}

TEST(PivotQuotient, EqualsTheDivisionThroughoutTheRange) {
  std::mt19937_64 rng(2024);
  // Pivots whose reciprocal rounds up and down, significands of all ones
  // and of a single one, and random ones; numerators (products of two
  // terms in range) of every exponent the range check lets through.
  std::vector<double> pivots = {1.0,           3.0,     0x1.fffffffffffffp0,   0x1.0000000000001p0,
                                0x1p-250,      0x1p250, 0x1.fffffffffffffp249, 7.0e-76,
                                3.0 * 0x1p-250};
  for (int k = 0; k < 400; ++k) pivots.push_back(std::fabs(random_double(rng, -250, 249)));
  size_t rounded_down = 0;
  for (double p : pivots) {
    const PivotStep s = step_of(p);
    ASSERT_FALSE(s.divide) << p;
    EXPECT_LE(s.rd, 1.0 / p);
    EXPECT_GE(s.rl, 0.0);
    if (s.rd != s.rh) ++rounded_down;
    for (int k = 0; k < 2500; ++k) {
      const double x = random_double(rng, -500, 500);
      ASSERT_TRUE(identical(corrected_quotient(x, s), x / p)) << x << " / " << p;
    }
    for (double x : {0x1p-500, -0x1p-500, 0x1.fffffffffffffp500, p, -p, 1.0, 3.0 * p}) {
      ASSERT_TRUE(identical(corrected_quotient(x, s), x / p)) << x << " / " << p;
    }
  }
  EXPECT_GT(rounded_down, 0u);  // both ways of finding rd were taken
}

TEST(PivotQuotient, ShortFormEqualsTheDivisionWhereThePivotHasIt) {
  std::mt19937_64 rng(77);
  size_t short_pivots = 0;
  const size_t pivots = 2000;
  for (size_t k = 0; k < pivots; ++k) {
    const double p = std::fabs(random_double(rng, -250, 249));
    const PivotStep s = step_of(p);
    ASSERT_FALSE(s.divide) << p;
    EXPECT_EQ(s.short_form, std::fabs(std::fma(-p, s.rh, 1.0)) <= 0x1p-54) << p;
    if (!s.short_form) continue;
    ++short_pivots;
    for (int t = 0; t < 500; ++t) {
      const double x = random_double(rng, -500, 500);
      ASSERT_TRUE(identical(short_quotient(x, s), x / p)) << x << " / " << p;
    }
    for (double x : {0.0, -0.0, 0x1p-500, -0x1p-500, 0x1.fffffffffffffp500, p, -p, 3.0 * p}) {
      ASSERT_TRUE(identical(short_quotient(x, s), x / p)) << x << " / " << p;
    }
  }
  // About seven pivots in ten have the short form: both forms are met.
  EXPECT_GT(short_pivots, pivots / 2);
  EXPECT_LT(short_pivots, pivots * 9 / 10);
}

TEST(PivotQuotient, ZerosKeepTheSignOfTheDivision) {
  for (double p : {1.0, 3.0, 0x1.fffffffffffffp0, 1.0e-70, 5.0e70}) {
    const PivotStep s = step_of(p);
    EXPECT_TRUE(identical(corrected_quotient(0.0, s), 0.0 / p)) << p;
    EXPECT_TRUE(identical(corrected_quotient(-0.0, s), -0.0 / p)) << p;
  }
}

TEST(PivotQuotient, RowsOutsideTheRangeKeepTheDivision) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double high = 0x1p250;
  const double low = 0x1p-250;
  struct Case {
    const char* name;
    double row[3];
    bool divide;
  } const cases[] = {
      {"ordinary", {4.0, -1.0, 0.5}, false},
      {"zeros of both signs", {4.0, 0.0, -0.0}, false},
      {"terms at the range ends", {high, -low, high}, false},
      {"pivot at the low end", {low, 1.0, 1.0}, false},
      {"term just above", {4.0, std::nextafter(high, inf), 1.0}, true},
      {"term just below", {4.0, 1.0, -std::nextafter(low, 0.0)}, true},
      {"subnormal term", {4.0, std::numeric_limits<double>::denorm_min(), 1.0}, true},
      {"zero pivot", {0.0, 1.0, 1.0}, true},
      {"negative pivot", {-4.0, 1.0, 1.0}, true},
      {"pivot too large", {std::nextafter(high, inf), 1.0, 1.0}, true},
      {"infinite term", {4.0, inf, 1.0}, true},
      {"NaN pivot", {nan, 1.0, 1.0}, true},
      {"NaN term", {4.0, 1.0, nan}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pivot_step(c.row, 3).divide, c.divide) << c.name;
  }
  // Only the terms of the row count.
  const double row[] = {4.0, 1.0, inf};
  EXPECT_FALSE(pivot_step(row, 2).divide);
}

TEST(PivotQuotient, EveryKernelChecksTheRangeAsTheLoopDoes) {
  // Rows of every length to 40 (whole vectors and tails of every set),
  // one term out of range at every place, or none.
  const double inf = std::numeric_limits<double>::infinity();
  const double outside[] = {inf,
                            -inf,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::nextafter(0x1p250, inf),
                            -std::nextafter(0x1p-250, 0.0),
                            std::numeric_limits<double>::denorm_min()};
  const double inside[] = {0.0, -0.0, 0x1p250, -0x1p-250, 3.5, -1.0e-70};
  for (BandKernel kernel : supported_band_kernels()) {
    const BandKernelEntry& entry = band_kernel_entry(kernel);
    for (int32_t count = 1; count <= 40; ++count) {
      std::vector<double> row(static_cast<size_t>(count) + 8, inf);  // past the row: not read
      for (int32_t d = 0; d < count; ++d) row[static_cast<size_t>(d)] = inside[d % 6];
      EXPECT_TRUE(entry.in_quotient_range(row.data(), count)) << entry.name << " " << count;
      for (int32_t at = 0; at < count; ++at) {
        const double kept = row[static_cast<size_t>(at)];
        row[static_cast<size_t>(at)] = outside[at % 6];
        EXPECT_EQ(entry.in_quotient_range(row.data(), count),
                  terms_in_quotient_range(row.data(), count));
        EXPECT_FALSE(entry.in_quotient_range(row.data(), count))
            << entry.name << " " << count << " at " << at;
        row[static_cast<size_t>(at)] = kept;
      }
    }
  }
}

}  // namespace
}  // namespace grelha
