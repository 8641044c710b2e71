// The lock file on Windows: CreateFileA sharing everything, on the name
// itself (FILE_FLAG_OPEN_REPARSE_POINT; a file being deleted by its owner
// refuses new opens for a moment, so a refused open is tried again a few
// times), GetFileInformationByHandle for a reparse point or other names,
// LockFileEx on a byte at 2^62, and the handle's volume and file index
// against the path's.
#include "platform/file_lock.h"

#include "platform/file_identity.h"
#include "platform/streams.h"
#include "platform/windows/system_error.h"
#include "platform/windows/windows_api.h"

namespace grelha::platform {
namespace {

// Keeps one handle on the lock file from a successful open to close, and every other operation
// works through that handle, so open must have succeeded first. Opening checks what was reached,
// try_take then locks one byte far from the text, and text and write_text use the start of the
// file. Since a name can come to reach another file while the handle stays on the old one,
// reached_by compares the two.
OVERLAPPED at(DWORD high, DWORD low) {
  OVERLAPPED o{};
  o.Offset = low;
  o.OffsetHigh = high;
  return o;
}

// The high half of the offset: 2^30 times 2^32 is 2^62. Windows byte locks also stop reads through
// other handles, so a lock over the text would hide it from those waiting; a range past the end of
// the file may be locked.
constexpr DWORD kLockByteHigh = 0x40000000;  // the byte at 2^62

}  // namespace

struct LockFile::State {
  HANDLE handle = INVALID_HANDLE_VALUE;
};

LockFile::LockFile() : state_(std::make_unique<State>()) {}

LockFile::~LockFile() { close(); }

bool LockFile::open(const std::string& path, std::string& reason) {
  close();
  for (int attempt = 0; attempt < 20; ++attempt) {
    state_->handle =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (state_->handle != INVALID_HANDLE_VALUE) {
      BY_HANDLE_FILE_INFORMATION info{};
      // Asked of the handle, not the name, so the file checked is the one that will be locked.
      if (!GetFileInformationByHandle(state_->handle, &info)) {
        reason = system_error_text(GetLastError());
      } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        reason = kLinkNotFollowed;
      } else if (GetFileType(state_->handle) != FILE_TYPE_DISK) {
        reason = "not a regular file";
      } else if (info.nNumberOfLinks > 1) {
        reason = kOtherNames;
      } else {
        return true;
      }
      close();
      return false;
    }
    const DWORD error = GetLastError();
    reason = system_error_text(error);
    // Only a refused access is retried. A lasting refusal ends after 20 tries, about 200 ms, with
    // its text still in reason.
    if (error != ERROR_ACCESS_DENIED) return false;
    Sleep(10);
  }
  return false;
}

LockFile::Take LockFile::try_take(std::string& reason) {
  OVERLAPPED where = at(kLockByteHigh, 0);
  if (LockFileEx(state_->handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &where)) {
    return Take::kTaken;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return Take::kHeldElsewhere;
  reason = system_error_text(error);
  return Take::kFailed;
}

std::string LockFile::text() const {
  // At most 31 bytes are read, and a failed read looks the same as an empty file.
  char text[32] = {};
  OVERLAPPED from = at(0, 0);
  DWORD n = 0;
  if (!ReadFile(state_->handle, text, sizeof text - 1, &n, &from)) return {};
  return std::string(text, n);
}

void LockFile::write_text(const std::string& text) {
  LARGE_INTEGER start{};
  // SetEndOfFile cuts at the file pointer, hence the move to 0 first. Without the cut, "678"
  // written over "12345" would read back as "67845".
  if (!SetFilePointerEx(state_->handle, start, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(state_->handle)) {
    return;
  }
  OVERLAPPED from = at(0, 0);
  DWORD n = 0;
  WriteFile(state_->handle, text.data(), static_cast<DWORD>(text.size()), &n, &from);
}

bool LockFile::reached_by(const std::string& path) const {
  BY_HANDLE_FILE_INFORMATION held{};
  if (!GetFileInformationByHandle(state_->handle, &held)) return false;
  const std::optional<FileIdentity> named = file_identity(path);
  return named && named->volume == held.dwVolumeSerialNumber &&
         named->index == ((static_cast<uint64_t>(held.nFileIndexHigh) << 32) | held.nFileIndexLow);
}

void LockFile::close() {
  // Closing the handle also gives up a lock held through it; the reset below makes a second close
  // harmless.
  if (state_->handle != INVALID_HANDLE_VALUE) CloseHandle(state_->handle);
  state_->handle = INVALID_HANDLE_VALUE;
}

}  // namespace grelha::platform
