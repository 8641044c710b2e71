// The time of day from the system clock, in local time, to the
// microsecond the system gives (Windows: to the millisecond).
#pragma once

namespace grelha::platform {

struct LocalTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
};

LocalTime local_time_now();

}  // namespace grelha::platform
