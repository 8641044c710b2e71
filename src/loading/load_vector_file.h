// The load work file CAR.ARQ: per load case the case record (its number)
// and the load vector record (the equation_count load terms in equation
// order, write_real_vector); after a clean last case a case record 0.  The
// loading phase writes it, the solution phase reads it; ESF.ARQ opens its
// cases with the same case record.
#pragma once

#include <cstdint>

#include "run/sequential_file.h"

namespace grelha {

void write_case_number(SequentialFile& file, int32_t case_number);
int32_t read_case_number(SequentialFile& file);

}  // namespace grelha
