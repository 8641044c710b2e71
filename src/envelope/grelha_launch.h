// Running grelha for the tool: a private directory for the run, the
// executable found beside the tool's own, the child started without a
// shell (platform/child_process.h), its console answered from a file and
// its console output and diagnostics kept in files of the directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/interrupts.h"

namespace grelha {

// A fresh directory under the system's temporary directory that only this
// user reaches, removed with everything in it when the object goes.
class PrivateDir {
 public:
  PrivateDir();
  ~PrivateDir();
  PrivateDir(const PrivateDir&) = delete;
  PrivateDir& operator=(const PrivateDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// How grelha is asked to analyse a data file of its current directory:
// the command-line arguments after the program name, and what is typed on
// its console.  The one place that knows grelha's way of being asked.
struct GrelhaRequest {
  std::vector<std::string> arguments;
  std::string console_answers;
};
GrelhaRequest grelha_request(const std::string& data_name);

// Where the analysis writes, in the run's directory.
inline constexpr const char* kConsoleFile = "console.txt";
inline constexpr const char* kErrorFile = "errors.txt";

// grelha beside this program's executable.
std::filesystem::path grelha_beside_this_program();

// Interrupting signals (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl+C and its
// like) held back while the tool works, so that it can remove its files
// first: pending() tells whether one came; the destructor lets it through,
// which ends the process as the interrupt would have.
using HeldSignals = platform::HeldInterrupts;

// Runs grelha in dir on data_name and waits for it; returns its exit
// status (128 + the signal when a signal ended it).  An interrupt that
// comes meanwhile stops grelha (signals.pending() tells the caller).
// Fatal when it cannot be started.
int run_grelha(const std::filesystem::path& executable, const std::filesystem::path& dir,
               const std::string& data_name, HeldSignals& signals);

}  // namespace grelha
