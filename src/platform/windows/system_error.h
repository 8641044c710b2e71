// The text of a Windows error code, in the words of the C library's
// strerror where the two systems share a meaning (a missing file is "No
// such file or directory" on both), so that the programs' messages are the
// same on Windows and on POSIX; in the system's own words otherwise.
#pragma once

#include <string>

#include "platform/windows/windows_api.h"

namespace grelha::platform {

std::string system_error_text(DWORD code);

}  // namespace grelha::platform
