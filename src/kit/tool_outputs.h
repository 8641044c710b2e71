// The outputs of a companion tool (grelha-svg, grelha-envelope) in its
// output folder, replaced all together or not at all, as a run of grelha
// replaces its own: the folder is made when missing and held by the
// directory lock of grelha's runs (run/directory_lock.h) while the tool
// writes into it; every output goes under a temporary name created
// exclusively beside it (run/output_set.h), on the signal cleanup list
// while it exists; only when every one is written are they flushed to the
// disk and renamed over the old files, interrupts held off during the
// renames, and the folder flushed.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "run/directory_lock.h"
#include "run/file_identity.h"
#include "run/output_set.h"

namespace grelha {

struct ToolOutput {
  std::string name;  // in the output folder
  std::string text;
};

// Writes every output into `dir` (empty or "." the current directory).
// `data`: the tool's input files, which no output may be.  Fatal with one
// line, before any old output is replaced, when the folder cannot be made
// or written, another run holds it, or an output cannot be created or
// written (a directory where it should go); the temporaries are removed
// then and every earlier output stays as it was.
void write_tool_outputs(const std::string& dir, const std::vector<ToolOutput>& outputs,
                        const std::vector<std::string>& inputs);

// The same set written as its outputs are made, so that no output waits
// in memory for the others: the folder made and locked when the writer is
// made; each output staged (its temporary created, in the order the set
// is replaced) and then written, from its text or through a stream, on
// any thread (different outputs at once); commit() replaces them all.  A
// writer destroyed without commit() removes the temporaries and leaves the
// earlier outputs as they were.  Fatal as write_tool_outputs.
class ToolOutputWriter {
 public:
  ToolOutputWriter(const std::string& dir, const std::vector<std::string>& inputs);
  ToolOutputWriter(const ToolOutputWriter&) = delete;
  ToolOutputWriter& operator=(const ToolOutputWriter&) = delete;

  void stage(const std::string& name);
  void write(const std::string& name, const std::string& text) const;
  void write(const std::string& name, const std::function<void(std::ostream&)>& produce) const;
  // A staged output's temporary, for a writer that opens it itself (an
  // output unit of the program), and its final path, for the messages.
  const std::string& temporary_of(const std::string& name) const { return staged(name).temporary; }
  const std::string& path_of(const std::string& name) const { return staged(name).path; }
  void commit();

 private:
  struct Staged {
    std::string path;       // the final path, for the messages
    std::string temporary;  // where it is written
  };
  const Staged& staged(const std::string& name) const;

  // The folder, when this writer made it: removed again (when empty) if
  // the set is never committed, after the lock and the temporaries.
  struct MadeFolder {
    std::string path;
    bool made = false, committed = false;
    ~MadeFolder();
  };

  std::string folder_;
  MadeFolder made_;
  std::vector<std::string> inputs_;
  std::vector<std::optional<FileIdentity>> identities_;
  DirectoryLock lock_;  // outlives the set: the temporaries go before it is given back
  OutputSet set_;
  std::map<std::string, Staged> staged_;
};

}  // namespace grelha
