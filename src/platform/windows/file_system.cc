// Files by name: DeleteFileA, which refuses directories; the characters of
// Win32 names; names compared as NTFS compares them, ordinally without
// letter case, after conversion from the ANSI code page the narrow calls
// use.
#include "platform/file_system.h"

#include <string_view>

#include "platform/windows/windows_api.h"

namespace grelha::platform {
namespace {

std::wstring wide(const std::string& s) {
  if (s.empty()) return {};
  const int size = static_cast<int>(s.size());
  const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), size, nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, s.data(), size, w.data(), n);
  return w;
}

}  // namespace

std::string narrow_name(const std::filesystem::path& path) {
  const std::wstring& w = path.native();
  if (w.empty()) return {};
  const int size = static_cast<int>(w.size());
  const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), size, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, w.data(), size, s.data(), n, nullptr, nullptr);
  return s;
}

bool remove_file(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool can_stand_in_file_name(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x20 && std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos;
}

bool same_file_name(const std::string& a, const std::string& b) {
  const std::wstring wa = wide(a);
  const std::wstring wb = wide(b);
  return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(),
                              static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace grelha::platform
