// Work shared out over threads: f(k) for every k from 0 to count - 1, each
// k taken by the next free thread, on at most `threads` threads (the
// caller's among them).  The results may not depend on which thread runs
// which k: every k writes only its own.  A thread the system refuses is
// done without: the others (the caller at least) take its share.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace grelha {

template <typename F>
void parallel_for(size_t count, int32_t threads, F f) {
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t k = next++; k < count; k = next++) f(k);
  };
  const size_t n =
      std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), count));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < n; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace grelha
