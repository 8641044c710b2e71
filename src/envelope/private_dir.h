// The private directory where the tool's analysis of the data file's own
// load cases keeps its work files and side files, and the interrupts held
// back while the tool works so that it can remove that directory first.
#pragma once

#include <filesystem>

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

// Interrupting signals (SIGINT, SIGTERM, SIGHUP, and SIGPIPE and SIGXFSZ;
// on Windows Ctrl+C and its like) held back while the tool works, so that
// it can remove its files first: pending() tells whether an interrupt
// came; the destructor lets it through, which ends the process as the
// signal would have.
using HeldSignals = platform::HeldInterrupts;

}  // namespace grelha
