// Bar end forces of a load case: the end displacements of a bar gathered
// from the case's displacement vector, turned into its shear, bending
// moments and torque through the bar's basic stiffness and mode matrix, plus
// its fixed-end actions; and the two listing lines per bar.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/geometry_file.h"
#include "run/output_unit.h"
#include "solver/element_stiffness.h"

namespace grelha {

// Z, rotation X, rotation Y of the initial node, then of the final node.
using EndDisplacements = std::array<float, 6>;
// Internal actions along the bar from its initial node: V1 M1 T1 V2 M2 T2.
using EndForces = std::array<float, 6>;

// The six end displacements of the bar from node i to node j.  offsets are
// the equation offsets of the nodes (node_equation_offsets); a fixed
// direction contributes 0, a free or spring direction its equation's value.
EndDisplacements gather_end_displacements(const std::vector<int32_t>& dof_code,
                                          const std::vector<int32_t>& offsets,
                                          const std::vector<float>& displacements, int32_t i,
                                          int32_t j);

// E from B, M, u, the signed length and the fixed-end actions F (V1 M1 T1
// V2 M2 T2 of the bar loads), all in 4-byte reals.
EndForces bar_end_forces(const BasicStiffness& b, const ModeMatrix& m, const EndDisplacements& u,
                         float length, const std::array<float, 6>& fixed_end);

void write_end_forces_heading(OutputUnit* listing);
// Two lines and a blank line: bar, initial node and its V M T, final node
// and its V M T.
void write_end_forces(OutputUnit* listing, int32_t bar, int32_t i, int32_t j, const EndForces& e);

}  // namespace grelha
