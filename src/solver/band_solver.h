// Triangularisation of the stiffness band and the two substitutions of a
// load case, with the tests made around them: the zero diagonal of the
// assembled band and the vanished pivot of a mechanism.
// The loops here are the literal order of the arithmetic; the solution
// phase runs the same operations through fast_band_solver.h, which the
// tests hold to these bit for bit.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/band_matrix.h"

namespace grelha {

// The 4-byte real 1.0E-10 compared with the 8-byte diagonal terms.
inline constexpr float kZeroDiagonal = 1.0E-10f;
// A reduced pivot whose magnitude is at most this fraction of its
// assembled diagonal has lost every significant digit.
inline constexpr double kVanishedPivot = 1.0E-10;

// Equations whose assembled diagonal has a magnitude below kZeroDiagonal,
// in increasing order.
std::vector<int32_t> zero_diagonal_equations(const BandMatrix& band);

// Gaussian elimination without row scaling, in place.
void reduce_band(BandMatrix& band);

// The first equation whose reduced pivot is zero, not finite, or at most
// kVanishedPivot times the magnitude of its assembled diagonal; 0 when
// every pivot is sound.
int32_t first_vanished_pivot(const BandMatrix& reduced,
                             const std::vector<double>& assembled_diagonal);

// x holds the load terms on entry; the forward substitution leaves the
// intermediate values, the backward one the displacements.
void forward_substitution(const BandMatrix& reduced, std::vector<float>& x);
void backward_substitution(const BandMatrix& reduced, std::vector<float>& x);

}  // namespace grelha
