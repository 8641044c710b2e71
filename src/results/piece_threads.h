// The threads that format the pieces of the results' reports: started once
// for the phase and given one batch of pieces at a time.  Each piece is a
// task with its own output, written out in order: after the batch, or, in
// an ordered batch, by a step of each task that follows it in the order of
// its stream (a file), on whichever thread is free, while the later pieces
// are formatted; the same bytes on any count.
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

  // A task of an ordered batch: `work`, then its step `then` (none may be
  // empty), which runs once the work is done and after the step of every
  // earlier task of the same `stream` (a number from 0 up), never beside
  // one of them; steps of different streams run side by side.
  struct OrderedTask {
    std::function<void()> work;
    std::function<void()> then;
    size_t stream = 0;
  };
  // Runs every task and its step as above, and returns once all have
  // ended.  When some work or step threw, the steps of its stream after it
  // are left out, and the first exception in the batch's order is
  // rethrown (after all have ended).
  void run_ordered(const std::vector<OrderedTask>& tasks);

 private:
  void help();
  // Takes and runs tasks of the batch until none is left; under `lock`.
  void take_tasks(std::unique_lock<std::mutex>& lock);
  void run_batch(std::unique_lock<std::mutex>& lock,
                 const std::vector<std::function<void()>>& tasks);
  // The steps of the stream of task k that are due, run in order by the
  // first thread to find them due; under `lock`.
  void run_due_steps(std::unique_lock<std::mutex>& lock, size_t k);

  std::mutex mutex_;
  std::condition_variable batch_started_;
  std::condition_variable batch_ended_;
  const std::vector<std::function<void()>>* tasks_ = nullptr;
  std::vector<std::exception_ptr> errors_;
  // Of an ordered batch: its tasks (tasks_ then holds their work), each
  // one's work done, and of each stream the tasks in order, the next whose
  // step is due, whether a thread is running its steps.
  struct Stream {
    std::vector<size_t> tasks;
    size_t next = 0;
    bool running = false;
    bool failed = false;
  };
  const std::vector<OrderedTask>* ordered_ = nullptr;
  std::vector<std::function<void()>> ordered_work_;
  std::vector<char> worked_;
  std::vector<Stream> streams_;
  size_t next_ = 0;
  size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> helpers_;
};

// The tasks on the threads (PieceThreads::run), or one after another on
// the caller's when there are none (null).
void run_tasks(PieceThreads* threads, const std::vector<std::function<void()>>& tasks);

// The ranges [first, end) of `count` items shared out among `pieces`
// pieces (at least one item each, fewer pieces for fewer items).
struct PieceRange {
  int32_t first = 0;
  int32_t end = 0;
};
std::vector<PieceRange> piece_ranges(int32_t count, int32_t pieces);

}  // namespace grelha
