// The outputs of a run, replaced all together or not at all.  Each output
// is written under a temporary name beside its final file; commit() renames
// every temporary over its old file when the run ends normally (a stop on
// data errors included), and discard() (or the destructor) removes them
// after a failure, so that the files of the earlier run stay as they were.
// The temporaries are on the signal cleanup list while they exist.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run/disk_flusher.h"
#include "run/file_identity.h"
#include "run/hashing_pool.h"
#include "run/manifest.h"
#include "run/output_writes.h"

namespace grelha {

class OutputSet {
 public:
  enum class Existing {
    kReplace,  // the output replaces the old file
    kKeep,     // an old file stays as it is; the output is made only where none exists
  };

  // `data`: the data file, which no output may be (compared as files).
  explicit OutputSet(std::optional<FileIdentity> data = std::nullopt);
  ~OutputSet();  // discards what was not committed
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // Stages the output `final_path` (written on `unit`, a `what` such as
  // "side file" for the messages) and returns the path of its temporary,
  // an empty file the writer then opens.  Fatal, before anything is
  // written, when the output would be the data file, is a directory or an
  // old file this process may not write.  The same final path staged again
  // gets the same temporary.  A final path that is a symbolic link is
  // replaced, the link itself, by the rename: the file it leads to stays
  // as it was.  One that is a device or a pipe (/dev/null) is written in
  // place and returned itself.
  const std::string& stage(const std::string& final_path, int unit, const std::string& what,
                           Existing existing = Existing::kReplace);

  // The temporary of a staged output, or null.
  const std::string* temporary_of(const std::string& final_path) const;
  // Where the writers of the staged output written under `written_path`
  // (its temporary) tell what they write; null for a path not staged and
  // for a device or a pipe written in place.
  OutputWrites* writes_of(const std::string& written_path);
  // The digest of the staged output `final_path` as its writers told its
  // bytes, or none (not told in order: the caller reads it back).
  std::optional<FileDigest> written_digest(const std::string& final_path);
  // Whether a staged output is a device or a pipe, written in place.
  bool written_in_place(const std::string& final_path) const;
  bool empty() const { return outputs_.empty(); }

  // Makes the temporaries reach the disk (those not flushed already since
  // their writers completed them), then renames them over the final files
  // in the order they were staged, with the five cleanup signals held
  // back.  Fatal when a temporary cannot be written out or renamed.
  void commit();
  // Removes every temporary not committed.
  void discard();

 private:
  struct Output {
    std::string final_path;  // the name replaced, as the run names it (the messages)
    std::string temporary;
    int unit;
    Existing existing;
    std::unique_ptr<OutputWrites> writes;  // none for a file written in place
  };

  std::optional<FileIdentity> data_;
  // Before the outputs, so that it goes after them.
  HashingPool hashing_;
  std::vector<Output> outputs_;
  // Last, so that it stops before the outputs whose flushes it records go.
  DiskFlusher flusher_;
};

}  // namespace grelha
