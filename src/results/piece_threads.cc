// A small pool for the results phase: one mutex guards the batch (pieces
// are long, a few thousand lines each, so taking one is cheap beside it).
#include "results/piece_threads.h"

#include <algorithm>
#include <system_error>

namespace grelha {

PieceThreads::PieceThreads(int32_t threads) {
  for (int32_t t = 1; t < threads; ++t) {
    try {
      helpers_.emplace_back(&PieceThreads::help, this);
    } catch (const std::system_error&) {
      break;  // the caller and the helpers started do the same work
    }
  }
}

PieceThreads::~PieceThreads() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  batch_started_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void PieceThreads::take_tasks(std::unique_lock<std::mutex>& lock) {
  while (tasks_ != nullptr && next_ < tasks_->size()) {
    const size_t k = next_++;
    ++running_;
    const std::function<void()>& task = (*tasks_)[k];
    lock.unlock();
    std::exception_ptr error;
    try {
      task();
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error) errors_[k] = error;
    if (ordered_ != nullptr) {
      worked_[k] = 1;
      run_due_steps(lock, k);
    }
    --running_;
  }
  if (running_ == 0) batch_ended_.notify_all();
}

void PieceThreads::run_due_steps(std::unique_lock<std::mutex>& lock, size_t k) {
  Stream& s = streams_[(*ordered_)[k].stream];
  if (s.running) return;  // its thread finds this task's step due in turn
  s.running = true;
  while (s.next < s.tasks.size() && worked_[s.tasks[s.next]] != 0) {
    const size_t due = s.tasks[s.next++];
    if (errors_[due]) s.failed = true;
    if (s.failed) continue;
    lock.unlock();
    std::exception_ptr error;
    try {
      (*ordered_)[due].then();
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error) {
      errors_[due] = error;
      s.failed = true;
    }
  }
  s.running = false;
}

void PieceThreads::help() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    batch_started_.wait(
        lock, [this] { return stopping_ || (tasks_ != nullptr && next_ < tasks_->size()); });
    if (stopping_) return;
    take_tasks(lock);
  }
}

// Hands `tasks` to the pool, takes tasks itself until none is left, waits
// for the pool's last ones and rethrows the first failure (in task order).
void PieceThreads::run_batch(std::unique_lock<std::mutex>& lock,
                             const std::vector<std::function<void()>>& tasks) {
  tasks_ = &tasks;
  next_ = 0;
  errors_.assign(tasks.size(), nullptr);
  batch_started_.notify_all();
  take_tasks(lock);
  batch_ended_.wait(lock, [this] { return running_ == 0 && next_ >= tasks_->size(); });
  tasks_ = nullptr;
  for (const std::exception_ptr& e : errors_) {
    if (e) std::rethrow_exception(e);
  }
}

void PieceThreads::run(const std::vector<std::function<void()>>& tasks) {
  std::unique_lock<std::mutex> lock(mutex_);
  run_batch(lock, tasks);
}

void PieceThreads::run_ordered(const std::vector<OrderedTask>& tasks) {
  std::unique_lock<std::mutex> lock(mutex_);
  ordered_ = &tasks;
  ordered_work_.clear();
  streams_.clear();
  for (size_t k = 0; k < tasks.size(); ++k) {
    ordered_work_.push_back(tasks[k].work);
    if (streams_.size() <= tasks[k].stream) streams_.resize(tasks[k].stream + 1);
    streams_[tasks[k].stream].tasks.push_back(k);
  }
  worked_.assign(tasks.size(), 0);
  // The last steps are run by whichever thread finds them due; the batch
  // ends when every one has run.
  try {
    run_batch(lock, ordered_work_);
  } catch (...) {
    ordered_ = nullptr;
    throw;
  }
  ordered_ = nullptr;
}

void run_tasks(PieceThreads* threads, const std::vector<std::function<void()>>& tasks) {
  if (threads != nullptr) {
    threads->run(tasks);
  } else {
    for (const std::function<void()>& task : tasks) task();
  }
}

std::vector<PieceRange> piece_ranges(int32_t count, int32_t pieces) {
  std::vector<PieceRange> ranges;
  pieces = std::max(1, std::min(pieces, count));
  for (int32_t p = 0; p < pieces; ++p) {
    const int64_t first = static_cast<int64_t>(count) * p / pieces;
    const int64_t end = static_cast<int64_t>(count) * (p + 1) / pieces;
    ranges.push_back({static_cast<int32_t>(first), static_cast<int32_t>(end)});
  }
  return ranges;
}

}  // namespace grelha
