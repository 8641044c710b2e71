// Tests only: two users of one machine, for the whole runs in a directory
// that others share.  The suite runs as root, and setpriv starts a
// program under uids of its own; elsewhere the tests are skipped.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace grelha::testing {

inline constexpr unsigned kVictim = 61001;    // runs the program
inline constexpr unsigned kIntruder = 61002;  // shares the directory and plants links

// Why two users cannot be had, or null.
inline const char* two_users_missing() {
  if (::geteuid() != 0) return "two users need root (setpriv), and the suite runs as a user";
  if (std::system("setpriv --version > /dev/null 2>&1") != 0) return "no setpriv";
  return nullptr;
}

// The start of a shell command run as the user `uid`.
inline std::string as_user(unsigned uid) {
  const std::string id = std::to_string(uid);
  return "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups ";
}

// Gives the file (a link itself, not what it leads to) to the user `uid`.
inline void give_to(const std::filesystem::path& p, unsigned uid) {
  if (::lchown(p.c_str(), uid, uid) != 0) ADD_FAILURE() << "cannot give " << p << " away";
}

}  // namespace grelha::testing
