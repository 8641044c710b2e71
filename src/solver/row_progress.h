// The count of rows of the reduction that are final, published by the
// thread that finishes them and awaited by the threads whose rows need
// them: a brief spin, then a sleep, so that a waiting thread never holds a
// core that a working one could use.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace grelha {

class RowProgress {
 public:
  // The rows 1 to the value are final, with everything written before
  // their publication (acquire).
  int32_t final_rows() const { return rows_.load(std::memory_order_acquire); }

  // Rows 1 to `rows` are final (release); wakes the sleepers.
  void publish(int32_t rows);

  // The count once more than `seen` rows are final, or `seen` when that
  // did not happen within a brief spin (some tens of microseconds).
  int32_t spin_beyond(int32_t seen) const;

  // Returns once more than `seen` rows are final: the new count.  Sleeps.
  int32_t sleep_beyond(int32_t seen);

 private:
  std::atomic<int32_t> rows_{0};
  std::atomic<int32_t> sleepers_{0};
  std::mutex mutex_;
  std::condition_variable woken_;
};

}  // namespace grelha
