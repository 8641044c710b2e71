// The directory lock.  Removing a lock file that others may be opening
// needs care: a run that locked the file after its owner removed it holds
// a lock on a file that is no longer in the directory, so every run checks,
// once it holds the lock, that the name still reaches the file it locked,
// and starts again otherwise.
#include "run/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "run/fatal_error.h"
#include "run/signal_cleanup.h"

namespace grelha {
namespace {

std::string shown_directory(const std::string& dir) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(dir.empty() ? "." : dir, ec);
  if (ec) return dir;
  std::string shown = p.lexically_normal().string();
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

[[noreturn]] void directory_fatal(const std::string& dir, const std::string& what) {
  fatal(0, shown_directory(dir), 0, what);
}

// The owner's process number as its lock file holds it, or 0.
long owner_of(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  return end != text && *end == '\n' && pid > 0 ? pid : 0;
}

void write_owner(int fd) {
  const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
  // The process number is a help for the message of a second run only:
  // a lock file that cannot hold it still locks.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
  }
}

bool still_named(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::string path_in(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

void check_writable_directory(const std::string& dir) {
  const std::string d = dir.empty() ? "." : dir;
  struct stat info {};
  if (::stat(d.c_str(), &info) != 0) {
    directory_fatal(dir, std::string("cannot write in the directory: ") + std::strerror(errno));
  }
  if (!S_ISDIR(info.st_mode))
    directory_fatal(dir, "cannot write in the directory: not a directory");
  if (::faccessat(AT_FDCWD, d.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    directory_fatal(dir, std::string("cannot write in the directory: ") + std::strerror(errno));
  }
}

DirectoryLock::DirectoryLock(const std::string& dir, const std::optional<FileIdentity>& data)
    : path_(path_in(dir, kLockFileName)) {
  check_writable_directory(dir);
  refuse_data_file(data, path_, 0, "lock file");
  for (;;) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      fatal(0, path_, 0, std::string("cannot create the lock file: ") + std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      const long owner = error == EWOULDBLOCK ? owner_of(fd) : 0;
      ::close(fd);
      if (error != EWOULDBLOCK) {
        fatal(0, path_, 0, std::string("cannot lock the file: ") + std::strerror(error));
      }
      directory_fatal(dir,
                      "another grelha run" +
                          (owner > 0 ? " (process " + std::to_string(owner) + ")" : std::string()) +
                          " is using this directory; run one analysis per directory "
                          "at a time");
    }
    if (still_named(fd, path_)) {
      fd_ = fd;
      break;
    }
    ::close(fd);  // its owner removed it meanwhile: lock the new one
  }
  // Only the owner's signal handler may remove the lock file, and it does
  // so last: the run takes the lock before it registers anything else.
  // A signal before this line leaves an empty lock file, which the next
  // run simply takes.
  add_cleanup_path(path_);
  write_owner(fd_);
}

DirectoryLock::~DirectoryLock() {
  // Off the cleanup list first: once the name is gone another run may
  // create a lock file of its own under it.
  remove_cleanup_path(path_);
  ::unlink(path_.c_str());
  ::close(fd_);
}

}  // namespace grelha
