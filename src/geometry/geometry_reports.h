// The final geometry reports on the listing: nodes with their restraints
// or springs, bars with their hinges, property sets and materials.
#pragma once

#include <cstdint>

#include "geometry/geometry_closing.h"
#include "geometry/geometry_tables.h"
#include "geometry/headings.h"
#include "run/output_unit.h"

namespace grelha {

// Writes the console line (or the 22 blank lines when the listing is the
// screen) and the reports to the listing unit.  The node report leaves
// every restraint code other than 1 and 2 as 0, in the table itself: the
// work file is written from the result.
void write_final_geometry_reports(OutputUnit& console, OutputUnit* listing,
                                  int32_t listing_unit, const Headings& headings,
                                  const GeometryCounts& counts, GeometryTables& t);

}  // namespace grelha
