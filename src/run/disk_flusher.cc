// One thread, started at the first flush asked for, takes the flushes in
// the order they were asked.
#include "run/disk_flusher.h"

#include <system_error>

#include "platform/file_replacement.h"
#include "run/signal_cleanup.h"

namespace grelha {

DiskFlusher::~DiskFlusher() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DiskFlusher::flush_soon(const std::string& path, std::atomic<uint64_t>* done,
                             uint64_t generation) {
  std::unique_lock<std::mutex> hold(mutex_);
  if (refused_ || stopping_) return;
  if (!thread_.joinable()) {
    try {
      // Started with the signals held back: it inherits them so.
      const SignalsHeld held;
      thread_ = std::thread(&DiskFlusher::work, this);
    } catch (const std::system_error&) {
      refused_ = true;  // the commit flushes every output itself
      return;
    }
  }
  jobs_.push_back({path, done, generation});
  hold.unlock();
  changed_.notify_all();
}

void DiskFlusher::wait() {
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait(hold, [this] { return jobs_.empty() && !busy_; });
}

void DiskFlusher::drop() {
  std::unique_lock<std::mutex> hold(mutex_);
  jobs_.clear();
  changed_.wait(hold, [this] { return !busy_; });
}

void DiskFlusher::work() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    changed_.wait(hold, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    const Job job = jobs_.front();
    jobs_.pop_front();
    busy_ = true;
    hold.unlock();
    std::string reason;
    const bool flushed = platform::flush_to_disk(job.path, reason);
    if (flushed && job.done != nullptr) job.done->store(job.generation);
    hold.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace grelha
