// Memory queries: sysconf's page counts, madvise, and malloc_trim.
#include "platform/memory.h"

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace grelha::platform {

// Works in whole pages of the size sysconf reports: physical memory is page count times page size,
// 0 when either is unknown, and a block's pages are populated ahead of use.
uint64_t physical_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

namespace {

// madvise over the whole pages of the block, a megabyte at a time, so that
// the address space is held only briefly by each call.
void advise_in_chunks(void* block, size_t bytes, int advice) {
  const long page = sysconf(_SC_PAGE_SIZE);
  if (page <= 0) return;
  const uintptr_t mask = static_cast<uintptr_t>(page) - 1;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + mask) & ~mask;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~mask;
  constexpr uintptr_t kChunk = uintptr_t{1} << 20;
  for (uintptr_t at = begin; at < end; at += kChunk) {
    madvise(reinterpret_cast<void*>(at), std::min(kChunk, end - at), advice);
  }
}

}  // namespace

void release_free_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void release_pages(void* block, size_t bytes) { advise_in_chunks(block, bytes, MADV_DONTNEED); }

}  // namespace grelha::platform
