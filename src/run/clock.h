// The time of day as the run reads it twice, and the elapsed time printed
// at the end, computed in 4-byte reals in the program's own order.
#pragma once

#include <cstdint>

namespace grelha {

struct ClockTime {
  int16_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

struct ElapsedTime {
  int32_t hours = 0;
  int32_t minutes = 0;
  float seconds = 0.0f;
};

ClockTime read_clock();
// A run that crosses midnight has 24 hours added.
ElapsedTime elapsed_time(const ClockTime& start, const ClockTime& end);

}  // namespace grelha
