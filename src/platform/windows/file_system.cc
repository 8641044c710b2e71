// Files by name: DeleteFileA, which refuses directories; the characters of
// Win32 names; names compared as NTFS compares them, ordinally without
// letter case, after conversion from the ANSI code page the narrow calls
// use.
#include "platform/file_system.h"

#include <string_view>

#include "platform/windows/ansi_text.h"
#include "platform/windows/system_error.h"
#include "platform/windows/windows_api.h"

namespace grelha::platform {

bool remove_file(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool is_path_separator(char c) { return c == '/' || c == '\\'; }

bool can_stand_in_file_name(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x20 && std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos;
}

bool same_file_name(const std::string& a, const std::string& b) {
  const std::wstring wa = wide_text(a);
  const std::wstring wb = wide_text(b);
  return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(),
                              static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

std::string directory_write_problem(const std::string& dir) {
  const DWORD attributes = GetFileAttributesA(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return system_error_text(GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "not a directory";
  return {};
}

std::string narrow_name(const std::filesystem::path& path) { return narrow_text(path.native()); }

}  // namespace grelha::platform
