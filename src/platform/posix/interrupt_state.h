// The POSIX side of held interrupts: the signals held and the mask before
// them, which a child process starts with.
#pragma once

#include <signal.h>

#include "platform/interrupts.h"

namespace grelha::platform {

struct HeldInterrupts::State {
  sigset_t interrupting;
  sigset_t held;  // interrupting and SIGCHLD
  sigset_t previous;
  int taken = 0;  // an interrupting signal taken by wait()
};

}  // namespace grelha::platform
