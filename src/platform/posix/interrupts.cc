// Held interrupts: SIGINT, SIGTERM and SIGHUP blocked (with SIGCHLD, so
// that a wait for a child wakes on either), looked for with sigpending and
// taken with sigtimedwait; the destructor unblocks them and raises a taken
// one again.  SIGPIPE and SIGXFSZ are held too: a write to a closed pipe
// or past the file size limit then fails with EPIPE or EFBIG, the program
// removes its files, and the signal, delivered when the mask goes, ends it
// as it would have.
#include "platform/interrupts.h"

#include <ctime>

#include "platform/posix/interrupt_state.h"

namespace grelha::platform {

HeldInterrupts::HeldInterrupts() : state_(std::make_unique<State>()) {
  State& s = *state_;
  sigemptyset(&s.interrupting);
  sigaddset(&s.interrupting, SIGINT);
  sigaddset(&s.interrupting, SIGTERM);
  sigaddset(&s.interrupting, SIGHUP);
  s.held = s.interrupting;
  sigaddset(&s.held, SIGCHLD);
  sigaddset(&s.held, SIGPIPE);
  sigaddset(&s.held, SIGXFSZ);
  sigprocmask(SIG_BLOCK, &s.held, &s.previous);
}

HeldInterrupts::~HeldInterrupts() {
  sigprocmask(SIG_SETMASK, &state_->previous, nullptr);
  if (state_->taken != 0) raise(state_->taken);
}

bool HeldInterrupts::pending() const {
  if (state_->taken != 0) return true;
  sigset_t waiting;
  sigpending(&waiting);
  return sigismember(&waiting, SIGINT) == 1 || sigismember(&waiting, SIGTERM) == 1 ||
         sigismember(&waiting, SIGHUP) == 1;
}

bool HeldInterrupts::wait(long seconds) {
  State& s = *state_;
  if (pending()) {
    if (s.taken == 0) s.taken = sigwaitinfo(&s.interrupting, nullptr);
    return true;
  }
  const timespec limit{seconds, 0};
  const int signal = sigtimedwait(&s.held, nullptr, &limit);
  if (signal > 0 && sigismember(&s.interrupting, signal) == 1) {
    s.taken = signal;
    return true;
  }
  return false;
}

}  // namespace grelha::platform
