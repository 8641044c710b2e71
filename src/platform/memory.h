// What the system says about memory, and asks of it: the physical memory
// of the machine, the free memory of the heap and the pages of a large
// block given back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grelha::platform {

// Bytes of physical memory (0 when the system does not say).
uint64_t physical_memory_bytes();

// Gives the system back the heap's free pages (GNU C library: malloc_trim),
// after a phase that freed much in small blocks on several threads, so
// that the next phase's peak is its own; nothing where the heap returns
// them itself or has no such call.  Only a matter of memory.
void release_free_memory();

// Gives the whole pages of [block, block + bytes) back to the system ahead
// of the block's release (POSIX: madvise MADV_DONTNEED), a megabyte at a
// time: unmapping a large block whole holds the process's address space
// for milliseconds, and a thread started meanwhile (its stack) waits for
// it.  The block reads as zeros afterwards; it is to be freed next.
// Nothing on Windows.
void release_pages(void* block, size_t bytes);

}  // namespace grelha::platform
