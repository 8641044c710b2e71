// What the system says about memory: the physical memory of the machine,
// and a hint that a large block be backed by large pages.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grelha::platform {

// Bytes of physical memory (0 when the system does not say).
uint64_t physical_memory_bytes();

// Asks for large pages behind [block, block + bytes) where the system
// gives them to any program (Linux's transparent huge pages); nothing
// elsewhere.  Only a hint: the memory works the same either way.
void advise_large_pages(void* block, size_t bytes);

}  // namespace grelha::platform
