// The section handlers of the geometry command loop, one per command (the
// keyword table gives each its data-record layout).  Each one reads the
// data records of its section, acts on the tables at once and echoes every
// record; the section's reader is left at the next title.
#pragma once

#include "geometry/geometry_state.h"
#include "run/data_section.h"
#include "run/generated_series.h"

namespace grelha {

void read_no_section(GeometryState& s, DataSection& section);
void read_nogl_section(GeometryState& s, DataSection& section);
void read_nogp_section(GeometryState& s, DataSection& section);

void read_bar_section(GeometryState& s, DataSection& section);
void read_barg_section(GeometryState& s, DataSection& section);

void read_prop_section(GeometryState& s, DataSection& section);
void read_matl_section(GeometryState& s, DataSection& section);

void read_res_section(GeometryState& s, DataSection& section);
void read_resg_section(GeometryState& s, DataSection& section);

void read_rot_section(GeometryState& s, DataSection& section);
void read_rotg_section(GeometryState& s, DataSection& section);

}  // namespace grelha
