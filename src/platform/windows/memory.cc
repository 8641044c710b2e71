// Memory queries: GlobalMemoryStatusEx.  Large pages on Windows need the
// "lock pages in memory" right, which a user's account does not have, so
// the hint does nothing.
#include "platform/memory.h"

#include "platform/windows/windows_api.h"

namespace grelha::platform {

uint64_t physical_memory_bytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (GlobalMemoryStatusEx(&status) == 0) return 0;
  return status.ullTotalPhys;
}

void advise_large_pages(void*, size_t) {}

}  // namespace grelha::platform
