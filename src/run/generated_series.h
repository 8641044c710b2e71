// The generated series of the G commands (NOGL, BARG, RESG, ROTG, CNOG,
// CBRG, ACEG, TPTG): one record applied to a run of node or bar numbers
// given by a first number, a last number and an increment.
#pragma once

#include <cstdint>

namespace grelha {

// An increment of 0 is taken as 1 and a last number of 0 as the first.
// count = |(last - first) / increment| + 1, the division truncated toward
// zero; member k (from 1) is first + (k - 1) increment.  So a last number
// the steps miss is left out, and an increment pointing away from the last
// number still gives count members (the commands reject what falls
// outside their tables).
struct Series {
  Series(int32_t first_in, int32_t last, int32_t increment_in);
  int32_t member(int32_t k) const { return first + (k - 1) * increment; }

  int32_t first;
  int32_t increment;
  int32_t count;
};

}  // namespace grelha
