// The lock file on POSIX: open with O_NOFOLLOW and O_NONBLOCK, fstat for
// its kind and names, flock, pread and pwrite, fstat against stat.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/streams.h"

namespace grelha::platform {

// Keeps a lock on one open descriptor: open() checks the file and stores its descriptor in fd, and
// try_take(), text(), write_text() and reached_by() then work on that descriptor, so they need an
// open() that returned true first. Closing it, by close(), the destructor or another open(), also
// gives up the lock.
struct LockFile::State {
  int fd = -1;
};

LockFile::LockFile() : state_(std::make_unique<State>()) {}

LockFile::~LockFile() { close(); }

bool LockFile::open(const std::string& path, std::string& reason) {
  close();
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  // Reading rights are enough to try for the lock; write_text() then changes nothing, because
  // ftruncate fails on a read-only descriptor.
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | kFlags);
  struct stat info {};
  if (fd < 0) {
    reason = errno == ELOOP ? kLinkNotFollowed : std::strerror(errno);
  } else if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
  } else if (info.st_nlink > 1) {
    reason = kOtherNames;
  } else {
    state_->fd = fd;
    return true;
  }
  if (fd >= 0) ::close(fd);
  return false;
}

LockFile::Take LockFile::try_take(std::string& reason) {
  if (::flock(state_->fd, LOCK_EX | LOCK_NB) == 0) return Take::kTaken;
  if (errno == EWOULDBLOCK) return Take::kHeldElsewhere;
  reason = std::strerror(errno);
  return Take::kFailed;
}

std::string LockFile::text() const {
  // At most 31 bytes are read; a failed read and an empty file both give an empty string.
  char text[32] = {};
  const ssize_t n = ::pread(state_->fd, text, sizeof text - 1, 0);
  return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

void LockFile::write_text(const std::string& text) {
  // Emptied first, or "77" written over "12345" would read back as "77345".
  if (::ftruncate(state_->fd, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(state_->fd, text.data(), text.size(), 0);
  }
}

bool LockFile::reached_by(const std::string& path) const {
  struct stat held {};
  struct stat named {};
  // False once the name is gone or leads to another file, even though the lock on the old one is
  // still held.
  return ::fstat(state_->fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void LockFile::close() {
  if (state_->fd >= 0) ::close(state_->fd);
  state_->fd = -1;
}

}  // namespace grelha::platform
