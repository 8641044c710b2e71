#include "influence/unit_solutions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "influence/influence_test_models.h"

namespace grelha {
namespace {

using testing::beam_data;
using testing::solve_data;

// A column slid into a place another equation held is the column solved
// alone, bit for bit, and a column kept stays where it was.
TEST(UnitSolutions, SlidingKeepsSharedColumnsAndSolvesTheOthersAlike) {
  const auto s = solve_data(beam_data(12.0, 6, {1, 7}));
  const BandMatrix& band = *s->factor.reduced;
  const int32_t n = band.equation_count();
  ASSERT_GE(n, 8);
  UnitSolutions sliding;
  sliding.reserve(band, 4);
  EXPECT_EQ(sliding.slide(band, {1, 2, 3}, 2), 3u);
  const int32_t kept = sliding.column_of(2);
  EXPECT_EQ(sliding.slide(band, {2, 5, 8, 3}, 2), 2u);
  EXPECT_EQ(sliding.column_of(2), kept);
  EXPECT_EQ(sliding.column_of(1), -1);
  const UnitSolutions alone(band, {8, 5, 3, 2}, 1);
  for (int32_t e : {2, 3, 5, 8}) {
    ASSERT_GE(sliding.column_of(e), 0);
    EXPECT_EQ(std::memcmp(sliding.column(sliding.column_of(e)), alone.column(alone.column_of(e)),
                          sizeof(double) * static_cast<size_t>(n)),
              0)
        << e;
  }
}

}  // namespace
}  // namespace grelha
