// The Windows side of held interrupts: the event that the console's
// handler sets, for a wait to wake on.
#pragma once

#include "platform/interrupts.h"
#include "platform/windows/windows_api.h"

namespace grelha::platform {

struct HeldInterrupts::State {
  HANDLE event = nullptr;
};

}  // namespace grelha::platform
