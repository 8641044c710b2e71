// Program start on POSIX: nothing differs from the C library's defaults.
#include "platform/program_start.h"

namespace grelha::platform {

void prepare_program() {}

}  // namespace grelha::platform
