// Text between the program's narrow strings, which on Windows are in the
// ANSI code page (the one the C library's fopen and the "A" calls use),
// and the UTF-16 of the system's "W" calls.
#pragma once

#include <string>

namespace grelha::platform {

std::wstring wide_text(const std::string& s);
std::string narrow_text(const std::wstring& w);

}  // namespace grelha::platform
