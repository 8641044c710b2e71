// What every executable does first.
#include "kit/program_start.h"

#include "platform/program_start.h"
#include "platform/standard_descriptors.h"
#include "run/signal_cleanup.h"

namespace grelha {

bool start_program() {
  // Before any file is opened: a closed descriptor 0, 1 or 2 would be
  // given to the first work file or temporary.
  if (!platform::open_closed_standard_descriptors()) return false;
  platform::prepare_program();
  install_signal_cleanup();
  return true;
}

}  // namespace grelha
