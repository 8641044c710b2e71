// The first reading of the geometry part of the data file: only the
// largest node and bar numbers, which give the extents of the node and bar
// tables.
#pragma once

#include <cstdint>

#include "run/record_reader.h"

namespace grelha {

struct TableExtents {
  int32_t node_count = 0;
  int32_t bar_count = 0;
};

// Reads from just after the grid name record up to and including the
// "FIMG" record.  Each section is scanned by a leading part of its
// command's layout; a title that is no keyword is scanned as a node
// section.  Zero and negative numbers raise nothing.  A file without
// "FIMG" ends in the reader's fatal end of file.
TableExtents pre_scan(RecordReader& data);

}  // namespace grelha
