// The directory of the data file given on the command line: the run works
// in it, so that every output (listing, side files, work files, CSV tables)
// lands beside the data file under the names a run in that directory would
// give them.
#pragma once

#include <string>

namespace grelha {

struct DataPath {
  std::string directory;  // empty: the current directory
  std::string name;       // the file's own name, without any directory
};

// "a/b/VIGA.DAT" gives "a/b" and "VIGA.DAT"; "/VIGA.DAT" gives "/" and
// "VIGA.DAT"; "VIGA.DAT" gives "" and "VIGA.DAT".  A path ending in '/'
// has an empty name.  On Windows a backslash separates as well, and a
// drive or a share is a root: "C:\VIGA.DAT" gives "C:\" and "VIGA.DAT".
DataPath split_data_path(const std::string& path);

// Makes directory the current one, a component at a time, so that a path
// longer than the system's limit for one call still works.  Fatal (naming
// the data file `shown`, unit 6) when a component is missing or cannot be
// entered.
void enter_data_directory(const std::string& directory, const std::string& shown);

}  // namespace grelha
