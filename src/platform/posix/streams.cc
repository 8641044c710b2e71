// Stream positions and sizes: fseeko, ftello and ftruncate on a 64-bit
// off_t.
// Before any system header: off_t of 64 bits on 32-bit systems too.
#define _FILE_OFFSET_BITS 64

#include "platform/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grelha::platform {

// Opens C streams and moves or cuts them at 64-bit offsets; the casts from int64_t to off_t below
// keep their value only while this holds.
static_assert(sizeof(off_t) == 8, "64-bit file offsets (_FILE_OFFSET_BITS=64)");

std::FILE* open_file(const std::string& path, const char* mode, std::string& reason) {
  std::FILE* stream = std::fopen(path.c_str(), mode);
  if (stream == nullptr) reason = std::strerror(errno);
  return stream;
}

std::string open_failure_reason(const std::string&, int error) {
  return error != 0 ? std::strerror(error) : "unknown error";
}

std::FILE* open_regular_file(const std::string& path) {
  // O_NONBLOCK lets the open of a pipe without a writer return at once, so that the type check
  // below is reached.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  // The check is on the descriptor, not the path, so the file examined is the one that will be
  // read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* stream = ::fdopen(fd, "rb");
  // On success the stream owns the descriptor and fclose closes it; on failure it is still ours to
  // close.
  if (stream == nullptr) ::close(fd);
  return stream;
}

bool seek_stream(std::FILE* stream, int64_t offset) {
  return fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int64_t stream_position(std::FILE* stream) { return ftello(stream); }

bool truncate_stream(std::FILE* stream, int64_t size) {
  return ftruncate(fileno(stream), static_cast<off_t>(size)) == 0;
}

}  // namespace grelha::platform
