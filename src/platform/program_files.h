// Where a program finds itself and keeps its private files: its process
// number, the path of its own executable, the name of an executable file,
// and a fresh directory of its own under the system's temporary directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace grelha::platform {

// The number of this process (getpid; GetCurrentProcessId).
long process_id();

// Whether a process of number `pid` is running now (POSIX: kill with no
// signal, which also finds another user's; Windows: OpenProcess and its
// exit code).  A number the system may have given again since is a live
// process all the same: the answer errs only towards "running".
bool process_running(long pid);

// The path of this program's executable file (POSIX: /proc/self/exe;
// Windows: GetModuleFileNameW); nothing, with the reason in `failure`,
// when the system does not tell.
std::optional<std::filesystem::path> this_program(std::string& failure);

// The file name of the executable of a program: the name itself on POSIX,
// the name and ".exe" on Windows.
std::string executable_name(const std::string& program);

// A new directory, named `prefix` and a random part, that only this user
// can reach (POSIX: mkdtemp, mode 0700; Windows: under the user's own
// temporary directory); nothing, with the reason in `failure`, when none
// can be made.
std::optional<std::filesystem::path> make_private_directory(const std::string& prefix,
                                                            std::string& failure);

}  // namespace grelha::platform
