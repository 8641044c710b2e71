// The closing of the geometry at "FIMG": numbering gaps, undefined
// property sets and materials, the counts, the equation count and the band
// width, the statistics block, and the end-of-consistency box.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/geometry_state.h"

namespace grelha {

struct GeometryCounts {
  int32_t restraint_count = 0;        // directions with code 1
  int32_t restrained_node_count = 0;  // nodes with at least one code 1
  int32_t max_node_difference = 0;    // over bars without a fully fixed end
  int32_t band_width = 0;             // 3 x max_node_difference + 3
  int32_t equation_count = 0;         // 3 x node_count - restraint_count
  int64_t stiffness_term_count = 0;   // equation_count x band_width; passes 2^31
  int32_t property_count = 0;
  int32_t material_count = 0;
  int32_t hinge_count = 0;       // negative end nodes
  int32_t hinged_bar_count = 0;  // bars with at least one
};

// The closing at "FIMG", in this order: the node scan (restraint counts,
// numbering gap), the bar scan (largest node difference, numbering gap),
// the band width and the equation count, the property, material and hinge
// counts, the property and material checks, then the statistics block.
// With errors already counted it returns zero counts and writes nothing.
// The consistency box is written apart (write_consistency_box).
GeometryCounts close_geometry(GeometryState& s, const std::string& grid_name);

// The box with the error and warning counts, last output of the reading.
void write_consistency_box(GeometryState& s);

}  // namespace grelha
