// The pool of the results phase: every task of a batch run once whatever
// the count (the caller alone included), batch after batch; the first
// failing task in the batch's order is the one reported; and the ranges
// of the pieces cover their items once, in order.
#include "results/piece_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace grelha {
namespace {

TEST(PieceThreads, EveryTaskRunsOnceOnAnyCount) {
  for (int32_t threads : {1, 2, 4, 15}) {
    PieceThreads pool(threads);
    EXPECT_GE(pool.count(), 1);
    EXPECT_LE(pool.count(), threads);
    for (int batch = 0; batch < 20; ++batch) {
      std::vector<std::atomic<int>> runs(50);
      std::vector<std::function<void()>> tasks;
      for (size_t k = 0; k < runs.size(); ++k) tasks.push_back([&runs, k] { ++runs[k]; });
      pool.run(tasks);
      for (size_t k = 0; k < runs.size(); ++k) ASSERT_EQ(runs[k].load(), 1) << k;
    }
    pool.run({});  // an empty batch returns at once
  }
}

TEST(PieceThreads, TheFirstFailingTaskInOrderIsReportedAfterAllHaveRun) {
  PieceThreads pool(4);
  std::atomic<int> done{0};
  std::vector<std::function<void()>> tasks;
  for (int k = 0; k < 12; ++k) {
    tasks.push_back([&done, k] {
      ++done;
      if (k == 3 || k == 9) throw std::runtime_error("task " + std::to_string(k));
    });
  }
  try {
    pool.run(tasks);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "task 3");
  }
  EXPECT_EQ(done.load(), 12);
  // The pool is whole afterwards.
  std::atomic<int> later{0};
  pool.run({[&later] { ++later; }, [&later] { ++later; }});
  EXPECT_EQ(later.load(), 2);
}

TEST(PieceThreads, RangesCoverTheItemsOnceInOrder) {
  struct Case {
    int32_t count, pieces, expected_pieces;
  } const cases[] = {{0, 4, 1}, {1, 4, 1}, {3, 4, 3}, {10, 4, 4}, {10007, 30, 30}, {5, 0, 1}};
  for (const Case& c : cases) {
    const std::vector<PieceRange> ranges = piece_ranges(c.count, c.pieces);
    ASSERT_EQ(static_cast<int32_t>(ranges.size()), c.expected_pieces) << c.count;
    int32_t next = 0;
    for (const PieceRange& r : ranges) {
      EXPECT_EQ(r.first, next);
      EXPECT_TRUE(r.end > r.first || c.count == 0);
      next = r.end;
    }
    EXPECT_EQ(next, c.count);
  }
}

}  // namespace
}  // namespace grelha
