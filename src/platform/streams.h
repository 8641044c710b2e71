// C streams where the systems differ: opening a file by name (never
// writing through a link planted under it), positions in 64 bits (a long
// has 32 bits on Windows, so fseek and ftell stop at 2 GiB there), and
// cutting a file at a position.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace grelha::platform {

// fopen(path, mode).  When it fails, null, and `reason` says why in the
// words of the system's strerror; a directory in the way is "Is a
// directory" on both systems.  On Windows a device name (CON, NUL, AUX,
// COM1, ...) opens a device wherever it stands, even with an extension:
// it is refused instead, since a side file written to NUL is lost and one
// read from CON waits for the keyboard.
// The modes that write ("wb", "w+b", "r+b") never follow a symbolic link
// (Windows: a reparse point) that stands under the name itself, and never
// write a regular file that has other names: a link or a hard link that
// another user planted in a shared directory would have the file it leads
// to written.  Both are refused with the reasons below.  A FIFO is opened
// without waiting for a reader ("No such device or address" when none).
std::FILE* open_file(const std::string& path, const char* mode, std::string& reason);

inline constexpr const char* kLinkNotFollowed =
    "the name is a symbolic link, which is not followed";
inline constexpr const char* kOtherNames = "the file has other names (hard links)";

// A new, empty file `path` opened for reading and writing ("w+b"), made by
// this call: an old file, link or device of that name is removed first
// (its name only: the file a link leads to is untouched), then the new
// one is created exclusively, so that a link planted between the two is
// never followed.  An old regular file this process may not write is
// refused, as a rewrite would be, and so is a directory ("Is a
// directory").
std::FILE* open_new_file(const std::string& path, std::string& reason);

// Why a stream of the C++ library could not open `path` (errno `error`,
// 0 when it set none), in the words open_file uses: "Is a directory" on
// both systems where Windows says "Permission denied".
std::string open_failure_reason(const std::string& path, int error);

// Opens `path` for reading when it is a regular file; null otherwise,
// without blocking on a pipe or opening a device (a hash of /dev/zero
// would never end).
std::FILE* open_regular_file(const std::string& path);

// Positions the stream at byte `offset` from the start of the file.
bool seek_stream(std::FILE* stream, int64_t offset);
// The stream's byte position, -1 when it cannot be told.
int64_t stream_position(std::FILE* stream);
// The size of the file open on the stream (fstat; _filelengthi64), -1
// when it cannot be told: the file as opened, whatever its name now
// reaches.
int64_t stream_size(std::FILE* stream);
// Cuts the file of a flushed stream to `size` bytes.
bool truncate_stream(std::FILE* stream, int64_t size);

}  // namespace grelha::platform
