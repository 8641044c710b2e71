// Streams on POSIX: reads by fopen; writes by open with O_NOFOLLOW and
// O_NONBLOCK, checked by fstat before anything is cut, then fdopen; new
// files by unlink and open with O_EXCL; positions and sizes by fseeko,
// ftello and ftruncate on a 64-bit off_t.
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

namespace {

struct WriteMode {
  const char* mode;
  int flags;
  bool truncates;
};

constexpr WriteMode kWriteModes[] = {
    {"wb", O_WRONLY | O_CREAT, true},
    {"w+b", O_RDWR | O_CREAT, true},
    {"r+b", O_RDWR, false},
};

// Why an open of `path` with O_NOFOLLOW failed with `error`.
std::string open_error(const std::string& path, int error) {
  struct stat info {};
  if (error == ELOOP && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    return kLinkNotFollowed;
  }
  return std::strerror(error);
}

// The stream of an open descriptor, which it then owns; null (the
// descriptor closed) when it cannot be made.
std::FILE* stream_of(int fd, const char* mode, std::string& reason) {
  std::FILE* stream = ::fdopen(fd, mode);
  if (stream == nullptr) {
    reason = std::strerror(errno);
    ::close(fd);
  }
  return stream;
}

// Checks a descriptor opened for writing: a regular file with other names
// is refused before anything of it is cut; the file is cut when the mode
// says so, and waits again on a full pipe as a plain open would.
bool ready_for_writing(int fd, bool truncates, std::string& reason) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (S_ISREG(info.st_mode) && info.st_nlink > 1) {
    reason = kOtherNames;
    return false;
  }
  if (truncates && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::FILE* open_file(const std::string& path, const char* mode, std::string& reason) {
  for (const WriteMode& w : kWriteModes) {
    if (std::strcmp(w.mode, mode) != 0) continue;
    const int fd = ::open(path.c_str(), w.flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
      reason = open_error(path, errno);
      return nullptr;
    }
    if (!ready_for_writing(fd, w.truncates, reason)) {
      ::close(fd);
      return nullptr;
    }
    return stream_of(fd, mode, reason);
  }
  std::FILE* stream = std::fopen(path.c_str(), mode);
  if (stream == nullptr) reason = std::strerror(errno);
  return stream;
}

std::FILE* open_new_file(const std::string& path, std::string& reason) {
  // A few rounds: another program may make the name again between the
  // removal and the creation.
  for (int attempt = 0; attempt < 8; ++attempt) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0) {
      if (S_ISDIR(old.st_mode)) {
        reason = std::strerror(EISDIR);
        return nullptr;
      }
      if (S_ISREG(old.st_mode) && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        reason = std::strerror(errno);
        return nullptr;
      }
      if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        reason = std::strerror(errno);
        return nullptr;
      }
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return stream_of(fd, "w+b", reason);
    if (errno != EEXIST) {
      reason = std::strerror(errno);
      return nullptr;
    }
  }
  reason = std::strerror(EEXIST);
  return nullptr;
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

int64_t stream_size(std::FILE* stream) {
  struct stat info {};
  if (::fstat(fileno(stream), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool truncate_stream(std::FILE* stream, int64_t size) {
  return ftruncate(fileno(stream), static_cast<off_t>(size)) == 0;
}

}  // namespace grelha::platform
