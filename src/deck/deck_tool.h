// The command grelha-deck: its arguments, the reading of the deck file, the
// generation of the deck and the writing of its data file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace grelha {

// args without the program name.  Writes nothing on standard output but the
// usage (--help) or the version (--version); a failure is one line
// "grelha-deck: ..." on err, status 2, and no file written.
int run_deck_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace grelha
