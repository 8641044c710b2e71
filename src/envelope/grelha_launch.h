// Running grelha for the tool: a private directory for the run, the
// executable found beside the tool's own, the child started with
// fork/exec (no shell), its console answered from a file and its console
// output and diagnostics kept in files of the directory.
#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace grelha {

// A fresh directory (mkdtemp) under the system's temporary directory,
// removed with everything in it when the object goes.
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

// grelha beside this program's executable (/proc/self/exe).
std::filesystem::path grelha_beside_this_program();

class HeldSignals;

// Runs grelha in dir on data_name and waits for it; returns its exit
// status (128 + the signal when a signal ended it).  An interrupting
// signal that comes meanwhile stops grelha (signals.pending() tells the
// caller).  Fatal when it cannot be started.
int run_grelha(const std::filesystem::path& executable, const std::filesystem::path& dir,
               const std::string& data_name, HeldSignals& signals);

// Interrupting signals (SIGINT, SIGTERM, SIGHUP) held back while the tool
// works, so that it can remove its files first: pending() tells whether
// one came; the destructor lets it through, which ends the process as the
// signal would have.  SIGCHLD is held too, so that the wait for grelha
// wakes on either.  The child grelha runs with them all let through.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  bool pending() const;

  // Waits up to `seconds` for an interrupting signal or SIGCHLD; returns
  // true when an interrupting one came (it is kept and raised again by
  // the destructor).
  bool wait(long seconds);
  // The mask a child starts with: the one before these were held.
  const sigset_t& child_mask() const { return previous_; }

 private:
  sigset_t interrupting_;
  sigset_t held_;  // interrupting_ and SIGCHLD
  sigset_t previous_;
  int taken_ = 0;  // an interrupting signal taken by wait()
};

}  // namespace grelha
