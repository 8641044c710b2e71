// SHA-256 of the outputs of a run while they are written, on a few threads
// of their own, so that the threads that write them (the main thread with
// the listing, the results' tasks with the side files and tables) do not
// wait for the hash.  Each output's bytes are handed over in order and
// hashed in that order, by one thread at a time; the outputs are hashed
// side by side.  The bytes are copied and handed over in blocks of a
// quarter of a megabyte.  Where no thread can be had, they are hashed as
// they are handed over: the same digests.  The threads hold the cleanup
// signals back for their whole life (run/signal_cleanup.h).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "run/sha256.h"

namespace grelha {

class HashingPool {
 public:
  // The hash of one output.  Used by one writer at a time.
  class Stream {
   public:
    explicit Stream(HashingPool& pool) : pool_(pool) {}
    ~Stream();  // waits for the block under way
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // The next bytes of the output.
    void update(const void* data, size_t size);
    // Starts the output's bytes anew.
    void restart();
    // The digest of the bytes so far, once all are hashed.
    std::string hex_digest();

   private:
    friend class HashingPool;
    HashingPool& pool_;
    std::string staged_;              // the writer's, not yet handed over
    std::deque<std::string> blocks_;  // handed over, under the pool's mutex
    bool scheduled_ = false;          // queued or being hashed, under the mutex
    Sha256 hash_;                     // a pool thread's while scheduled
  };

  explicit HashingPool(size_t threads);
  ~HashingPool();
  HashingPool(const HashingPool&) = delete;
  HashingPool& operator=(const HashingPool&) = delete;

 private:
  // Hands the stream's staged bytes over (or hashes them where no thread
  // can be had).
  void hand_over(Stream& s);
  // Waits until the stream's blocks are hashed; under `hold`.
  void drain(Stream& s, std::unique_lock<std::mutex>& hold);
  void start_threads();
  void work();

  size_t wanted_;
  bool started_ = false;
  std::mutex mutex_;
  std::condition_variable ready_;    // a stream to hash, or stopping
  std::condition_variable drained_;  // a stream's blocks hashed
  std::deque<Stream*> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace grelha
