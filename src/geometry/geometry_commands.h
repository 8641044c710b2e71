// The section handlers of the geometry command loop, one per command.
// Each one reads the data records of its section, acts on the tables at
// once, echoes every record, and returns with the next section's title in
// state.title.
#pragma once

#include "geometry/geometry_state.h"
#include "run/record_reader.h"

namespace grelha {

void read_no_section(GeometryState& s, RecordReader& data);
void read_nogl_section(GeometryState& s, RecordReader& data);
void read_nogp_section(GeometryState& s, RecordReader& data);

void read_bar_section(GeometryState& s, RecordReader& data);
void read_barg_section(GeometryState& s, RecordReader& data);

void read_prop_section(GeometryState& s, RecordReader& data);
void read_matl_section(GeometryState& s, RecordReader& data);

void read_res_section(GeometryState& s, RecordReader& data);
void read_resg_section(GeometryState& s, RecordReader& data);

void read_rot_section(GeometryState& s, RecordReader& data);
void read_rotg_section(GeometryState& s, RecordReader& data);

}  // namespace grelha
