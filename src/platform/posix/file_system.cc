// Files by name: unlink, which refuses directories; names of bytes.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grelha::platform {

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool is_path_separator(char c) { return c == '/'; }

bool can_stand_in_file_name(char c) { return c != '/' && c != '\0'; }

bool same_file_name(const std::string& a, const std::string& b) { return a == b; }

std::string directory_write_problem(const std::string& dir) {
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return "not a directory";
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return std::strerror(errno);
  return {};
}

std::string narrow_name(const std::filesystem::path& path) { return path.string(); }

}  // namespace grelha::platform
