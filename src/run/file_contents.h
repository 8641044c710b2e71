// A regular file read in one pass, so that what a reader checks and what
// it parses are the same bytes: refused by its kind before it is opened
// (a FIFO, a device or a directory under the name is never opened, so
// nothing waits on it) and by the kind of what was opened (a name
// swapped meanwhile); its size, its first bytes and, when asked, the
// digest of all of them, taken from the one open file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "run/manifest.h"

namespace grelha {

struct FileContents {
  uint64_t size = 0;                 // of the file as read
  std::string bytes;                 // its first bytes, at most the number kept
  std::optional<FileDigest> digest;  // of every byte, read in the same pass
};

// Why a file could not be read.
struct FileReadProblem {
  bool missing = false;  // nothing stands under the name
  std::string text;      // "No such file or directory", "a FIFO, not a regular file", ...
};

// Reads the regular file `path`, keeping its first `kept` bytes.  With
// `digest`, every byte is read and hashed (memory holds the kept ones
// only); without, the reading stops at `kept` and the size is the open
// file's.  Nothing, with the problem, when it cannot be read.
std::optional<FileContents> read_regular_file(const std::string& path, uint64_t kept, bool digest,
                                              FileReadProblem& problem);

}  // namespace grelha
