// The CSV tables of the tool, written by the kit's CSV writer
// (kit/csv_writer.h) in the format asked (--csv-comma: semicolons and
// decimal commas): a heading row, each heading with the unit of its column
// when the units are given (--units), numbers in the shortest text that
// reads back as the same value (4-byte reals for forces, 8-byte for
// distances), minus zero written as 0, texts quoted only when they hold
// the separator, a quote or a line end.  What gives each extreme is
// written twice: with the positions of the moving loads numbered as the
// listing numbers them (TREM@37), and with their distances along the lane
// (TREM@18.5).
#pragma once

#include <ostream>
#include <string>

#include "envelope/envelope_report.h"
#include "kit/csv_writer.h"

namespace grelha {

// Each table is written to a stream as it goes (write_*), or made as one
// text.
void write_bars_csv(std::ostream& out, const EnvelopeReport& report, size_t set,
                    const CsvFormat& format = kCsvPoint);
void write_reactions_csv(std::ostream& out, const EnvelopeReport& report, size_t set,
                         const CsvFormat& format = kCsvPoint);
void write_displacements_csv(std::ostream& out, const EnvelopeReport& report, size_t set,
                             const CsvFormat& format = kCsvPoint);
void write_positions_csv(std::ostream& out, const EnvelopeReport& report,
                         const CsvFormat& format = kCsvPoint);

// One row per station of every bar: the largest and smallest shear,
// bending moment and torque, each with what gives it.
std::string bars_csv(const EnvelopeReport& report, size_t set, const CsvFormat& format = kCsvPoint);
// One row per supported node: its three resultants likewise.
std::string reactions_csv(const EnvelopeReport& report, size_t set,
                          const CsvFormat& format = kCsvPoint);
// `node` and for w (displacement Z), rotation_x and rotation_y the columns
// _max, _max_by, _max_by_distance, _min, ..., then the concurrent values;
// every node.
std::string displacements_csv(const EnvelopeReport& report, size_t set,
                              const CsvFormat& format = kCsvPoint);
// One row per position of every moving load.
std::string positions_csv(const EnvelopeReport& report, const CsvFormat& format = kCsvPoint);

}  // namespace grelha
