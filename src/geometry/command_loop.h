// The second reading of the geometry part of the data file: sections
// dispatched by their keywords until "FIMG" or a title that is no keyword.
// The geometry phase runs it with its consistency output; a tool that only
// wants the model (a drawing of the grid) runs it quietly.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/geometry_state.h"
#include "geometry/pre_scan.h"
#include "run/record_reader.h"

namespace grelha {

enum class ReadingEnd {
  kFimg,          // the closing checks follow
  kUnknownTitle,  // counted as an error; the consistency box follows at once
};

// Writes the grid name header, reads the first title and runs the sections.
// data stands just after the grid name record of the second reading; on
// kFimg it stands just after the "FIMG" record, which is s.title.
ReadingEnd run_geometry_commands(GeometryState& s, RecordReader& data,
                                 const std::string& grid_name);

}  // namespace grelha
