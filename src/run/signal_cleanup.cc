// The cleanup list and the signal handler that empties it.
//
// The list is a chain of blocks of slots.  A slot is free, listed (its
// path is one the handler removes) or taken by the handler.  The program
// writes a path into a free slot and only then marks it listed; taking it
// off marks it free again, for the next registration.  The handler claims
// a listed slot by compare-and-swap before it reads the path, so a slot it
// reads is never rewritten, and a free one it never reads at all.  Blocks
// are added when every slot is listed (a run with many load cases stages
// many side files at once) and never freed, so the chain only grows to the
// most files a run has listed at one time.
#include "run/signal_cleanup.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>

#include "platform/file_system.h"

namespace grelha {
namespace {

constexpr int kFree = 0;
constexpr int kListed = 1;
constexpr int kTakenByHandler = 2;  // for good: the process is ending
constexpr size_t kSlotsPerBlock = 32;

struct CleanupSlot {
  std::atomic<int> state{kFree};
  std::atomic<uint64_t> order{0};  // of the registration; the oldest is removed last
  // Written by the program only while the slot is free (the handler never
  // reads a free slot), under g_registration.
  char* path = nullptr;
  size_t capacity = 0;
};

struct CleanupBlock {
  std::array<CleanupSlot, kSlotsPerBlock> slots;
  std::atomic<CleanupBlock*> next{nullptr};
};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<uint64_t>::is_always_lock_free &&
                  std::atomic<CleanupBlock*>::is_always_lock_free,
              "the signal handler reads the list through lock-free atomics only");

// The one piece of process-wide mutable state (see the header).  The
// program's own threads register one at a time under g_registration; the
// handler takes no lock.
CleanupBlock g_first_block;
std::mutex g_registration;
uint64_t g_registrations = 0;  // under g_registration

template <typename Visit>
void for_each_slot(Visit visit) {
  for (CleanupBlock* b = &g_first_block; b != nullptr; b = b->next.load()) {
    for (CleanupSlot& s : b->slots) visit(s);
  }
}

std::string absolute_path(const std::string& path) {
  std::error_code ec;
  const std::string absolute = platform::narrow_name(std::filesystem::absolute(path, ec));
  return ec ? path : absolute;
}

// In the handler: async-signal-safe calls only.
void remove_if_listed(CleanupSlot& s) {
  int listed = kListed;
  if (s.state.compare_exchange_strong(listed, kTakenByHandler)) {
    platform::remove_file_in_cleanup(s.path);
  }
}

void remove_listed_files() {
  CleanupSlot* oldest = nullptr;
  uint64_t oldest_order = std::numeric_limits<uint64_t>::max();
  for_each_slot([&](CleanupSlot& s) {
    if (s.state.load() == kListed && s.order.load() < oldest_order) {
      oldest = &s;
      oldest_order = s.order.load();
    }
  });
  for_each_slot([&](CleanupSlot& s) {
    if (&s != oldest) remove_if_listed(s);
  });
  if (oldest != nullptr) remove_if_listed(*oldest);
}

// A free slot, a new block's first one when every slot is listed.
CleanupSlot& free_slot() {
  CleanupBlock* last = &g_first_block;
  for (CleanupBlock* b = last; b != nullptr; b = b->next.load()) {
    for (CleanupSlot& s : b->slots) {
      if (s.state.load() == kFree) return s;
    }
    last = b;
  }
  auto* block = new CleanupBlock;
  last->next.store(block);  // published whole: its slots are all free
  return block->slots[0];
}

void write_path(CleanupSlot& s, const std::string& path) {
  if (s.capacity < path.size() + 1) {
    const size_t capacity = std::max<size_t>(path.size() + 1, 2 * s.capacity);
    delete[] s.path;
    s.path = new char[capacity];
    s.capacity = capacity;
  }
  std::memcpy(s.path, path.c_str(), path.size() + 1);
}

}  // namespace

void install_signal_cleanup() { platform::install_interrupt_cleanup(remove_listed_files); }

void add_cleanup_path(const std::string& path) {
  const std::string absolute = absolute_path(path);
  const std::lock_guard<std::mutex> hold(g_registration);
  bool listed = false;
  for_each_slot([&](CleanupSlot& s) {
    if (s.state.load() == kListed && absolute == s.path) listed = true;
  });
  if (listed) return;
  CleanupSlot& s = free_slot();
  write_path(s, absolute);
  s.order.store(++g_registrations);
  s.state.store(kListed);  // the path is whole before the handler may see it
}

void remove_cleanup_path(const std::string& path) {
  const std::string absolute = absolute_path(path);
  const std::lock_guard<std::mutex> hold(g_registration);
  for_each_slot([&](CleanupSlot& s) {
    int listed = kListed;
    // A slot the handler took stays taken.
    if (s.state.load() == kListed && absolute == s.path)
      s.state.compare_exchange_strong(listed, kFree);
  });
}

CleanupListUse cleanup_list_use() {
  const std::lock_guard<std::mutex> hold(g_registration);
  CleanupListUse use;
  for_each_slot([&](CleanupSlot& s) {
    ++use.slots;
    if (s.state.load() == kListed) ++use.listed;
  });
  return use;
}

}  // namespace grelha
