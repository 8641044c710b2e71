// The gate: a fanotify group of the content class marked on one directory
// for permission to open, answered by a thread of its own.
#include "tests/support/open_gate.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <climits>

namespace grelha::testing {
namespace {

// One fanotify group carries the events and one pipe the order to stop. The constructor marks the
// directory and starts watch() on a thread, which polls both, runs the action for another
// process's open and then writes the answer that lets it go on. The destructor writes to the pipe
// and joins the thread before closing the descriptors it polls. The test may read the count and
// the names meanwhile, so one is atomic and the other under a mutex.
int new_group() { return ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE); }

// The name of the file an event's descriptor reaches.
std::string name_of(int fd) {
  char link[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(self.c_str(), link, sizeof link - 1);
  if (n <= 0) return "?";
  const std::string path(link, static_cast<size_t>(n));
  return std::filesystem::path(path).filename().string();
}

}  // namespace

const char* OpenGate::unavailable() {
  if (::geteuid() != 0) return "holding another process's opens needs root (fanotify)";
  const int fd = new_group();
  if (fd < 0) return "no fanotify permission events here";
  ::close(fd);
  return nullptr;
}

OpenGate::OpenGate(const std::filesystem::path& dir, Action action) : action_(std::move(action)) {
  fanotify_ = new_group();
  if (fanotify_ < 0 || ::pipe(stop_) != 0 ||
      ::fanotify_mark(fanotify_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                      dir.c_str()) != 0) {
    std::abort();  // unavailable() says beforehand whether a gate can be had
  }
  // Started last, because watch() uses the group and the pipe at once.
  watcher_ = std::thread(&OpenGate::watch, this);
}

OpenGate::~OpenGate() {
  const char stop = 's';
  [[maybe_unused]] const ssize_t n = ::write(stop_[1], &stop, 1);
  watcher_.join();
  ::close(fanotify_);  // any open still held passes
  ::close(stop_[0]);
  ::close(stop_[1]);
}

std::string OpenGate::names() const {
  const std::lock_guard<std::mutex> hold(names_mutex_);
  return names_;
}

void OpenGate::watch() {
  alignas(fanotify_event_metadata) char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{fanotify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    // The pipe is looked at before the events, so a stop ends the loop even while opens are
    // waiting.
    if ((fds[1].revents & POLLIN) != 0) return;
    const ssize_t got = ::read(fanotify_, buffer, sizeof buffer);
    if (got <= 0) continue;
    auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
    for (ssize_t left = got; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
      if (event->fd < 0) continue;
      if (event->pid != ::getpid()) {
        const std::string name = name_of(event->fd);
        {
          // The lock ends before the action runs, so the action may call names() and finds this
          // name already in it.
          const std::lock_guard<std::mutex> hold(names_mutex_);
          names_ += name + " ";
        }
        action_(++opens_, name);
      }
      // The opener stays blocked until this answer is written, so the action has returned by then.
      const fanotify_response allow{event->fd, FAN_ALLOW};
      [[maybe_unused]] const ssize_t n = ::write(fanotify_, &allow, sizeof allow);
      ::close(event->fd);
    }
  }
}

}  // namespace grelha::testing
