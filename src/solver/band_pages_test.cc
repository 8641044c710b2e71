// The band's memory prepared on a thread: the band of the asked size with
// every term zero, another size allocated in place, the failure of a band
// too large for the machine reported where the band is taken, and the
// release beside the caller's work.
#include "solver/band_pages.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "run/fatal_error.h"

namespace grelha {
namespace {

bool all_zero(const BandMatrix& band) {
  for (double t : band.terms()) {
    if (t != 0.0) return false;
  }
  return true;
}

TEST(BandPages, GivesThePreparedBandOfTheAskedSize) {
  BandPages pages;
  pages.prepare(2000, 93);  // large enough for the pages call
  BandMatrix band = pages.take(2000, 93);
  EXPECT_EQ(band.equation_count(), 2000);
  EXPECT_EQ(band.band_width(), 93);
  EXPECT_TRUE(all_zero(band));
  band.at(1, 1) = 4.0;
  pages.release(std::move(band));
  // Taken once: a second take of the same size is a new band.
  BandMatrix again = pages.take(2000, 93);
  EXPECT_TRUE(all_zero(again));
}

TEST(BandPages, AllocatesInPlaceWhatWasNotPrepared) {
  BandPages pages;
  BandMatrix unprepared = pages.take(10, 3);
  EXPECT_EQ(unprepared.equation_count(), 10);
  pages.prepare(40, 7);
  BandMatrix other = pages.take(41, 7);
  EXPECT_EQ(other.equation_count(), 41);
  EXPECT_TRUE(all_zero(other));
}

TEST(BandPages, ReportsABandTooLargeWhereItIsTaken) {
  BandPages pages;
  const int32_t huge = INT32_MAX;  // 2^62 bytes: more than any machine has
  EXPECT_NO_THROW(pages.prepare(huge, huge));
  EXPECT_THROW(pages.take(huge, huge), FatalError);
}

}  // namespace
}  // namespace grelha
