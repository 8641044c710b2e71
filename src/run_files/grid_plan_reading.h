// The grid of a data file read through the program's own geometry code
// (headings, pre-scan, the second reading and the closing checks, all
// quiet), so that generation series, redefinitions and hinges give the very
// model the analysis used; and the names of its load cases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run_files/grid_plan.h"

namespace grelha {

struct GridReading {
  GridPlan plan;                        // complete only when error_count is 0
  int32_t error_count = 0;              // "***ERRO" messages of the geometry
  int32_t warning_count = 0;            // "ATENCAO" messages
  std::vector<std::string> case_names;  // 8 characters each, file order
  std::string project;                  // the heading records, 60 characters each
  std::string client;
};

// Reads the data file at path.  A file that cannot be read, a field that
// is not a number or an early end of the file is fatal, as in the analysis.
// With geometry errors the plan is left empty and the load cases unread.
GridReading read_grid(const std::string& path);
// The same from the data file's text, read from `path` by the caller (the
// messages name it).
GridReading read_grid_text(const std::string& text, const std::string& path);

}  // namespace grelha
