// Staged outputs: temporaries created exclusively beside their targets
// with the mode the old file had (or the umask's), renamed at the end.
#include "run/output_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

#include "run/fatal_error.h"
#include "run/signal_cleanup.h"

namespace grelha {
namespace {

std::string system_error(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// The file a rewrite in place of `path` would change: the target of a
// symbolic link, the path itself otherwise (also a link that leads
// nowhere).
std::string target_of(const std::string& path) {
  struct stat link_info {};
  if (::lstat(path.c_str(), &link_info) != 0 || !S_ISLNK(link_info.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "VIGA.L.grelha-k3Xq9Z": beside the target, a name no other file has.
std::string temporary_name(const std::string& target, std::mt19937& random) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = target + ".grelha-";
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  for (int k = 0; k < 6; ++k) name += kLetters[pick(random)];
  return name;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

OutputSet::OutputSet(std::optional<FileIdentity> data) : data_(data) {}

OutputSet::~OutputSet() { discard(); }

const std::string* OutputSet::temporary_of(const std::string& final_path) const {
  for (const Output& o : outputs_) {
    if (o.final_path == final_path) return &o.temporary;
  }
  return nullptr;
}

bool OutputSet::written_in_place(const std::string& final_path) const {
  for (const Output& o : outputs_) {
    if (o.final_path == final_path) return o.temporary == o.target;
  }
  return false;
}

const std::string& OutputSet::stage(const std::string& final_path, int unit,
                                    const std::string& what, Existing existing) {
  if (const std::string* t = temporary_of(final_path)) return *t;
  refuse_data_file(data_, final_path, unit, what);
  Output o{final_path, target_of(final_path), "", unit, existing};

  // The checks a rewrite in place would make when it opened the old file.
  mode_t mode = 0666;  // a new file: the umask decides
  bool keep_mode = false;
  struct stat info {};
  if (::stat(o.target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) fatal(unit, final_path, 0, "cannot create the file: Is a directory");
    if (!S_ISREG(info.st_mode)) {
      // A device or a pipe (a listing sent to /dev/null) is written in
      // place: there is no file to replace, and renaming over it would
      // take its name away.
      o.temporary = o.target;
      outputs_.push_back(std::move(o));
      return outputs_.back().temporary;
    }
    if (existing == Existing::kReplace &&
        ::faccessat(AT_FDCWD, o.target.c_str(), W_OK, AT_EACCESS) != 0) {
      fatal(unit, final_path, 0, system_error("cannot create the file"));
    }
    mode = info.st_mode & 07777;
    keep_mode = true;
  }

  // Created and registered with the signals held back, so that a signal
  // never finds a temporary that is not on the cleanup list.
  std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
  SignalsHeld held;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    o.temporary = temporary_name(o.target, random);
    fd = ::open(o.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && (errno != EEXIST || attempt == 100)) {
      fatal(unit, final_path, 0, system_error("cannot create the file"));
    }
  }
  if (keep_mode) ::fchmod(fd, mode);  // the umask does not narrow the old mode
  ::close(fd);
  add_cleanup_path(o.temporary);
  outputs_.push_back(std::move(o));
  return outputs_.back().temporary;
}

void OutputSet::commit() {
  SignalsHeld held;
  // Written out first: a disk that fills up late (delayed allocation, a
  // network file system) fails here, before any old file is replaced.
  for (const Output& o : outputs_) {
    if (o.temporary == o.target) continue;  // written in place
    const int fd = ::open(o.temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
      const std::string why = system_error("cannot write the file");
      if (fd >= 0) ::close(fd);
      fatal(o.unit, o.final_path, 0, why);
    }
    ::close(fd);
  }
  std::set<std::string> directories;
  while (!outputs_.empty()) {
    const Output& o = outputs_.front();
    if (o.temporary == o.target) {
      // Written in place: nothing to rename.
    } else if (o.existing == Existing::kKeep && exists(o.target)) {
      ::unlink(o.temporary.c_str());
    } else if (::rename(o.temporary.c_str(), o.target.c_str()) != 0) {
      fatal(o.unit, o.final_path, 0, system_error("cannot replace the file"));
    }
    remove_cleanup_path(o.temporary);
    directories.insert(directory_of(o.target));
    outputs_.erase(outputs_.begin());
  }
  // The renames themselves made durable; a directory that cannot be
  // synced (some file systems) has its renames done all the same.
  for (const std::string& dir : directories) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
}

void OutputSet::discard() {
  for (const Output& o : outputs_) {
    if (o.temporary == o.target) continue;  // written in place: not ours to remove
    ::unlink(o.temporary.c_str());
    remove_cleanup_path(o.temporary);
  }
  outputs_.clear();
}

}  // namespace grelha
