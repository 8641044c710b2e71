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

#include <optional>
#include <string>
#include <vector>

#include "run/file_identity.h"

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

}  // namespace grelha
