// The geometry part of the data file read as the geometry phase reads it:
// headings, pre-scan, rewind, headings again, the sections into fresh
// tables, the closing at "FIMG" and the end-of-consistency box.  The phase
// runs it with its consistency output; a tool that only wants the model
// (a drawing of the grid) runs it quietly.
#pragma once

#include <cstdint>

#include "geometry/command_loop.h"
#include "geometry/geometry_closing.h"
#include "geometry/geometry_state.h"
#include "geometry/headings.h"
#include "run/run_io.h"

namespace grelha {

struct GeometryReading {
  GeometryState state;  // the tables, with the pre-scan's extents
  Headings headings;
  ReadingEnd end = ReadingEnd::kFimg;
  GeometryCounts counts;  // zero unless the reading ended at "FIMG"
};

// io.data stands just after the grid name record of the first reading.
// Messages are counted always and written only when report_unit is not 0.
GeometryReading read_geometry(RunIo& io, int32_t report_unit, int32_t diagrams_annulled);

}  // namespace grelha
