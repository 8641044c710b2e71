// The solver's thread count from the process's CPU set and the environment.
#include "solver/solver_threads.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/processors.h"

namespace grelha {

// A usable environment setting wins outright; otherwise the CPU count, cached at first call, is
// cut by a load reading taken afresh, so two calls may give different thread counts. Zero from
// either parser means "no answer", never a count.
int32_t available_cpus() {
  static const int32_t cpus = platform::usable_processors();
  return cpus;
}

int32_t parse_thread_count(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  int32_t value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 0;
    value = value * 10 + (*c - '0');
    // Tested after each digit, so the next multiplication cannot overflow: 99999999999 is refused
    // at 9999.
    if (value > kMaxSolverThreads) return 0;
  }
  return value;
}

int32_t runnable_tasks(const char* loadavg) {
  double one = 0.0, five = 0.0, fifteen = 0.0;
  int running = 0, total = 0;
  if (loadavg == nullptr ||
      std::sscanf(loadavg, "%lf %lf %lf %d/%d", &one, &five, &fifteen, &running, &total) != 5) {
    return 0;
  }
  return running > 0 ? running : 0;
}

int32_t idle_cpus(int32_t cpus, int32_t online, int32_t runnable) {
  if (runnable <= 0 || online <= 0) return cpus;  // not known: all of them
  const int32_t others = runnable - 1;
  const int32_t idle = online - others;
  // With 4 CPUs allowed, 15 online and 3 runnable, 13 are idle and the result is capped at 4; 30
  // runnable give -14, raised to 1.
  return idle < 1 ? 1 : (idle < cpus ? idle : cpus);
}

int32_t solver_threads_now() {
  const int32_t asked = parse_thread_count(std::getenv("GRELHA_THREADS"));
  // A malformed setting also lands here as 0 and is ignored without a message.
  if (asked > 0) return asked;
  const std::string load = platform::load_average_line();
  return idle_cpus(available_cpus(), platform::online_processors(), runnable_tasks(load.c_str()));
}

}  // namespace grelha
