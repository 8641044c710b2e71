// The CSV files of the tool: comma-separated, a point for the decimals, LF
// line ends, a heading row, numbers in the shortest text that reads back
// as the same value (4-byte reals for forces, 8-byte for distances), texts
// quoted only when they hold a comma, a quote or a line end.
#pragma once

#include <string>

#include "envelope/envelope_report.h"

namespace grelha {

// One row per station of every bar: the largest and smallest shear,
// bending moment and torque, each with what gives it.
std::string bars_csv(const EnvelopeReport& report, size_t set);
// One row per supported node: its three resultants likewise.
std::string reactions_csv(const EnvelopeReport& report, size_t set);
// One row per position of every moving load.
std::string positions_csv(const EnvelopeReport& report);

// The shortest text of a 4-byte real (and of an 8-byte one) that reads back
// as the same number; 0 for minus zero.
std::string csv_number(float value);
std::string csv_number(double value);
std::string csv_text(const std::string& text);

}  // namespace grelha
