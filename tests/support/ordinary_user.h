// Tests only (POSIX): what a test needs to act as an ordinary user, since
// root may write anything and so cannot show a permission refused.  Run as
// root the test drops to the user nobody in a child; that user must reach
// the test's scratch directory (and whatever it runs), which a clone in a
// directory others cannot enter (a fresh mktemp -d, /root) does not allow.
#pragma once

#include <filesystem>
#include <string>

namespace grelha::testing {

// In a child process: the user and group nobody (65534) when running as
// root; nothing otherwise.  The child ends with status 122 when the system
// refuses.
void become_an_ordinary_user();

// Why the user nobody cannot reach `path`: "/root cannot be entered by
// other users", or empty when every directory from / down to it can be
// entered by others (or the test does not run as root, and needs no other
// user).
std::string why_others_cannot_reach(const std::filesystem::path& path);

// A copy of the executable `program` in `dir` (a directory the other user
// reaches) that the user nobody may run; returns its path.
std::filesystem::path copy_for_others(const std::filesystem::path& program,
                                      const std::filesystem::path& dir);

}  // namespace grelha::testing
