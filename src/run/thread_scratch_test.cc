// Each thread's scratch objects: one per call site and thread, kept from
// call to call, deleted when a pool's thread releases them, made anew at
// the next use.
#include "run/thread_scratch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace grelha {
namespace {

std::atomic<int> alive{0};

struct Counted {
  Counted() { ++alive; }
  ~Counted() { --alive; }
  int calls = 0;
};

struct SiteA;
struct SiteB;

TEST(ThreadScratch, OnePerSiteAndThreadKeptUntilReleased) {
  const int before = alive;
  std::vector<std::thread> pool;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    pool.emplace_back([&] {
      Counted& a = thread_scratch<Counted, SiteA>();
      Counted& b = thread_scratch<Counted, SiteB>();
      if (&a == &b) ++wrong;
      for (int k = 0; k < 10; ++k) ++thread_scratch<Counted, SiteA>().calls;
      if (a.calls != 10 || b.calls != 0) ++wrong;
      release_thread_scratch();
      // Made anew after a release, not the one deleted.
      if (thread_scratch<Counted, SiteA>().calls != 0) ++wrong;
      release_thread_scratch();
    });
  }
  for (std::thread& t : pool) t.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(alive, before);  // every thread's objects deleted
}

}  // namespace
}  // namespace grelha
