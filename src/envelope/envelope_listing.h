// The tool's listing, in the program's manner: fixed columns, Portuguese
// headings without accents, CR LF line ends, a line "1" at each new page.
// First the data (vehicles, lanes, moving loads and their positions, the
// combinations and envelopes), then for every combination and envelope the
// largest and smallest shear, bending moment and torque at every station of
// every bar and the resultants of the supported nodes, each with what gives
// it.
#pragma once

#include <string>

#include "envelope/envelope_report.h"
#include "run/output_unit.h"

namespace grelha {

// The listing written to `out` (its file, as it goes), or as one text.
void write_envelope_listing(OutputUnit& out, const EnvelopeReport& report);
std::string envelope_listing(const EnvelopeReport& report);

// A section's heading: two blank lines, the title between two rules.
void listing_section(OutputUnit& out, const std::string& title);

}  // namespace grelha
