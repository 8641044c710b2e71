// Entering the directory of the data file.
#include "driver/data_directory.h"

#include "platform/file_system.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"

namespace grelha {

// Separates a data file's path into directory and name, and makes that directory the current one
// step by step. Both functions measure the root first, so that it is never split. A step that
// fails ends the run with the platform's reason.
DataPath split_data_path(const std::string& path) {
  const size_t root = platform::path_root_length(path);
  size_t slash = path.size();
  while (slash > 0 && !platform::is_path_separator(path[slash - 1])) --slash;
  if (slash == 0) return {path.substr(0, root), path.substr(root)};  // "C:VIGA.DAT" on Windows
  // The separator of a root stays with it ("/", "C:\").
  const std::string directory = slash <= root ? path.substr(0, root) : path.substr(0, slash - 1);
  return {directory, path.substr(slash)};
}

void enter_data_directory(const std::string& directory, const std::string& shown) {
  std::string reason;
  const auto enter = [&](const std::string& dir) {
    if (!platform::change_directory(dir, reason)) {
      fatal(kDataUnit, shown, 0, "cannot open the data file: " + reason);
    }
  };
  size_t start = platform::path_root_length(directory);
  // The root goes first because the components after it are entered relative to it; a path without
  // one starts from the current directory.
  if (start > 0) enter(directory.substr(0, start));
  while (start < directory.size()) {
    size_t end = start;
    while (end < directory.size() && !platform::is_path_separator(directory[end])) ++end;
    const std::string component = directory.substr(start, end - start);
    // Doubled separators give empty components, which are skipped: "a//b" enters a, then b.
    if (!component.empty()) enter(component);
    start = end + 1;
  }
}

}  // namespace grelha
