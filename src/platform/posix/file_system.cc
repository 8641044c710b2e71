// Files by name: unlink, which refuses directories; names of bytes.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grelha::platform {

PathKind kind_of(const std::string& path) {
  struct stat info {};
  PathKind k;
  if (::stat(path.c_str(), &info) != 0) {
    // Any failure of stat ends here with kNone, a directory that may not be searched as well as a
    // missing name, so only the reason tells them apart.
    k.reason = std::strerror(errno);
    return k;
  }
  const mode_t m = info.st_mode;
  k.kind = S_ISREG(m)                 ? PathKind::kRegular
           : S_ISDIR(m)               ? PathKind::kDirectory
           : S_ISFIFO(m)              ? PathKind::kFifo
           : S_ISCHR(m) || S_ISBLK(m) ? PathKind::kDevice
           : S_ISSOCK(m)              ? PathKind::kSocket
                                      : PathKind::kOther;
  // Drops the file type and keeps set-user-ID, set-group-ID and sticky with the nine permission
  // bits: 0100644 becomes 0644.
  k.mode = m & 07777;
  return k;
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool is_path_separator(char c) { return c == '/'; }

// The truth value serves as the length: "/tmp" gives 1, "tmp" and the empty path give 0.
size_t path_root_length(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool change_directory(const std::string& dir, std::string& reason) {
  if (::chdir(dir.c_str()) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

bool can_stand_in_file_name(char c) { return c != '/' && c != '\0'; }

bool same_file_name(const std::string& a, const std::string& b) { return a == b; }

std::string directory_write_problem(const std::string& dir) {
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return "not a directory";
  // Making a file takes both write and search permission on the directory. The effective IDs are
  // checked, as open would.
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return std::strerror(errno);
  return {};
}

// A POSIX path holds the name's own bytes, so nothing is converted.
std::string narrow_name(const std::filesystem::path& path) { return path.string(); }

}  // namespace grelha::platform
