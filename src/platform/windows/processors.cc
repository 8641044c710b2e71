// Processors: GetProcessAffinityMask (the processors of the process's
// group), GetActiveProcessorCount; Windows keeps no load average.
#include "platform/processors.h"

#include <bitset>
#include <thread>

#include "platform/windows/windows_api.h"

namespace grelha::platform {

int32_t usable_processors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return static_cast<int32_t>(std::bitset<64>(static_cast<unsigned long long>(process)).count());
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int32_t>(hardware) : 1;
}

int32_t online_processors() {
  return static_cast<int32_t>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
}

std::string load_average_line() { return {}; }

}  // namespace grelha::platform
