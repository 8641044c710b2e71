// Standard descriptors on Windows: the C run-time holds numbers 0, 1 and 2
// whatever the process was given, so none is ever handed to a file.
#include "platform/standard_descriptors.h"

namespace grelha::platform {

bool open_closed_standard_descriptors() { return true; }

}  // namespace grelha::platform
