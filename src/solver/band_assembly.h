// Assembly of the banded global stiffness: the element stiffness of each
// bar scattered at the equations of its two nodes, then the spring
// constants of the elastic supports on their diagonal terms.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/geometry_file.h"
#include "solver/band_matrix.h"
#include "solver/element_stiffness.h"

namespace grelha {

// Adds the element stiffness k of bar (its record gives the two nodes by
// magnitude) to the upper half held in band.  dof_code and offsets as in
// equation_numbering.h.
void add_bar_stiffness(BandMatrix& band, const BarRecord& bar, ElementStiffness k,
                       const std::vector<int32_t>& dof_code, const std::vector<int32_t>& offsets);

// Adds the spring constant of every direction with dof_code -1 to its
// diagonal term; springs holds 3 per node in the order of dof_code.
void add_spring_stiffness(BandMatrix& band, const std::vector<float>& springs,
                          const std::vector<int32_t>& dof_code,
                          const std::vector<int32_t>& offsets);

// Adds every bar of the geometry work file, read from its next bar record
// on, then the springs (empty when the model has none): the assembly of
// the solution phase.  The bars are read first; a large band's rows are
// then shared out in ranges among up to `threads` threads (fewer when the
// system refuses some), each computing the stiffness of the bars that
// reach its rows and adding them in the order of the bars: every term the
// bits of one pass.
void add_structure_stiffness(BandMatrix& band, SequentialFile& geometry_file,
                             const GeometryHeader& header, const std::vector<float>& springs,
                             const std::vector<int32_t>& offsets, int32_t threads = 1);

// The band of the structure held in the geometry work file, read from its
// first record: every bar's stiffness, then the springs, in the order of
// the solution phase.  For the benchmarks and the tests on real bands.
BandMatrix assemble_band(SequentialFile& geometry_file);

}  // namespace grelha
