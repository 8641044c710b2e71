// A child process: fork, then in the child its signal mask as before the
// interrupts were held, its directory and standard files, and execv; a
// failure before the exec reaches the parent as errno through a pipe that
// a successful exec closes unwritten.  The parent waits with waitpid,
// woken by SIGCHLD or an interrupt (held, so taken with sigtimedwait).
#include "platform/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/interrupt_state.h"

namespace grelha::platform {
namespace {

// In the child, after fork: only async-signal-safe calls.
bool redirect(const char* path, int flags, int target) {
  const int fd = open(path, flags, 0600);
  if (fd < 0) return false;
  const bool done = dup2(fd, target) >= 0;
  close(fd);
  return done;
}

[[noreturn]] void start_child(const char* dir, const char* input, const char* output,
                              const char* error, char* const* argv, const sigset_t& mask,
                              int report) {
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  if (chdir(dir) == 0 && redirect(input, O_RDONLY, 0) &&
      redirect(output, O_WRONLY | O_CREAT | O_TRUNC, 1) &&
      redirect(error, O_WRONLY | O_CREAT | O_TRUNC, 2)) {
    execv(argv[0], argv);
  }
  const int failure = errno;
  (void)!write(report, &failure, sizeof failure);
  _exit(127);
}

}  // namespace

std::optional<int> run_child(const ChildRun& run, HeldInterrupts& interrupts,
                             std::string& failure) {
  // Everything the child needs, made before fork.
  std::vector<std::string> words{std::filesystem::absolute(run.program).string()};
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const std::string dir = run.directory.string(), input = run.input.string();
  const std::string output = run.output.string(), error = run.error.string();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    failure = std::strerror(errno);
    return std::nullopt;
  }
  const pid_t child = fork();
  if (child < 0) {
    failure = std::strerror(errno);
    close(report[0]);
    close(report[1]);
    return std::nullopt;
  }
  if (child == 0) {
    start_child(dir.c_str(), input.c_str(), output.c_str(), error.c_str(), argv.data(),
                interrupts.state().previous, report[1]);
  }
  close(report[1]);
  int start_error = 0;
  ssize_t got;
  do {
    got = read(report[0], &start_error, sizeof start_error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) {
      failure = std::string("waiting for it: ") + std::strerror(errno);
      return std::nullopt;
    }
    // The child's end (SIGCHLD) or an interrupt wakes this; the timeout
    // only matters where SIGCHLD is ignored.
    if (done == 0 && interrupts.wait(1)) {
      kill(child, SIGTERM);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
  }
  if (got == static_cast<ssize_t>(sizeof start_error)) {
    failure = std::strerror(start_error);
    return std::nullopt;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace grelha::platform
