// The cleanup list and the signal handler that empties it.
#include "run/signal_cleanup.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file_system.h"

namespace grelha {
namespace {

struct CleanupEntry {
  const char* path;          // absolute, never changed or freed
  std::atomic<bool> active;  // false once taken off the list
  CleanupEntry* next;
};

static_assert(std::atomic<bool>::is_always_lock_free &&
                  std::atomic<CleanupEntry*>::is_always_lock_free,
              "the signal handler reads the list through lock-free atomics only");

// Newest entry first, the first one ever made at the end.  Entries are
// never freed (a handler in another thread may be reading one) and stay
// reachable from here; one is made again active only for the same path.
std::atomic<CleanupEntry*> g_cleanup_list{nullptr};

std::string absolute_path(const std::string& path) {
  std::error_code ec;
  const std::string absolute = platform::narrow_name(std::filesystem::absolute(path, ec));
  return ec ? path : absolute;
}

// In the handler: async-signal-safe calls only.
void remove_listed_files() {
  for (CleanupEntry* e = g_cleanup_list.load(); e != nullptr; e = e->next) {
    if (e->active.load()) platform::remove_file_in_cleanup(e->path);
  }
}

}  // namespace

void install_signal_cleanup() { platform::install_interrupt_cleanup(remove_listed_files); }

void add_cleanup_path(const std::string& path) {
  const std::string absolute = absolute_path(path);
  for (CleanupEntry* e = g_cleanup_list.load(); e != nullptr; e = e->next) {
    if (absolute == e->path) {
      e->active.store(true);
      return;
    }
  }
  char* copy = new char[absolute.size() + 1];
  std::memcpy(copy, absolute.c_str(), absolute.size() + 1);
  auto* entry = new CleanupEntry{copy, {true}, g_cleanup_list.load()};
  while (!g_cleanup_list.compare_exchange_weak(entry->next, entry)) {
  }
}

void remove_cleanup_path(const std::string& path) {
  const std::string absolute = absolute_path(path);
  for (CleanupEntry* e = g_cleanup_list.load(); e != nullptr; e = e->next) {
    if (absolute == e->path) e->active.store(false);
  }
}

}  // namespace grelha
