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
  // time() may read a coarser clock than the fine one local_time_now()
  // reads, a tick behind it: the fields are those of a second from just
  // before the first reading to just after the second.
  bool matched = false;
  for (std::time_t t = before - 1; t <= after + 1 && !matched; ++t) {
    const std::tm* local = std::localtime(&t);
    matched =
        now.hour == local->tm_hour && now.minute == local->tm_min && now.second == local->tm_sec;
  }
  EXPECT_TRUE(matched) << now.hour << ":" << now.minute << ":" << now.second;
}

}  // namespace
}  // namespace grelha::platform
