// The last thing a program does when it is interrupted: a cleanup that
// removes its files, then the end of the process as the interrupt would
// have ended it.  POSIX: a handler for SIGINT, SIGTERM, SIGHUP, SIGPIPE and
// SIGXFSZ (except those ignored when the program started: `nohup` keeps
// SIGHUP ignored, a shell ignoring SIGPIPE gets EPIPE write failures
// instead), which runs with all five blocked and may make only
// async-signal-safe calls, and ends the process by the signal.  Windows: a
// console control handler for Ctrl+C, Ctrl+Break and the closing of the
// console, which the system runs in a thread of its own, and which ends
// the process with Ctrl+C's status (STATUS_CONTROL_C_EXIT).
#pragma once

#include <memory>

namespace grelha::platform {

// Runs in the handler: removes the files with remove_file_in_cleanup.
using InterruptCleanup = void (*)();

// Installs the handler; the cleanup is the one the last call gave.
void install_interrupt_cleanup(InterruptCleanup cleanup);

// Removes a file; safe in the handler (unlink; DeleteFileA).
void remove_file_in_cleanup(const char* path);

// Interrupts held back for the life of the object, so that the steps
// between its start and end happen together (the renames that replace a
// run's outputs); one that comes meanwhile runs the cleanup when the last
// object goes.  POSIX: the five signals blocked; Windows: the handler
// waits for the object.
class CleanupDeferred {
 public:
  CleanupDeferred();
  ~CleanupDeferred();
  CleanupDeferred(const CleanupDeferred&) = delete;
  CleanupDeferred& operator=(const CleanupDeferred&) = delete;

  struct State;  // the system's own

 private:
  std::unique_ptr<State> state_;
};

}  // namespace grelha::platform
