// Processors: sched_getaffinity, sysconf and /proc/loadavg.
#include "platform/processors.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace grelha::platform {

// Takes the affinity set's count first, then the hardware's, then 1, so the result is never below
// 1; the other two functions report an unavailable figure as 0 or empty text.
int32_t usable_processors() {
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

int32_t online_processors() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int32_t>(online) : 0;
}

std::string load_average_line() {
  char text[128] = {};
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    // A failed read may leave the buffer undefined, so it is emptied; a successful one keeps the
    // line feed.
    if (std::fgets(text, sizeof text, f) == nullptr) text[0] = '\0';
    std::fclose(f);
  }
  return text;
}

}  // namespace grelha::platform
