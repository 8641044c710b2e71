// Stiffness of one grid bar: the 3x3 basic stiffness of its three modes
// (twist, rotation of each end from the chord), where the end hinges act,
// the 6x3 mode matrix that maps the six end displacements (Z, rotation X,
// rotation Y at the initial node, then at the final node) onto the modes,
// and the 6x6 element stiffness K = M B M^T.  The assembly and the bar end
// forces use the same two factors.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/geometry_file.h"

namespace grelha {

using BasicStiffness = std::array<std::array<float, 3>, 3>;  // [i][j] = B(i+1,j+1)
using ModeMatrix = std::array<std::array<float, 3>, 6>;      // [k][j] = M(k+1,j+1)
using ElementStiffness = std::array<std::array<double, 6>, 6>;

// B from the bar record (its signs give the hinges) and the moduli and
// section constants of its property set, in 4-byte reals.
BasicStiffness basic_stiffness(const BarRecord& bar, const GeometryHeader& model);
BasicStiffness basic_stiffness(int32_t bar_start, int32_t bar_end, float length, float long_modulus,
                               float shear_modulus, float bending_inertia, float torsion_inertia);

// M from the length (its magnitude) and the direction cosines.
ModeMatrix mode_matrix(float length, float cos, float sin);

// K = M (B M^T) in 8-byte reals, every sum in increasing index order.
ElementStiffness element_stiffness(const BasicStiffness& b, const ModeMatrix& m);

}  // namespace grelha
