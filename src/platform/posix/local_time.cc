// The time of day: gettimeofday and localtime_r.
#include "platform/local_time.h"

#include <sys/time.h>

#include <ctime>

namespace grelha::platform {

// Reads the clock once, so that seconds and microseconds belong to one instant; both functions
// pass their own result structure to the reentrant conversion calls.
LocalTime local_time_now() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec)};
}

std::tm utc_time(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  return utc;
}

}  // namespace grelha::platform
