// The CSV tables of the tool, written by the kit's CSV writer
// (kit/csv_writer.h): a heading row, numbers in the shortest text that
// reads back as the same value (4-byte reals for forces, 8-byte for
// distances), minus zero written as 0, texts quoted only when they hold a
// comma, a quote or a line end.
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

}  // namespace grelha
