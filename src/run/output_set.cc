// Staged outputs: temporaries created exclusively beside their final
// names with the mode the old file had (or the umask's), renamed over
// those names at the end.  No link is followed: a symbolic link under an
// output's name is replaced by the rename, and the file it leads to stays
// as it was.
#include "run/output_set.h"

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <system_error>
#include <thread>

#include "platform/file_replacement.h"
#include "platform/file_system.h"
#include "platform/program_files.h"
#include "platform/streams.h"
#include "run/fatal_error.h"
#include "run/signal_cleanup.h"
#include "run/temporary_names.h"

namespace grelha {
namespace {

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The hashing threads: enough to keep up with the run's writers (the
// listing, and the side files and tables of each case) on a few cores.
size_t hashing_threads() {
  const size_t cores = std::thread::hardware_concurrency();
  return std::max<size_t>(1, std::min<size_t>(2, cores / 4));
}

// Calls step(0) to step(count - 1) on threads side by side, the caller's
// among them; where the system refuses a thread, the caller takes the
// rest.  For calls that wait on the disk.
void side_by_side(size_t count, const std::function<void(size_t)>& step) {
  std::vector<std::thread> threads;
  size_t next = 1;
  for (; next < count; ++next) {
    try {
      threads.emplace_back(step, next);
    } catch (const std::system_error&) {
      break;
    }
  }
  if (count > 0) step(0);
  for (; next < count; ++next) step(next);
  for (std::thread& t : threads) t.join();
}

// A second name for the old regular file `final_path`, made as a
// temporary of this run (removed by a signal, or by a later run once this
// one is dead), added to `keepers`; none when it cannot be made.
void keep_old_file(const std::string& final_path, std::mt19937& random,
                   std::vector<std::string>& keepers) {
  if (platform::is_symbolic_link(final_path) ||
      platform::kind_of(final_path).kind != platform::PathKind::kRegular) {
    return;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string keeper = temporary_name(final_path, platform::process_id(), random);
    add_cleanup_path(keeper);
    if (platform::link_file(final_path, keeper)) {
      keepers.push_back(keeper);
      return;
    }
    remove_cleanup_path(keeper);
  }
}

}  // namespace

OutputSet::OutputSet(std::optional<FileIdentity> data) : data_(data), hashing_(hashing_threads()) {}

OutputSet::~OutputSet() { discard(); }

const std::string* OutputSet::temporary_of(const std::string& final_path) const {
  for (const Output& o : outputs_) {
    if (o.final_path == final_path) return &o.temporary;
  }
  return nullptr;
}

OutputWrites* OutputSet::writes_of(const std::string& written_path) {
  for (Output& o : outputs_) {
    if (o.temporary == written_path) return o.writes.get();
  }
  return nullptr;
}

std::optional<FileDigest> OutputSet::written_digest(const std::string& final_path) {
  for (Output& o : outputs_) {
    if (o.final_path != final_path || !o.writes) continue;
    std::FILE* file = platform::open_regular_file(o.temporary);
    if (file == nullptr) return std::nullopt;
    const int64_t size = platform::stream_size(file);
    std::fclose(file);
    if (size < 0) return std::nullopt;
    return o.writes->digest(static_cast<uint64_t>(size));
  }
  return std::nullopt;
}

bool OutputSet::written_in_place(const std::string& final_path) const {
  for (const Output& o : outputs_) {
    if (o.final_path == final_path) return o.temporary == o.final_path;
  }
  return false;
}

const std::string& OutputSet::stage(const std::string& final_path, int unit,
                                    const std::string& what, Existing existing) {
  if (const std::string* t = temporary_of(final_path)) return *t;
  refuse_data_file(data_, final_path, unit, what);
  Output o{final_path, "", unit, existing, nullptr};

  // The checks a rewrite in place would make when it opened the old file.
  // A symbolic link is no old file of the run's: the rename replaces the
  // link itself, as it would a file another user planted there.
  std::optional<unsigned> mode;  // a new file: the umask decides
  const platform::PathKind old = platform::is_symbolic_link(o.final_path)
                                     ? platform::PathKind{}
                                     : platform::kind_of(o.final_path);
  if (old.kind != platform::PathKind::kNone) {
    if (old.kind == platform::PathKind::kDirectory) {
      fatal(unit, final_path, 0, "cannot create the file: Is a directory");
    }
    if (old.kind != platform::PathKind::kRegular) {
      // A device or a pipe (a listing sent to /dev/null) is written in
      // place: there is no file to replace, and renaming over it would
      // take its name away.
      o.temporary = o.final_path;
      outputs_.push_back(std::move(o));
      return outputs_.back().temporary;
    }
    std::string reason;
    if (existing == Existing::kReplace && !platform::may_write(o.final_path, reason)) {
      fatal(unit, final_path, 0, "cannot create the file: " + reason);
    }
    mode = old.mode;
  }

  // Created and registered with the signals held back, so that a signal
  // never finds a temporary that is not on the cleanup list.
  std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(platform::process_id()));
  SignalsHeld held;
  for (int attempt = 0;; ++attempt) {
    o.temporary = temporary_name(o.final_path, platform::process_id(), random);
    std::string reason = "every name tried is taken";
    const platform::Creation made = platform::create_new_file(o.temporary, mode, reason);
    if (made == platform::Creation::kMade) break;
    if (made == platform::Creation::kFailed || attempt == 100) {
      fatal(unit, final_path, 0, "cannot create the file: " + reason);
    }
  }
  add_cleanup_path(o.temporary);
  o.writes = std::make_unique<OutputWrites>(o.temporary, hashing_, flusher_);
  outputs_.push_back(std::move(o));
  return outputs_.back().temporary;
}

