// The time of day from the system clock, in local time, to the
// microsecond the system gives (Windows: to the millisecond); and a time
// as the UTC calendar gives it.
#pragma once

#include <ctime>

namespace grelha::platform {

struct LocalTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
};

LocalTime local_time_now();

// gmtime_r; Windows: gmtime_s.
std::tm utc_time(std::time_t t);

}  // namespace grelha::platform
