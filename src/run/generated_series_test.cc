// The generated series against its rules: the defaults of a zero increment
// and a zero last number, the truncated count, and the members of series
// that miss their last number or run away from it.
#include "run/generated_series.h"

#include <gtest/gtest.h>

#include <vector>

namespace grelha {
namespace {

TEST(GeneratedSeries, MembersFollowTheSeriesRules) {
  struct Row {
    int32_t first, last, increment;
    std::vector<int32_t> members;
  };
  const Row rows[] = {
      {1, 10, 3, {1, 4, 7, 10}},
      {1, 9, 3, {1, 4, 7}},  // 9 is missed and left out
      {1, 10, 4, {1, 5, 9}},
      {5, 0, 0, {5}},        // last 0: the first alone
      {1, 3, 0, {1, 2, 3}},  // increment 0: 1
      {5, 1, -2, {5, 3, 1}},
      {10, 1, -3, {10, 7, 4, 1}},
      {5, 1, 2, {5, 7, 9}},  // away from the last: still 3 members
      {3, 8, -1, {3, 2, 1, 0, -1, -2}},
      {1, -4, 2, {1, 3, 5}},  // -5 / 2 truncates to -2, not -3
  };
  for (const Row& row : rows) {
    const Series series(row.first, row.last, row.increment);
    std::vector<int32_t> got;
    for (int32_t k = 1; k <= series.count; ++k) got.push_back(series.member(k));
    EXPECT_EQ(got, row.members) << row.first << " " << row.last << " " << row.increment;
  }
}

}  // namespace
}  // namespace grelha
