// The count of a generated series.
#include "run/generated_series.h"

#include <cstdlib>

namespace grelha {

Series::Series(int32_t first_in, int32_t last, int32_t increment_in)
    : first(first_in), increment(increment_in == 0 ? 1 : increment_in), count(0) {
  if (last == 0) last = first;
  // The fields are 5 columns wide, so neither the difference nor any member
  // comes near the 32-bit limits.
  count = std::abs((last - first) / increment) + 1;
}

}  // namespace grelha
