// The slots of each thread's scratch objects.
#include "run/thread_scratch.h"

#include <cstddef>

#include "run/check.h"

namespace grelha {
namespace {

struct ScratchSlot {
  void* object;
  detail::ScratchDeleter deleter;
};
constexpr size_t kScratchSlots = 32;

// Plain data, trivially destroyed: the reason for this file.
thread_local ScratchSlot slots[kScratchSlots];
thread_local size_t used = 0;
// Counts the releases, so that a pointer kept from before one is made anew.
thread_local unsigned generation = 1;

}  // namespace

namespace detail {

void adopt_scratch(void* object, ScratchDeleter deleter) {
  GRELHA_CHECK(used < kScratchSlots, "more thread scratch objects than slots");
  slots[used++] = {object, deleter};
}

unsigned scratch_generation() { return generation; }

}  // namespace detail

void release_thread_scratch() {
  while (used > 0) {
    --used;
    slots[used].deleter(slots[used].object);
  }
  ++generation;
}

}  // namespace grelha
