// The interrupts of a program that the user or the system stops: SIGINT,
// SIGTERM and SIGHUP on POSIX; Ctrl+C, Ctrl+Break and the closing of the
// console window on Windows.  Held back for the life of the object, so
// that the program can remove its files first; when the object goes, one
// that came ends the process as it would have (POSIX: by the signal;
// Windows: with the status of Ctrl+C, STATUS_CONTROL_C_EXIT).  On POSIX
// SIGPIPE and SIGXFSZ are held as well: the write that would raise them
// fails instead, and the signal ends the process when the object goes.
#pragma once

#include <memory>

namespace grelha::platform {

class HeldInterrupts {
 public:
  HeldInterrupts();
  ~HeldInterrupts();
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

  // Whether an interrupt came.
  bool pending() const;
  // Waits up to `seconds` for an interrupt (on POSIX also for SIGCHLD, the
  // end of a child); true when an interrupt came.
  bool wait(long seconds);

  // The system's own side (signal masks; the console's event), which
  // child_process.h uses too.
  struct State;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

}  // namespace grelha::platform
