// The time of day: every field within its range, and the hour and minute
// those of the C library's local time.
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace grelha::platform {
namespace {

TEST(LocalTime, FieldsInRangeAndTheCLibrarysHour) {
  const std::time_t before = std::time(nullptr);
  const LocalTime now = local_time_now();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(now.hour, 0);
  EXPECT_LT(now.hour, 24);
  EXPECT_GE(now.minute, 0);
  EXPECT_LT(now.minute, 60);
  EXPECT_GE(now.second, 0);
  EXPECT_LT(now.second, 61);
  EXPECT_GE(now.microsecond, 0);
  EXPECT_LT(now.microsecond, 1000000);
  if (before == after) {  // not across a second, hence not across an hour
    const std::tm* local = std::localtime(&before);
    EXPECT_EQ(now.hour, local->tm_hour);
    EXPECT_EQ(now.minute, local->tm_min);
    EXPECT_EQ(now.second, local->tm_sec);
  }
}

}  // namespace
}  // namespace grelha::platform
