// The threads that format the pieces of the results' reports: started once
// for the phase and given one batch of pieces at a time.  Each piece is a
// task with its own output; the batch returns when all are done, so what
// they wrote is then written out in order, the same bytes on any count.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace grelha {

class PieceThreads {
 public:
  // Up to `threads` threads with the caller's: threads - 1 helpers are
  // started, fewer when the system refuses some (none: the caller alone).
  explicit PieceThreads(int32_t threads);
  ~PieceThreads();
  PieceThreads(const PieceThreads&) = delete;
  PieceThreads& operator=(const PieceThreads&) = delete;

  // The threads that run a batch, the caller's included.
  int32_t count() const { return static_cast<int32_t>(helpers_.size()) + 1; }

  // Runs every task, on the helpers and on the caller, and returns once
  // all have ended.  When some threw, the exception of the first of them
  // in the batch's order is rethrown (after all have ended).
  void run(const std::vector<std::function<void()>>& tasks);

 private:
  void help();
  // Takes and runs tasks of the batch until none is left; under `lock`.
  void take_tasks(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable batch_started_;
  std::condition_variable batch_ended_;
  const std::vector<std::function<void()>>* tasks_ = nullptr;
  std::vector<std::exception_ptr> errors_;
  size_t next_ = 0;
  size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> helpers_;
};

// The ranges [first, end) of `count` items shared out among `pieces`
// pieces (at least one item each, fewer pieces for fewer items).
struct PieceRange {
  int32_t first = 0;
  int32_t end = 0;
};
std::vector<PieceRange> piece_ranges(int32_t count, int32_t pieces);

}  // namespace grelha
