// The clock of the run and the elapsed-time computation.
#include "run/clock.h"

#include <sys/time.h>

#include <ctime>

namespace grelha {

ClockTime read_clock() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  ClockTime t;
  t.hours = static_cast<int16_t>(local.tm_hour);
  t.minutes = static_cast<int16_t>(local.tm_min);
  t.seconds = static_cast<int16_t>(local.tm_sec);
  t.hundredths = static_cast<int16_t>(now.tv_usec / 10000);
  return t;
}

namespace {
// Seconds of the day, each step rounded to a 4-byte real.
float day_seconds(const ClockTime& t) {
  float s = static_cast<float>(t.hours) * 3600.0f + static_cast<float>(t.minutes) * 60.0f +
            static_cast<float>(t.seconds) + static_cast<float>(t.hundredths) / 100.0f;
  return s;
}
}  // namespace

ElapsedTime elapsed_time(const ClockTime& start, const ClockTime& end) {
  const float t1 = day_seconds(start);
  const float t2 = day_seconds(end);
  float d = t2 - t1;
  if (d < 0.0f) d = d + 86400.0f;  // the run crossed midnight
  ElapsedTime e;
  e.hours = static_cast<int16_t>(d / 3600.0f);
  d = d - static_cast<float>(e.hours) * 3600.0f;
  e.minutes = static_cast<int16_t>(d / 60.0f);
  e.seconds = d - static_cast<float>(e.minutes) * 60.0f;
  return e;
}

}  // namespace grelha
