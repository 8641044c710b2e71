// The report of a run as one page an engineer opens in a browser: the
// model (the grid picture, the counts, the property sets and materials),
// then per load case the extremes with where they occur, the reactions
// against the applied load, the three diagrams, and the full result tables
// folded until asked for.  Every number is printed as the listing prints
// it.
#pragma once

#include <string>
#include <vector>

#include "pictures/case_report.h"
#include "pictures/girders.h"
#include "pictures/picture_options.h"
#include "pictures/plan_cells.h"
#include "pictures/run_identity.h"
#include "run_files/case_results.h"
#include "run_files/grid_plan_reading.h"
#include "run_files/listing_results.h"

namespace grelha {

struct ReportInput {
  const GridReading& grid;
  std::string source;        // the data file's name
  std::string listing_name;  // the listing file's name
  const RunIdentity& identity;
  const std::vector<CaseResults>& results;  // per case, in file order
  const std::vector<PrintedCase>& printed;
  const std::vector<CaseReport>& reports;
  const PlanCells& cells;              // of the grid's plan, for the maps of every case
  const std::vector<Girder>& girders;  // drawn in elevation (--girders)
  const PictureOptions& options;
};

// The whole HTML document.
std::string write_report_page(const ReportInput& in);

}  // namespace grelha
