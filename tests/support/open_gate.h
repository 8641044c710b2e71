// Tests only (Linux, as root): a deterministic interleaving of a race.
// Every open of a file of one directory by another process than the
// test's is held by the kernel (fanotify's permission events) until the
// gate lets it pass; before the nth passes, the test's action runs, so
// that the test can change the directory at a point of the program's
// course it chooses.  The open held has found its file already: what the
// action renames over that name is what the program finds from its next
// open on.  The action must not open files of the directory itself (its
// opens would wait on the gate): renames and signals only.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace grelha::testing {

class OpenGate {
 public:
  // number: the open's place among the program's opens there, from 1;
  // name: the file's name in the directory.
  using Action = std::function<void(int number, const std::string& name)>;

  // Why no gate can be had here (not root, no fanotify), or null.
  static const char* unavailable();

  // Holds the opens of the files of `dir`; `action` runs before each of
  // the program's opens passes.
  OpenGate(const std::filesystem::path& dir, Action action);
  // Lets every open pass and stops watching.
  ~OpenGate();
  OpenGate(const OpenGate&) = delete;
  OpenGate& operator=(const OpenGate&) = delete;

  // The program's opens so far.
  int opens() const { return opens_; }
  // The names it opened, in order, each followed by a blank.
  std::string names() const;

 private:
  void watch();

  Action action_;
  int fanotify_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<int> opens_{0};
  mutable std::mutex names_mutex_;
  std::string names_;
  std::thread watcher_;
};

}  // namespace grelha::testing
