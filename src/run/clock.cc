// The clock of the run and the elapsed-time computation.
#include "run/clock.h"

#include "platform/local_time.h"

namespace grelha {

ClockTime read_clock() {
  const platform::LocalTime now = platform::local_time_now();
  ClockTime t;
  t.hours = static_cast<int16_t>(now.hour);
  t.minutes = static_cast<int16_t>(now.minute);
  t.seconds = static_cast<int16_t>(now.second);
  t.hundredths = static_cast<int16_t>(now.microsecond / 10000);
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
