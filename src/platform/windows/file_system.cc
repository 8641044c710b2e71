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

// Answers questions about paths through the narrow Win32 calls and by inspecting characters; only
// name comparison and narrow_name go through the UTF-16 conversions. A path is classified by its
// attributes where it has them, otherwise by opening it and asking for the handle's type. Failures
// come back as text from the system's last error.
PathKind kind_of(const std::string& path) {
  PathKind k;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    k.kind =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kDirectory : PathKind::kRegular;
    return k;
  }
  // Saved before CreateFileA can overwrite it, so that the reason given is why the attributes
  // could not be read.
  const DWORD error = GetLastError();
  // A device name (NUL, CON, COM1) has no attributes, but opens.
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    k.reason = system_error_text(error);
    return k;
  }
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  k.kind = type == FILE_TYPE_DISK   ? PathKind::kRegular
           : type == FILE_TYPE_PIPE ? PathKind::kFifo
                                    : PathKind::kDevice;
  return k;
}

bool remove_file(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool is_path_separator(char c) { return c == '/' || c == '\\'; }

size_t path_root_length(const std::string& path) {
  const size_t n = path.size();
  const bool drive = n >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  // "C:\dir" gives 3, while "C:dir", relative to the drive's current directory, gives 2.
  if (drive) return n >= 3 && is_path_separator(path[2]) ? 3 : 2;
  if (n >= 2 && is_path_separator(path[0]) && is_path_separator(path[1])) {
    // \\server\share\: through the separator after the share's name.
    size_t k = 2;
    // For "\\srv\data\x", k goes from 2 to 6 past the server and to 11 past the share; a path that
    // ends early stops at its length.
    for (int part = 0; part < 2; ++part) {
      while (k < n && !is_path_separator(path[k])) ++k;
      if (k < n) ++k;
    }
    return k;
  }
  return n >= 1 && is_path_separator(path[0]) ? 1 : 0;
}

bool change_directory(const std::string& dir, std::string& reason) {
  // The current directory belongs to the whole process, so relative paths in every thread resolve
  // differently afterwards.
  if (SetCurrentDirectoryA(dir.c_str())) return true;
  reason = system_error_text(GetLastError());
  return false;
}

bool can_stand_in_file_name(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // The unsigned copy matters where char is signed: bytes from 0x80 up would be negative there and
  // be refused as control characters.
  return u >= 0x20 && std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos;
}

bool same_file_name(const std::string& a, const std::string& b) {
  const std::wstring wa = wide_text(a);
  const std::wstring wb = wide_text(b);
  // TRUE asks for letter case to be ignored; the ordinal comparison does not depend on the user's
  // locale.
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
