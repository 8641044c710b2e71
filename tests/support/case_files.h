// Tests only: the data files of tests/cases, and whether a run left any of
// its work files in the current directory.
#pragma once

#include <string>

namespace grelha {

// The text of a data file of tests/cases, empty when it cannot be read.
std::string case_text(const std::string& name);

// Whether any of the four work files is in the current directory.
bool work_files_left();

}  // namespace grelha
