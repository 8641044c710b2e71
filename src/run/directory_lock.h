// One analysis per directory at a time.  A run takes an exclusive lock
// (platform/file_lock.h: flock(), on Windows LockFileEx()) on the lock file
// GRELHA.LCK in the directory of its outputs; the operating system
// releases it when the process ends in any way, so a
// killed run never blocks the next one.  The lock file holds the process
// number of its owner and is removed when the lock is given back.
#pragma once

#include <optional>
#include <string>

#include "platform/file_lock.h"
#include "run/file_identity.h"

namespace grelha {

inline constexpr const char* kLockFileName = "GRELHA.LCK";

class DirectoryLock {
 public:
  // Takes the lock of `dir` (empty: the current directory).  Fatal with one
  // line when the directory cannot be written (named with the reason),
  // when the lock file would be the data file, or when another run holds
  // the lock; nothing of the other run is touched then.
  explicit DirectoryLock(const std::string& dir,
                         const std::optional<FileIdentity>& data = std::nullopt);
  // Removes the lock file, then releases the lock.
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  platform::LockFile file_;
};

// Fatal "DIR: cannot write in the directory: REASON" (DIR absolute) unless
// `dir` (empty: the current directory) is a directory this process may
// create files in.
void check_writable_directory(const std::string& dir);

// A path in `dir` (empty: the current directory): dir/name.
std::string path_in(const std::string& dir, const std::string& name);

}  // namespace grelha
