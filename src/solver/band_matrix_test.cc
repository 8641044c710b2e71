// Band storage: the position of a term, the size in 64-bit arithmetic and
// the memory check made before anything is allocated.
#include "solver/band_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "run/fatal_error.h"

namespace grelha {
namespace {

TEST(BandMatrix, StoresEachRowOfTheBandSideBySide) {
  BandMatrix band(5, 3);
  ASSERT_EQ(band.terms().size(), 15u);
  for (double t : band.terms()) EXPECT_EQ(t, 0.0);
  // U(r, c) at (r - 1) x 3 + (c - r), counted from 0.
  band.at(1, 1) = 11;
  band.at(4, 4) = 44;
  band.at(2, 3) = 23;
  band.at(3, 5) = 35;
  band.at(5, 5) = 55;
  EXPECT_EQ(band.terms()[0], 11);
  EXPECT_EQ(band.terms()[9], 44);   // 3 x 3 + 0
  EXPECT_EQ(band.terms()[4], 23);   // 3 x 1 + 1
  EXPECT_EQ(band.terms()[8], 35);   // 3 x 2 + 2
  EXPECT_EQ(band.terms()[12], 55);  // 3 x 4 + 0, its row has no other term
  EXPECT_EQ(band.data() + 3, &band.at(2, 2));
  EXPECT_EQ(band_diagonal(band), (std::vector<double>{11, 0, 0, 44, 55}));
}

TEST(BandMatrix, LargeBandsArriveZeroWhateverTheirLengthInPages) {
  // Past the size whose pages are written on two threads as it is taken:
  // a whole number of pages, half a page more, one term more; every term
  // zero, the last one as writable as the first.
  for (int32_t equations : {2048, 2049, 2050}) {
    SCOPED_TRACE(std::to_string(equations) + " equations");
    BandMatrix band(equations, 257);
    size_t nonzero = 0;
    for (double t : band.terms()) nonzero += t == 0.0 && !std::signbit(t) ? 0 : 1;
    EXPECT_EQ(nonzero, 0u);
    double* terms = band.data();
    terms[band.terms().size() - 1] = 1.5;
    terms[0] = 2.5;
    EXPECT_EQ(band.terms().back() + band.terms().front(), 4.0);
  }
}

TEST(BandMatrix, CountsItsTermsIn64Bits) {
  // Both factors fit in 4 bytes, their product does not.
  EXPECT_EQ(band_term_count(70000, 40000), 2800000000ull);
  EXPECT_EQ(band_term_count(2147483647, 2147483647), 4611686014132420609ull);
  EXPECT_EQ(band_term_count(0, 3), 0u);
}

TEST(BandMatrix, TooLargeForTheMachineIsFatalAndNamesTheSize) {
  ASSERT_GT(physical_memory_bytes(), 0u);
  try {
    BandMatrix band(2000000000, 2000000000);
    FAIL() << "allocated " << band.terms().size();
  } catch (const FatalError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("memory"), std::string::npos) << what;
    EXPECT_NE(what.find("2000000000 x 2000000000 = 4000000000000000000 8-byte terms"),
              std::string::npos)
        << what;
  }
  // Past 2^31 terms: a 32-bit product would have wrapped to a small size.
  const uint64_t terms = band_term_count(100000, 300000);
  ASSERT_GT(terms * sizeof(double), physical_memory_bytes());
  EXPECT_THROW(BandMatrix(100000, 300000), FatalError);
}

TEST(BandMatrix, EmptySystemHasNoTerms) {
  BandMatrix band(0, 3);
  EXPECT_TRUE(band.terms().empty());
  EXPECT_TRUE(band_diagonal(band).empty());
}

}  // namespace
}  // namespace grelha
