// The elapsed time of a run, from the two clock readings.
#include "run/clock.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

TEST(ElapsedTime, SplitsHoursMinutesAndSeconds) {
  ClockTime start{10, 0, 0, 0};
  ClockTime end{10, 1, 15, 50};
  ElapsedTime e = elapsed_time(start, end);
  EXPECT_EQ(e.hours, 0);
  EXPECT_EQ(e.minutes, 1);
  EXPECT_FLOAT_EQ(e.seconds, 15.5f);
}

TEST(ElapsedTime, ARunAcrossMidnightAddsADay) {
  ElapsedTime e = elapsed_time(ClockTime{23, 59, 50, 0}, ClockTime{0, 0, 20, 0});
  EXPECT_EQ(e.hours, 0);
  EXPECT_EQ(e.minutes, 0);
  EXPECT_NEAR(e.seconds, 30.0f, 0.01f);
}

}  // namespace
}  // namespace grelha
