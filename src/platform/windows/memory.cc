// Memory queries: GlobalMemoryStatusEx.  Windows has no call that gives a
// block's pages ahead of their first write, so that is left to the faults.
#include "platform/memory.h"

#include "platform/windows/windows_api.h"

namespace grelha::platform {

uint64_t physical_memory_bytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (GlobalMemoryStatusEx(&status) == 0) return 0;
  return status.ullTotalPhys;
}

// The Windows heap gives large free blocks back by itself.
void release_free_memory() {}

void release_pages(void*, size_t) {}

}  // namespace grelha::platform
