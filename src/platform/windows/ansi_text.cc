// ANSI code page and UTF-16: MultiByteToWideChar and WideCharToMultiByte.
#include "platform/windows/ansi_text.h"

#include "platform/windows/windows_api.h"

namespace grelha::platform {

// Both directions call the system twice, first without a buffer to learn the length, then to fill
// a string of that size. Empty text returns early because the calls reject a length of 0; explicit
// lengths keep a terminator out of the count.
std::wstring wide_text(const std::string& s) {
  if (s.empty()) return {};
  const int size = static_cast<int>(s.size());
  const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), size, nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, s.data(), size, w.data(), n);
  return w;
}

std::string narrow_text(const std::wstring& w) {
  if (w.empty()) return {};
  const int size = static_cast<int>(w.size());
  const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), size, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, w.data(), size, s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace grelha::platform
