// Replacement on POSIX: lstat, faccessat, open with O_EXCL (which never
// follows a link), fchmod, fsync, rename, link.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grelha::platform {

// Holds the separate steps of putting a new file in an old one's place; they share no state. For
// the new contents to survive a crash, the file made by create_new_file() goes through
// flush_to_disk() before replace_file() renames it, and flush_directory() follows so that the
// rename lasts too.
bool is_symbolic_link(const std::string& path) {
  struct stat link_info {};
  return ::lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode);
}

bool may_write(const std::string& path, std::string& reason) {
  // AT_EACCESS asks for the effective user, the one a later open is judged by, not the real one.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

Creation create_new_file(const std::string& path, std::optional<unsigned> mode,
                         std::string& reason) {
  const mode_t bits = mode ? static_cast<mode_t>(*mode) : 0666;  // none: the umask decides
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, bits);
  if (fd < 0) {
    // A link standing at the name counts as taken too, even a dangling one; `reason` stays unset.
    if (errno == EEXIST) return Creation::kTaken;
    reason = std::strerror(errno);
    return Creation::kFailed;
  }
  // With mode 0664 and umask 022 the open gives 0644, and this restores 0664.
  if (mode) ::fchmod(fd, bits);  // the umask does not narrow the old mode
  ::close(fd);
  return Creation::kMade;
}

bool flush_to_disk(const std::string& path, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    // Read before close(), which may change errno.
    reason = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  return true;
}

bool replace_file(const std::string& from, const std::string& to, std::string& reason) {
  // The name leads to the old file or the new one at every moment; across file systems rename
  // fails instead of copying.
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

bool link_file(const std::string& path, const std::string& keeper) {
  return ::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, keeper.c_str(), 0) == 0;
}

void flush_directory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace grelha::platform
