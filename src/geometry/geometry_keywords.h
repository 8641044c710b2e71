// The twelve keywords of the geometry part of the data file, one row each
// in the order in which a title is compared with them: the section handler
// of the second reading, the layout of the section's data records, and
// what the pre-scan counts in them.
#pragma once

#include <string_view>

#include "run/layout_text.h"
#include "geometry/geometry_state.h"
#include "run/data_section.h"

namespace grelha {

// What the number fields from column 5 raise in the pre-scan.
enum class ScanCount { kNothing, kNodes, kBars };

struct ScanRule {
  LayoutText layout;  // a leading part of the data-record layout
  ScanCount counts = ScanCount::kNothing;
  int fields = 0;      // how many number fields from column 5 count
  bool pairs = false;  // records in pairs (NOGP); the second of a pair counts
                       // whatever its columns 1 to 4 hold
};

// Reads the data records of one section, acting on the tables at once and
// echoing every record; the section ends at the next title.
using SectionHandler = void (*)(GeometryState&, DataSection&);

struct GeometryKeyword {
  std::string_view text;        // columns 1 to 4: upper case, blank-padded
  SectionHandler read_section;  // null for "FIMG", which ends the reading
  LayoutText layout;            // of the data records; the handler reads
                                // its fields in this order
  ScanRule scan;

  bool ends_reading() const { return read_section == nullptr; }
};

// The row of a title, compared exactly over the four columns; null for a
// title that is none of the twelve.
const GeometryKeyword* find_geometry_keyword(std::string_view title);

// The row whose scan rule the pre-scan applies to the section of a title:
// its own, or that of "NO  " for a title that is no keyword.
const GeometryKeyword& scanned_keyword(std::string_view title);

}  // namespace grelha
