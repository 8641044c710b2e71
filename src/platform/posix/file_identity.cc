// File identity: stat's device and inode.
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace grelha::platform {

std::optional<FileIdentity> file_identity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace grelha::platform
