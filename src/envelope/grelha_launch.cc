// Starting grelha and waiting for it.
#include "envelope/grelha_launch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "run/fatal_error.h"

namespace grelha {

namespace fs = std::filesystem;

PrivateDir::PrivateDir() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "grelha-envelope-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw FatalError(pattern +
                     ": cannot make the private directory of the run: " + std::strerror(errno));
  }
  // Absolute: grelha is started in it and opens its files from there.
  path_ = fs::absolute(pattern);
}

PrivateDir::~PrivateDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

GrelhaRequest grelha_request(const std::string& data_name) {
  // The command-line form: the listing to its file, consistency reports
  // (their ***ERRO lines are how a data error shows), and the diagram
  // options annulled: the PLO files hold every bar's forces anyway, and
  // printing them would only lengthen the listing.  Nothing is typed.
  return {{"--reports", "--no-diagrams", data_name}, ""};
}

fs::path grelha_beside_this_program() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) throw FatalError("/proc/self/exe: cannot find this program's directory: " + ec.message());
  return self.parent_path() / "grelha";
}

namespace {

void write_answers(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw FatalError(path.string() + ": cannot write the answers for grelha");
}

// In the child, after fork: only async-signal-safe calls.
bool redirect(const char* path, int flags, int target) {
  const int fd = open(path, flags, 0600);
  if (fd < 0) return false;
  const bool done = dup2(fd, target) >= 0;
  close(fd);
  return done;
}

// A failure is sent to the parent as errno through the pipe, which a
// successful exec closes unwritten.
[[noreturn]] void start_child(const char* dir, const char* answers, const char* console,
                              const char* errors, char* const* argv, const sigset_t& mask,
                              int report) {
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  if (chdir(dir) == 0 && redirect(answers, O_RDONLY, 0) &&
      redirect(console, O_WRONLY | O_CREAT | O_TRUNC, 1) &&
      redirect(errors, O_WRONLY | O_CREAT | O_TRUNC, 2)) {
    execv(argv[0], argv);
  }
  const int error = errno;
  (void)!write(report, &error, sizeof error);
  _exit(127);
}

}  // namespace

int run_grelha(const fs::path& executable, const fs::path& dir, const std::string& data_name,
               HeldSignals& signals) {
  const GrelhaRequest request = grelha_request(data_name);
  const fs::path answers = dir / "answers.txt";
  write_answers(answers, request.console_answers);
  // Everything the child needs, made before fork.
  const std::string exe = fs::absolute(executable).string();
  const std::string dir_text = dir.string(), answers_text = answers.string();
  const std::string console = (dir / kConsoleFile).string(), errors = (dir / kErrorFile).string();
  std::vector<std::string> words{exe};
  words.insert(words.end(), request.arguments.begin(), request.arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    throw FatalError(std::string("cannot start grelha: ") + std::strerror(errno));
  }
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    throw FatalError(std::string("cannot start grelha: ") + std::strerror(errno));
  }
  if (child == 0) {
    start_child(dir_text.c_str(), answers_text.c_str(), console.c_str(), errors.c_str(),
                argv.data(), signals.child_mask(), report[1]);
  }
  close(report[1]);
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) {
      throw FatalError(std::string("waiting for grelha: ") + std::strerror(errno));
    }
    // The child's end (SIGCHLD) or an interrupt wakes this; the timeout
    // only matters where SIGCHLD is ignored.
    if (done == 0 && signals.wait(1)) {
      kill(child, SIGTERM);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
  }
  if (got == static_cast<ssize_t>(sizeof error)) {
    throw FatalError(exe + ": cannot run grelha: " + std::strerror(error) +
                     " (--grelha names the executable)");
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

HeldSignals::HeldSignals() {
  sigemptyset(&interrupting_);
  sigaddset(&interrupting_, SIGINT);
  sigaddset(&interrupting_, SIGTERM);
  sigaddset(&interrupting_, SIGHUP);
  held_ = interrupting_;
  sigaddset(&held_, SIGCHLD);
  sigprocmask(SIG_BLOCK, &held_, &previous_);
}

HeldSignals::~HeldSignals() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
  if (taken_ != 0) raise(taken_);
}

bool HeldSignals::pending() const {
  if (taken_ != 0) return true;
  sigset_t waiting;
  sigpending(&waiting);
  return sigismember(&waiting, SIGINT) == 1 || sigismember(&waiting, SIGTERM) == 1 ||
         sigismember(&waiting, SIGHUP) == 1;
}

bool HeldSignals::wait(long seconds) {
  if (pending()) {
    if (taken_ == 0) taken_ = sigwaitinfo(&interrupting_, nullptr);
    return true;
  }
  const timespec limit{seconds, 0};
  const int signal = sigtimedwait(&held_, nullptr, &limit);
  if (signal > 0 && sigismember(&interrupting_, signal) == 1) {
    taken_ = signal;
    return true;
  }
  return false;
}

}  // namespace grelha
