// The reference for the solver: the triangularisation of the stiffness
// band and the two substitutions of a load case in the literal order of
// their arithmetic.  The solution phase runs the same operations through
// band_solver.h, which the tests hold to these bit for bit.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/band_matrix.h"

namespace grelha {

// Gaussian elimination without row scaling, in place.
void reference_reduce_band(BandMatrix& band);

// x holds the load terms on entry; the forward substitution leaves the
// intermediate values, the backward one the displacements.
void reference_forward_substitution(const BandMatrix& reduced, std::vector<float>& x);
void reference_backward_substitution(const BandMatrix& reduced, std::vector<float>& x);

}  // namespace grelha
