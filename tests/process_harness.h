// Runs the built program as a separate process that a test can watch and
// interrupt: its console input a pipe the test writes the answers into, its
// console output and diagnostics in files outside the run's directory, so
// that a test can wait for a prompt or a progress line, send a signal, and
// compare the run's directory before and after, byte for byte.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/run_harness.h"
#include "tests/support/directory_listing.h"

namespace grelha::testing {

struct Ended {
  int exit_status = -1;  // when it exited
  int signal = 0;        // when a signal ended it
};

class RunningProgram {
 public:
  // Starts `exe` with `args` in directory `dir`; console and diagnostics go
  // to `log_stem`.out and `log_stem`.err.  `extra_setup` runs in the child
  // before the exec (descriptors closed, limits set, ...).
  RunningProgram(const std::string& exe, const std::vector<std::string>& args,
                 const std::filesystem::path& dir, const std::filesystem::path& log_stem,
                 void (*extra_setup)() = nullptr)
      : out_(log_stem.string() + ".out"), err_(log_stem.string() + ".err") {
    // Emptied before the program starts, so that nothing of an earlier run
    // in the same files can be taken for its output.
    write_file(out_, "");
    write_file(err_, "");
    int input[2];
    if (::pipe(input) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(input[0], 0);
      ::close(input[0]);
      ::close(input[1]);
      const int out = ::open(out_.c_str(), O_WRONLY);
      const int err = ::open(err_.c_str(), O_WRONLY);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::close(out);
      ::close(err);
      if (::chdir(dir.c_str()) != 0) ::_exit(120);
      // The test runner may ignore or block signals; the program starts
      // with the ordinary dispositions, as from a shell.
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) ::signal(s, SIG_DFL);
      if (extra_setup != nullptr) extra_setup();
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(exe.c_str()));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(exe.c_str(), argv.data());
      ::_exit(121);
    }
    ::close(input[0]);
    input_ = input[1];
    // Answers typed after the program ended must not end the test.
    ::signal(SIGPIPE, SIG_IGN);
  }
  ~RunningProgram() {
    if (input_ >= 0) ::close(input_);
    if (!ended_) {
      ::kill(pid_, SIGKILL);
      wait();
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The answers; whatever the program no longer reads is dropped.
  void type(const std::string& text) {
    [[maybe_unused]] const ssize_t n = ::write(input_, text.data(), text.size());
  }
  // Ends the console input, as a pipe whose writer is done.
  void end_input() {
    ::close(input_);
    input_ = -1;
  }
  // Waits until the console output holds `text` (true), or the program has
  // ended or `seconds` have passed (false).
  bool wait_for_console(const std::string& text, double seconds = 60.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (read_file(out_).find(text) != std::string::npos) return true;
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        record(status);
        return read_file(out_).find(text) != std::string::npos;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void send(int signal_number) { ::kill(pid_, signal_number); }
  Ended wait() {
    if (!ended_) {
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      record(status);
    }
    return ended;
  }
  std::string console() const { return read_file(out_); }
  std::string errors() const { return read_file(err_); }
  pid_t pid() const { return pid_; }

  Ended ended;

 private:
  void record(int status) {
    ended_ = true;
    if (WIFEXITED(status)) ended.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  }

  std::string out_;
  std::string err_;
  pid_t pid_ = -1;
  int input_ = -1;
  bool ended_ = false;
};

struct Finished {
  Ended ended;
  std::string console;
  std::string errors;
};

// Runs `exe` in `dir` with the whole console input given at once.
inline Finished run_to_end(const std::filesystem::path& dir, const std::filesystem::path& log_stem,
                           const std::string& input, const std::string& exe = GRELHA_EXE,
                           const std::vector<std::string>& args = {},
                           void (*extra_setup)() = nullptr) {
  RunningProgram p(exe, args, dir, log_stem, extra_setup);
  p.type(input);
  p.end_input();
  Finished f;
  f.ended = p.wait();
  f.console = p.console();
  f.errors = p.errors();
  return f;
}

}  // namespace grelha::testing
