// Running another program and waiting for it: no shell in between, its
// current directory, standard input, output and error given as files.  An
// interrupt held meanwhile (interrupts.h) stops the child at once (POSIX:
// SIGTERM; Windows: TerminateProcess) and is left pending for the caller.
// POSIX starts it with fork and execv, Windows with CreateProcessW.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/interrupts.h"

namespace grelha::platform {

struct ChildRun {
  std::filesystem::path program;       // made absolute before the start
  std::vector<std::string> arguments;  // after the program's name
  std::filesystem::path directory;     // its current directory
  // Its standard files, relative ones taken from `directory`.
  std::filesystem::path input;   // read from
  std::filesystem::path output;  // created
  std::filesystem::path error;   // created
};

// Runs the child and waits for its end; its exit status (on POSIX 128 + the
// signal when a signal ended it).  Nothing, with the system's reason in
// `failure`, when it cannot be started.
std::optional<int> run_child(const ChildRun& run, HeldInterrupts& interrupts, std::string& failure);

}  // namespace grelha::platform
