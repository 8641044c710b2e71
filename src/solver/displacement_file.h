// The displacement work file DES.ARQ: one record per load case, in the
// order of CAR.ARQ, with the equation_count displacements and rotations in
// equation order.  No header, no case number, no closing record.
#pragma once

#include <vector>

#include "run/sequential_file.h"

namespace grelha {

void write_displacements(SequentialFile& file, const std::vector<float>& x);
std::vector<float> read_displacements(SequentialFile& file, size_t equation_count);

}  // namespace grelha
