// Unformatted work files and side files in Fortran-compatible form: the
// values of a record (record_codec.h), framed sequential records
// (sequential_file.h) and fixed-length direct records (direct_file.h).
// Each file kind keeps its record layouts in a header of its own beside
// the phase that writes it; this header gathers the three parts.
#pragma once

#include "run/direct_file.h"
#include "run/record_codec.h"
#include "run/sequential_file.h"
