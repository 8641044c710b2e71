// The solver's thread count from the process's CPU set and the environment.
#include "solver/solver_threads.h"

#include <sched.h>

#include <cstdlib>
#include <thread>

namespace grelha {
namespace {

int32_t count_cpus() {
#ifdef CPU_COUNT
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
#endif
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int32_t>(hardware) : 1;
}

}  // namespace

int32_t available_cpus() {
  static const int32_t cpus = count_cpus();
  return cpus;
}

int32_t parse_thread_count(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  int32_t value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 0;
    value = value * 10 + (*c - '0');
    if (value > kMaxSolverThreads) return 0;
  }
  return value;
}

int32_t default_solver_threads() {
  static const int32_t threads = [] {
    const int32_t asked = parse_thread_count(std::getenv("GRELHA_THREADS"));
    return asked > 0 ? asked : available_cpus();
  }();
  return threads;
}

}  // namespace grelha
