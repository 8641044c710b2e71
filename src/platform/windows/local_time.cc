// The time of day: GetLocalTime.
#include "platform/local_time.h"

#include "platform/windows/windows_api.h"

namespace grelha::platform {

// Each function has the system fill a zeroed structure; the clock's milliseconds are multiplied by
// 1000, so 250 becomes 250000.
LocalTime local_time_now() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds * 1000};
}

std::tm utc_time(std::time_t t) {
  std::tm utc{};
  gmtime_s(&utc, &t);
  return utc;
}

}  // namespace grelha::platform
