// Interrupt cleanup on Windows: a console control handler, which the
// system runs in a thread of its own.  A critical section, which the
// deferring objects hold, makes the handler wait for them (it is
// re-entrant, so that such objects nest in one thread); the handler then
// runs the cleanup and ends the process.  The cleanup function and the
// critical section are process-wide: the handler has no other way to
// reach the program.
#include "platform/interrupt_cleanup.h"

#include <atomic>

#include "platform/windows/windows_api.h"

namespace grelha::platform {
namespace {

std::atomic<InterruptCleanup> g_cleanup{nullptr};

struct Deferral {
  Deferral() { InitializeCriticalSection(&section); }
  CRITICAL_SECTION section;
};

CRITICAL_SECTION& deferral() {
  static Deferral d;
  return d.section;
}

BOOL WINAPI clean_up_and_end(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) return FALSE;
  EnterCriticalSection(&deferral());
  if (InterruptCleanup cleanup = g_cleanup.load(); cleanup != nullptr) cleanup();
  // At once, as a signal's default action ends a POSIX process: no exit
  // handlers run while the program's own thread may be anywhere.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  return TRUE;
}

}  // namespace

struct CleanupDeferred::State {};

void install_interrupt_cleanup(InterruptCleanup cleanup) {
  g_cleanup.store(cleanup);
  deferral();
  SetConsoleCtrlHandler(clean_up_and_end, TRUE);
}

void remove_file_in_cleanup(const char* path) { DeleteFileA(path); }

CleanupDeferred::CleanupDeferred() : state_(std::make_unique<State>()) {
  EnterCriticalSection(&deferral());
}

CleanupDeferred::~CleanupDeferred() { LeaveCriticalSection(&deferral()); }

}  // namespace grelha::platform
