// The heading records at the top of the data file: the option records
// skipped, then the project, the client and the grid name.
#pragma once

#include <cstdint>
#include <string>

#include "run/run_io.h"

namespace grelha {

struct Headings {
  std::string project;    // 60 characters
  std::string client;     // 60 characters
  std::string grid_name;  // 20 characters
};

// Reads from io.data's current position.  The PROJETO/CLIENTE lines go to
// the report unit on the first reading only (the data file is read twice).
Headings read_headings(RunIo& io, int32_t report_unit, bool first_reading);

}  // namespace grelha