void OutputSet::commit() {
  SignalsHeld held;
  // Written out first: a disk that fills up late (delayed allocation, a
  // network file system) fails here, before any old file is replaced.
  // The outputs completed earlier were flushed meanwhile; what that left
  // (a failed flush, a file written again since) is flushed here.
  flusher_.wait();
  std::vector<const Output*> unflushed;
  for (const Output& o : outputs_) {
    if (o.temporary == o.final_path) continue;  // written in place
    if (o.writes && o.writes->on_disk()) continue;
    unflushed.push_back(&o);
  }
  // Side by side: each flush waits mostly for the disk.
  std::vector<std::string> reasons(unflushed.size());
  std::vector<char> flushed(unflushed.size(), 0);
  side_by_side(unflushed.size(), [&](size_t k) {
    flushed[k] = platform::flush_to_disk(unflushed[k]->temporary, reasons[k]) ? 1 : 0;
  });
  for (size_t k = 0; k < unflushed.size(); ++k) {
    if (flushed[k] == 0) {
      fatal(unflushed[k]->unit, unflushed[k]->final_path, 0,
            "cannot write the file: " + reasons[k]);
    }
  }
  std::set<std::string> directories;
  std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(platform::process_id()));
  std::vector<std::string> keepers;  // the old files' second names
  try {
    while (!outputs_.empty()) {
      const Output& o = outputs_.front();
      if (o.temporary == o.final_path) {
        // Written in place: nothing to rename.
      } else if (o.existing == Existing::kKeep &&
                 platform::kind_of(o.final_path).kind != platform::PathKind::kNone) {
        platform::remove_file(o.temporary);
      } else {
        keep_old_file(o.final_path, random, keepers);
        if (std::string reason; !platform::replace_file(o.temporary, o.final_path, reason)) {
          fatal(o.unit, o.final_path, 0, "cannot replace the file: " + reason);
        }
      }
      remove_cleanup_path(o.temporary);
      directories.insert(directory_of(o.final_path));
      outputs_.erase(outputs_.begin());
    }
  } catch (...) {
    for (const std::string& k : keepers) {
      platform::remove_file(k);
      remove_cleanup_path(k);
    }
    throw;
  }
  // The renames themselves made durable; a directory that cannot be
  // synced (some file systems) has its renames done all the same.
  // The second names that kept the old files' blocks, removed beside it
  // (each removal may wait for the disk to trim the blocks).
  side_by_side(keepers.size() + 1, [&](size_t k) {
    if (k == 0) {
      for (const std::string& dir : directories) platform::flush_directory(dir);
    } else {
      platform::remove_file(keepers[k - 1]);
    }
  });
  for (const std::string& k : keepers) remove_cleanup_path(k);
}

void OutputSet::discard() {
  flusher_.drop();
  for (const Output& o : outputs_) {
    if (o.temporary == o.final_path) continue;  // written in place: not ours to remove
    platform::remove_file(o.temporary);
    remove_cleanup_path(o.temporary);
  }
  outputs_.clear();
}

}  // namespace grelha
