// The cleanup list and the signal handler that empties it.
#include "run/signal_cleanup.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>

namespace grelha {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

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
  const std::string absolute = std::filesystem::absolute(path, ec).string();
  return ec ? path : absolute;
}

sigset_t cleanup_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  return set;
}

extern "C" void remove_files_and_end(int signal_number) {
  for (CleanupEntry* e = g_cleanup_list.load(); e != nullptr; e = e->next) {
    if (e->active.load()) ::unlink(e->path);
  }
  // End as the signal would have: its default action, raised again and
  // delivered as soon as it is unblocked (it is blocked while the handler
  // runs).
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  ::raise(signal_number);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  ::_exit(128 + signal_number);  // not reached: the default action ends the process
}

}  // namespace

void install_signal_cleanup() {
  struct sigaction action {};
  action.sa_handler = remove_files_and_end;
  action.sa_mask = cleanup_signals();  // a second signal waits for the cleanup
  action.sa_flags = 0;
  for (int s : kSignals) {
    struct sigaction previous {};
    if (::sigaction(s, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
}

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

SignalsHeld::SignalsHeld() {
  const sigset_t set = cleanup_signals();
  ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace grelha
