// Held interrupts: a console control handler that takes Ctrl+C, Ctrl+Break
// and the closing of the console (returning TRUE, so that the process is
// not ended), notes the interrupt and sets an event.  The handler runs in
// a thread of its own that the system starts, with no other way to reach
// the program than process-wide state: an atomic flag and the event.  The
// destructor ends the process with Ctrl+C's status when one came.  (A
// closed console ends the process anyway once the handler returns, after
// at most five seconds.)
#include "platform/interrupts.h"

#include <atomic>
#include <cstdio>
#include <iostream>

#include "platform/windows/interrupt_state.h"

namespace grelha::platform {
namespace {

std::atomic<bool> g_interrupted{false};
std::atomic<HANDLE> g_event{nullptr};

BOOL WINAPI take_console_event(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) return FALSE;
  g_interrupted.store(true);
  if (HANDLE e = g_event.load(); e != nullptr) SetEvent(e);
  return TRUE;
}

}  // namespace

HeldInterrupts::HeldInterrupts() : state_(std::make_unique<State>()) {
  state_->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  g_event.store(state_->event);
  SetConsoleCtrlHandler(take_console_event, TRUE);
}

HeldInterrupts::~HeldInterrupts() {
  SetConsoleCtrlHandler(take_console_event, FALSE);
  g_event.store(nullptr);
  if (state_->event != nullptr) CloseHandle(state_->event);
  if (g_interrupted.load()) {
    std::cout.flush();
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  }
}

bool HeldInterrupts::pending() const { return g_interrupted.load(); }

bool HeldInterrupts::wait(long seconds) {
  if (pending()) return true;
  if (state_->event == nullptr) {
    Sleep(static_cast<DWORD>(seconds) * 1000);
  } else {
    WaitForSingleObject(state_->event, static_cast<DWORD>(seconds) * 1000);
  }
  return pending();
}

}  // namespace grelha::platform
