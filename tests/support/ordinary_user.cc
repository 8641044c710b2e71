// Acting as an ordinary user in the tests.
#include "tests/support/ordinary_user.h"

#include <sys/stat.h>
#include <unistd.h>

namespace grelha::testing {

namespace fs = std::filesystem;

// Drops root to user and group 65534, the group first because a process that has given up root may
// no longer change it, and checks or prepares the paths that user needs.
void become_an_ordinary_user() {
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(122);
}

std::string why_others_cannot_reach(const fs::path& path) {
  if (::geteuid() != 0) return "";
  fs::path walked;
  for (const fs::path& part : fs::absolute(path)) {
    // For /root/x the walk tests /, /root and /root/x in turn, so the topmost directory that shuts
    // others out is the one named.
    walked /= part;
    struct stat st;
    if (::stat(walked.c_str(), &st) != 0) return walked.string() + " cannot be looked at";
    if (S_ISDIR(st.st_mode) && (st.st_mode & S_IXOTH) == 0) {
      return walked.string() + " cannot be entered by other users";
    }
  }
  return "";
}

fs::path copy_for_others(const fs::path& program, const fs::path& dir) {
  const fs::path copy = dir / program.filename();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  return copy;
}

}  // namespace grelha::testing
