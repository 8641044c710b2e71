// The final geometry reports on the listing: nodes with their restraints
// or springs, bars with their hinges, property sets and materials.
#pragma once

#include <cstdint>

#include "run/layout_text.h"
#include "geometry/geometry_closing.h"
#include "geometry/geometry_tables.h"
#include "geometry/headings.h"
#include "run/output_unit.h"

namespace grelha {

// The lines of the property and material reports, shared with the pictures
// tool's tables: set, material, area, bending inertia, torsion constant,
// height; material, Young's modulus, shear modulus, unit weight, thermal
// expansion coefficient.
inline constexpr LayoutText kPropertyLine = "(5X,I2,8X,I2,5X,E10.5,2(7X,E10.5),7X,F7.2)";
inline constexpr LayoutText kMaterialLine = "(5X,I2,1X,2(8X,E11.6),8X,E10.5,7X,E9.4)";

// Writes the console line (or the 22 blank lines when the listing is the
// screen) and the reports to the listing unit.  The node report leaves
// every restraint code other than 1 and 2 as 0, in the table itself: the
// work file is written from the result.
void write_final_geometry_reports(OutputUnit& console, OutputUnit* listing, int32_t listing_unit,
                                  const Headings& headings, const GeometryCounts& counts,
                                  GeometryTables& t);

}  // namespace grelha
