// A lock file: one program at a time holds its lock, and the system lets
// it go when the program ends in any way, so that a killed program never
// blocks the next.  POSIX: flock on an open descriptor.  Windows: LockFileEx
// on one byte far past the file's contents, so that the text it holds (the
// owner's process number) stays readable to the programs it turns away.
#pragma once

#include <memory>
#include <string>

namespace grelha::platform {

class LockFile {
 public:
  LockFile();
  ~LockFile();  // closes the file, which lets the lock go
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Opens `path` for locking, creating it when absent; false, with the
  // system's reason, when it cannot.  Never through a symbolic link (a
  // reparse point on Windows), and never a file that has other names or is
  // no regular file: the text the owner writes would land in the file a
  // link planted under the name leads to.  An old lock file this process
  // may only read (another user's run left it) is opened for reading,
  // which locks as well.
  bool open(const std::string& path, std::string& reason);

  enum class Take { kTaken, kHeldElsewhere, kFailed };
  // Takes the lock without waiting; kHeldElsewhere when another open of
  // the file (in this process or another) holds it.
  Take try_take(std::string& reason);

  // The first bytes the file holds (up to 31).
  std::string text() const;
  // Replaces what the file holds; a failure is let pass (it is a help for
  // the messages only).
  void write_text(const std::string& text);
  // Whether `path` still reaches the file held open here (its owner may
  // have removed it after this open).
  bool reached_by(const std::string& path) const;
  void close();

  struct State;  // the system's own

 private:
  std::unique_ptr<State> state_;
};

}  // namespace grelha::platform
