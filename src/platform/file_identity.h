// Which file a path reaches, so that two spellings of one path, a link, or
// on Windows another letter case, count as the same file: the device and
// inode on POSIX, the volume serial number and file index on Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace grelha::platform {

struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity& o) const { return volume == o.volume && index == o.index; }
  bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

// The file or directory that `path` reaches (through links), or nothing
// when there is none or it cannot be looked at.
std::optional<FileIdentity> file_identity(const std::string& path);

}  // namespace grelha::platform
