// One pass over a regular file: its kind, then its bytes and their hash.
#include "run/file_contents.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_system.h"
#include "platform/streams.h"
#include "run/file_identity.h"
#include "run/sha256.h"

namespace grelha {
namespace {

constexpr size_t kBlock = 1 << 16;

}  // namespace

std::optional<FileContents> read_regular_file(const std::string& path, uint64_t kept, bool digest,
                                              FileReadProblem& problem) {
  const platform::PathKind kind = platform::kind_of(path);
  if (kind.kind == platform::PathKind::kNone) {
    problem = {true, kind.reason};
    return std::nullopt;
  }
  if (const char* what = non_regular_kind(kind.kind)) {
    problem = {false, what};
    return std::nullopt;
  }
  errno = 0;
  std::FILE* file = platform::open_regular_file(path);
  if (file == nullptr) {
    // Gone, or another kind of file, since its kind was looked at.
    const platform::PathKind now = platform::kind_of(path);
    const char* what = non_regular_kind(now.kind);
    problem = {now.kind == platform::PathKind::kNone,
               now.kind == platform::PathKind::kNone
                   ? now.reason
                   : (what != nullptr ? what
                                      : std::string("cannot open the file: ") +
                                            (errno != 0 ? std::strerror(errno) : "unknown error"))};
    return std::nullopt;
  }
  FileContents c;
  const int64_t size = platform::stream_size(file);
  const uint64_t want = size < 0 ? kept : std::min<uint64_t>(kept, static_cast<uint64_t>(size));
  // The kept bytes grow as they are read: a file that shrinks meanwhile
  // never has memory taken for bytes it no longer holds.
  std::vector<char> block(kBlock);
  Sha256 hash;
  uint64_t total = 0;
  for (;;) {
    const bool keeping = total < want;
    if (!keeping && !digest) break;
    const size_t ask =
        keeping ? static_cast<size_t>(std::min<uint64_t>(kBlock, want - total)) : kBlock;
    const size_t got = std::fread(block.data(), 1, ask, file);
    if (got == 0) break;
    if (keeping) c.bytes.append(block.data(), got);
    if (digest) hash.update(block.data(), got);
    total += got;
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) {
    problem = {false, std::string("cannot read the file: ") + std::strerror(error)};
    return std::nullopt;
  }
  c.size = digest || size < 0 ? total : static_cast<uint64_t>(size);
  if (digest) c.digest = FileDigest{total, hash.finish_hex()};
  return c;
}

}  // namespace grelha
