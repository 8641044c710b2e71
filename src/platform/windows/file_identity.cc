// File identity: the volume serial number and the file index of an open
// handle.  The C library's stat gives every file the inode 0 there, so it
// cannot tell two files apart.  The handle asks for no access and shares
// everything, so that it works on a file another program holds open.
#include "platform/file_identity.h"

#include "platform/windows/windows_api.h"

namespace grelha::platform {

std::optional<FileIdentity> file_identity(const std::string& path) {
  // FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened as well.
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!ok) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace grelha::platform
