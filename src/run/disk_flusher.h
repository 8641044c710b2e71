// Files flushed to the disk by a thread of their own while the run goes on
// writing others, so that the commit of a run's outputs finds most of them
// on the disk already.  A flush asked for is a help only: the commit
// flushes itself every output whose writes the thread did not cover (a
// flush that failed, one still to come, a file written again since), and
// a failure is told there.  Where no thread can be had, nothing is done
// here.  The thread holds the cleanup signals back for its whole life, so
// that a signal always finds the thread that holds them back for the
// renames (run/signal_cleanup.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace grelha {

class DiskFlusher {
 public:
  DiskFlusher() = default;
  ~DiskFlusher();  // waits for the flush under way, drops the others
  DiskFlusher(const DiskFlusher&) = delete;
  DiskFlusher& operator=(const DiskFlusher&) = delete;

  // Flushes the file at `path` soon.  When it succeeds and `done` is not
  // null, `generation` is stored in *done (the writes it covers); `done`
  // must outlive the flusher or the next wait().
  void flush_soon(const std::string& path, std::atomic<uint64_t>* done, uint64_t generation);
  // Waits until every flush asked for has ended.
  void wait();
  // Drops the flushes not begun and waits for the one under way (the
  // files are about to go).
  void drop();

 private:
  struct Job {
    std::string path;
    std::atomic<uint64_t>* done;
    uint64_t generation;
  };
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  bool refused_ = false;  // no thread could be started
  std::thread thread_;
};

}  // namespace grelha
