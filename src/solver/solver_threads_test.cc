// The solver's thread count: the CPUs the process may use, and the
// GRELHA_THREADS setting that overrides it; the progress count the threads
// wait on.
#include "solver/solver_threads.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

#include <chrono>
#include <thread>

#include "solver/row_progress.h"

namespace grelha {
namespace {

TEST(SolverThreads, SettingIsAWholeNumberFromOneToTheLimit) {
  struct Case {
    const char* text;
    int32_t want;
  } const cases[] = {
      {"1", 1},  {"4", 4},    {"16", 16}, {"1024", 1024}, {"0007", 7},
      {"0", 0},  {"1025", 0}, {"", 0},    {"-2", 0},      {"+3", 0},
      {" 4", 0}, {"4 ", 0},   {"3x", 0},  {"2.5", 0},     {"99999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_thread_count(c.text), c.want) << c.text;
  EXPECT_EQ(parse_thread_count(nullptr), 0);
}

TEST(SolverThreads, DefaultIsTheProcessCpuSet) {
#ifdef _WIN32
  DWORD_PTR process = 0, system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
  int32_t count = 0;
  for (; process != 0; process &= process - 1) ++count;
  EXPECT_EQ(available_cpus(), count);
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  EXPECT_EQ(available_cpus(), CPU_COUNT(&set));
#endif
  const int32_t threads = solver_threads_now();
  EXPECT_GE(threads, 1);
  EXPECT_LE(threads, kMaxSolverThreads);
}

TEST(SolverThreads, OtherRunningTasksTakeTheirCpus) {
  EXPECT_EQ(runnable_tasks("0.52 0.58 0.59 3/291 12345\n"), 3);
  EXPECT_EQ(runnable_tasks("25.59 21.25 16.50 26/363 17330"), 26);
  EXPECT_EQ(runnable_tasks(""), 0);
  EXPECT_EQ(runnable_tasks("garbage"), 0);
  EXPECT_EQ(runnable_tasks(nullptr), 0);
  struct Case {
    int32_t cpus, online, runnable, want;
  } const cases[] = {
      {15, 15, 1, 15},  // only this task: every CPU
      {15, 15, 8, 8},   // seven others
      {15, 15, 30, 1},  // more others than CPUs: one thread
      {4, 15, 3, 4},    // a CPU set of 4 on a quiet machine
      {15, 15, 0, 15},  // not known
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idle_cpus(c.cpus, c.online, c.runnable), c.want)
        << c.cpus << " " << c.online << " " << c.runnable;
  }
}

TEST(RowProgress, WaitersSeeEveryPublication) {
  RowProgress progress;
  EXPECT_EQ(progress.final_rows(), 0);
  EXPECT_EQ(progress.spin_beyond(0), 0);  // nothing comes: the spin gives up
  // A sleeper is woken by a publication made well after it fell asleep.
  std::thread publisher([&progress] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    progress.publish(3);
  });
  EXPECT_EQ(progress.sleep_beyond(0), 3);
  publisher.join();
  EXPECT_EQ(progress.spin_beyond(2), 3);
  EXPECT_EQ(progress.sleep_beyond(2), 3);  // already there: no sleep
}

}  // namespace
}  // namespace grelha
