// Which file a path reaches (platform/file_identity.h: its device and
// inode, on Windows its volume and file index), so that a hard link, a
// symbolic link or another spelling of the path count as the same file.
// The run uses it to keep every file it writes off its own data file.
// Also what a file that must be a regular one is instead, for messages.
#pragma once

#include <optional>
#include <string>

#include "platform/file_identity.h"
#include "platform/file_system.h"

namespace grelha {

using FileIdentity = platform::FileIdentity;

// The file that `path` reaches (through symbolic links), or nothing when
// there is none.
std::optional<FileIdentity> identity_of(const std::string& path);

// Fatal "PATH (unit N): the WHAT would overwrite the data file" when path
// reaches the data file; nothing when it does not, or no longer exists.
void refuse_data_file(const std::optional<FileIdentity>& data, const std::string& path, int unit,
                      const std::string& what);

// What a file of kind `kind` is when it is no regular file ("a directory",
// "a FIFO, not a regular file", "a device, not a regular file", ...), or
// null for a regular file and for none at all.
const char* non_regular_kind(platform::PathKind::Kind kind);

}  // namespace grelha
