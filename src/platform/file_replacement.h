// The system calls of outputs replaced all together: what stands at a
// path, a new file made exclusively, the contents written out to the disk,
// and a file renamed over another (POSIX: rename; Windows: MoveFileExA
// with MOVEFILE_REPLACE_EXISTING, as rename replaces on POSIX), atomically
// where the file system can.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace grelha::platform {

// Whether the name `path` itself is a symbolic link (Windows: a reparse
// point, a symbolic link or a junction), whatever it leads to.  An output
// renamed over it replaces the link, never the file it leads to.
bool is_symbolic_link(const std::string& path);

// Whether this process may write the existing file `path` (POSIX: the
// access check; Windows: not read-only); the reason when not.
bool may_write(const std::string& path, std::string& reason);

enum class Creation { kMade, kTaken, kFailed };
// Makes the new, empty file `path`; kTaken when the name is taken (by a
// link as well: none is followed).  `mode`
// (POSIX): the permission bits it gets whatever the umask, or the
// umask's when none.
Creation create_new_file(const std::string& path, std::optional<unsigned> mode,
                         std::string& reason);

// Writes the file's contents out to the disk (fsync; FlushFileBuffers).
bool flush_to_disk(const std::string& path, std::string& reason);

// Renames `from` over `to`, which may exist.
bool replace_file(const std::string& from, const std::string& to, std::string& reason);

// Gives the file `path` the second name `keeper` (POSIX: a hard link, no
// link followed; false, nothing done, on Windows or where the file system
// has no links).  A file renamed over `path` then takes the name without
// freeing the old file's blocks: they are freed when `keeper` is removed,
// which can run beside the other removals.  A disk that trims freed blocks
// (mounted with discard) waits for each file's trim, a few milliseconds,
// and a rename over an old output would otherwise wait in turn.
bool link_file(const std::string& path, const std::string& keeper);

// Makes the renames in the directory durable where the system needs that
// (POSIX: fsync of the directory; a file system that refuses it has its
// renames done all the same); nothing on Windows.
void flush_directory(const std::string& dir);

}  // namespace grelha::platform
