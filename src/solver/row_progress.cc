// Spin, then sleep: the waits of the threaded reduction.
#include "solver/row_progress.h"

namespace grelha {
namespace {

// About 60 microseconds of checks on the benchmark machine (a pause takes
// some 30 ns there): longer than a pair of rows of a large band takes on a
// free core, far shorter than a time slice of a loaded machine.
constexpr int kSpinChecks = 2000;

inline void pause_briefly() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

// The sleeper counts itself before it looks at the count for the last time,
// and the publisher stores the count before it looks at the sleepers; both
// in sequentially consistent order, so that one of them always sees the
// other: either the sleeper sees the new count and does not sleep, or the
// publisher sees the sleeper and wakes it (under the mutex, so that the
// sleeper is inside its wait or has not yet locked).
void RowProgress::publish(int32_t rows) {
  rows_.store(rows, std::memory_order_seq_cst);
  if (sleepers_.load(std::memory_order_seq_cst) > 0) {
    { std::lock_guard<std::mutex> lock(mutex_); }
    woken_.notify_all();
  }
}

int32_t RowProgress::spin_beyond(int32_t seen) const {
  for (int spin = 0; spin < kSpinChecks; ++spin) {
    const int32_t rows = rows_.load(std::memory_order_acquire);
    if (rows > seen) return rows;
    pause_briefly();
  }
  return seen;
}

int32_t RowProgress::sleep_beyond(int32_t seen) {
  std::unique_lock<std::mutex> lock(mutex_);
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  int32_t rows = rows_.load(std::memory_order_seq_cst);
  while (rows <= seen) {
    woken_.wait(lock);
    rows = rows_.load(std::memory_order_seq_cst);
  }
  sleepers_.fetch_sub(1, std::memory_order_seq_cst);
  return rows;
}

}  // namespace grelha
