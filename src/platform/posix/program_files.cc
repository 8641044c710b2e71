// This program's executable from /proc/self/exe; private directories by
// mkdtemp; other processes by kill(pid, 0).
#include "platform/program_files.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace grelha::platform {

// Asks the system about processes, the running executable and temporary directories; the functions
// returning an optional leave it empty on failure and put the cause in `failure`.
long process_id() { return static_cast<long>(getpid()); }

bool process_running(long pid) {
  // kill() takes 0 and negative numbers as process groups, and a number too large for pid_t would
  // be cut to another process's: with 32 bits, 4294967297 becomes 1.
  if (pid <= 0 || pid != static_cast<long>(static_cast<pid_t>(pid))) return false;
  // EPERM: it runs, under another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::optional<std::filesystem::path> this_program(std::string& failure) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    failure = "/proc/self/exe: " + ec.message();
    return std::nullopt;
  }
  return self;
}

std::string executable_name(const std::string& program) { return program; }

std::optional<std::filesystem::path> make_private_directory(const std::string& prefix,
                                                            std::string& failure) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  // mkdtemp writes the chosen name over the X's in place, so `pattern` is the directory's path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    failure = pattern + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // The base may be relative, so the result is made to outlast a change of directory.
  return std::filesystem::absolute(pattern);
}

}  // namespace grelha::platform
