// The command grelha-envelope: its arguments, the analysis of every vehicle
// position in one run of grelha, the combinations and envelopes, and the
// writing of the listing, the CSV files and the pictures.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace grelha {

inline constexpr int kEnvelopeDataErrors = 1;  // grelha finds errors in the data, or no solution
inline constexpr int kEnvelopeFailure = 2;     // anything else, the tool's own file included

// args without the program name.  Writes nothing on standard output but the
// usage on --help; notes (wheels off the deck) and the one line of a
// failure go to err.  Every output is written complete or none is.
int run_envelope_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace grelha
