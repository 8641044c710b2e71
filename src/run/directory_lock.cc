// The directory lock.  Removing a lock file that others may be opening
// needs care: a run that locked the file after its owner removed it holds
// a lock on a file that is no longer in the directory, so every run checks,
// once it holds the lock, that the name still reaches the file it locked,
// and starts again otherwise.
#include "run/directory_lock.h"

#include <cstdlib>
#include <filesystem>

#include "platform/file_system.h"
#include "platform/program_files.h"
#include "run/fatal_error.h"
#include "run/signal_cleanup.h"

namespace grelha {
namespace {

std::string shown_directory(const std::string& dir) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(dir.empty() ? "." : dir, ec);
  if (ec) return dir;
  std::string shown = platform::narrow_name(p.lexically_normal());
  if (shown.size() > 1 && platform::is_path_separator(shown.back())) shown.pop_back();
  return shown;
}

[[noreturn]] void directory_fatal(const std::string& dir, const std::string& what) {
  fatal(0, shown_directory(dir), 0, what);
}

// The owner's process number as its lock file holds it, or 0.
long owner_of(const platform::LockFile& file) {
  const std::string text = file.text();
  char* end = nullptr;
  const long pid = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && *end == '\n' && pid > 0 ? pid : 0;
}

}  // namespace

std::string path_in(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  return platform::is_path_separator(dir.back()) ? dir + name : dir + "/" + name;
}

void check_writable_directory(const std::string& dir) {
  const std::string problem = platform::directory_write_problem(dir.empty() ? "." : dir);
  if (!problem.empty()) directory_fatal(dir, "cannot write in the directory: " + problem);
}

DirectoryLock::DirectoryLock(const std::string& dir, const std::optional<FileIdentity>& data)
    : path_(path_in(dir, kLockFileName)) {
  check_writable_directory(dir);
  refuse_data_file(data, path_, 0, "lock file");
  // A signal while the lock file is made and taken is held back until it
  // is on the cleanup list: it would otherwise leave the file behind.
  // One that comes when the lock is not taken (another run's file) finds
  // nothing of this run's to remove.
  SignalsHeld held;
  for (;;) {
    std::string reason;
    if (!file_.open(path_, reason)) fatal(0, path_, 0, "cannot create the lock file: " + reason);
    const platform::LockFile::Take take = file_.try_take(reason);
    if (take == platform::LockFile::Take::kFailed) {
      file_.close();
      fatal(0, path_, 0, "cannot lock the file: " + reason);
    }
    if (take == platform::LockFile::Take::kHeldElsewhere) {
      const long owner = owner_of(file_);
      file_.close();
      directory_fatal(dir,
                      "another grelha run" +
                          (owner > 0 ? " (process " + std::to_string(owner) + ")" : std::string()) +
                          " is using this directory; run one analysis per directory "
                          "at a time");
    }
    if (file_.reached_by(path_)) break;
    file_.close();  // its owner removed it meanwhile: lock the new one
  }
  // Only the owner's signal handler may remove the lock file, and it does
  // so last: the run takes the lock before it registers anything else.
  add_cleanup_path(path_);
  // The process number is a help for the message of a second run only: a
  // lock file that cannot hold it still locks.
  file_.write_text(std::to_string(platform::process_id()) + "\n");
}

DirectoryLock::~DirectoryLock() {
  // Off the cleanup list first: once the name is gone another run may
  // create a lock file of its own under it.
  remove_cleanup_path(path_);
  platform::remove_file(path_);
  file_.close();
}

}  // namespace grelha
