// The names of the load cases of a data file, found the way the loading
// phase walks its loading section: from the first record whose columns 1
// to 4 hold "FIMG", a case header, the commands of the case up to "FIMC"
// (or up to a keyword outside the table, which also ends the case), and so
// on until a header that begins with "FIME".
#pragma once

#include <string>
#include <vector>

#include "run/record_reader.h"

namespace grelha {

// Rewinds the data file and returns the 8-character case names in file
// order.  The end of the file before "FIME" is fatal, as in the analysis.
std::vector<std::string> read_load_case_names(RecordReader& data);

}  // namespace grelha
