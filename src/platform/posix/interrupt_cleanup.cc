// Interrupt cleanup on POSIX: sigaction for the five signals; the handler
// runs the cleanup, then restores the default action, raises the signal
// again and unblocks it, which ends the process as the signal would have.
// The cleanup function is reached through an atomic pointer: a handler has
// no other way to reach the program.
#include "platform/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace grelha::platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

std::atomic<InterruptCleanup> g_cleanup{nullptr};

sigset_t cleanup_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  return set;
}

extern "C" void clean_up_and_end(int signal_number) {
  if (InterruptCleanup cleanup = g_cleanup.load(); cleanup != nullptr) cleanup();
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

struct CleanupDeferred::State {
  sigset_t previous;
};

void install_interrupt_cleanup(InterruptCleanup cleanup) {
  g_cleanup.store(cleanup);
  struct sigaction action {};
  action.sa_handler = clean_up_and_end;
  action.sa_mask = cleanup_signals();  // a second signal waits for the cleanup
  action.sa_flags = 0;
  for (int s : kSignals) {
    struct sigaction previous {};
    if (::sigaction(s, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
}

void remove_file_in_cleanup(const char* path) { ::unlink(path); }

CleanupDeferred::CleanupDeferred() : state_(std::make_unique<State>()) {
  const sigset_t set = cleanup_signals();
  ::sigprocmask(SIG_BLOCK, &set, &state_->previous);
}

CleanupDeferred::~CleanupDeferred() { ::sigprocmask(SIG_SETMASK, &state_->previous, nullptr); }

}  // namespace grelha::platform
