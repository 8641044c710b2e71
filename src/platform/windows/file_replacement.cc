// Replacement on Windows: GetFileAttributesA (which looks at a link
// itself), CreateFileA with CREATE_NEW, FlushFileBuffers, MoveFileExA
// (which replaces a link itself, never the file it leads to).  Permission
// bits do not exist: the read-only attribute is what forbids writing.
#include "platform/file_replacement.h"

#include <cerrno>
#include <cstring>

#include "platform/windows/system_error.h"
#include "platform/windows/windows_api.h"

namespace grelha::platform {

// Offers the separate steps of replacing a file, each a call on a path that keeps no handle or
// state afterwards. The caller therefore sets the order: new contents must be flushed before
// replace_file if the name is never to reach data not yet on disk. Refusals by the system come
// back as text in reason.
bool is_symbolic_link(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool may_write(const std::string& path, std::string& reason) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A missing file, or one whose attributes cannot be read, counts as writable. Only the attribute
  // is consulted, so a later open can still be refused.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    return true;
  }
  reason = std::strerror(EACCES);
  return false;
}

Creation create_new_file(const std::string& path, std::optional<unsigned>, std::string& reason) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A taken name has its own result and leaves reason untouched, so that it can be told from a
    // real failure.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return Creation::kTaken;
    reason = system_error_text(error);
    return Creation::kFailed;
  }
  CloseHandle(h);
  return Creation::kMade;
}

bool flush_to_disk(const std::string& path, std::string& reason) {
  // FlushFileBuffers needs a handle with write access, though nothing is written here.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h)) {
    reason = system_error_text(GetLastError());
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return false;
  }
  CloseHandle(h);
  return true;
}

bool replace_file(const std::string& from, const std::string& to, std::string& reason) {
  // Write-through makes the call return only once the move is on disk. Copying is not allowed for,
  // so a move to another volume fails.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  reason = system_error_text(GetLastError());
  return false;
}

bool link_file(const std::string&, const std::string&) { return false; }

void flush_directory(const std::string&) {}

}  // namespace grelha::platform
