// The results of one load case as a finished run of grelha leaves them in
// the two side files beside the data file: the forces along every bar from
// the PLO file and the nodal resultants from the REA file, each checked
// against the grid of the data file before it is drawn.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "loading/side_file_names.h"
#include "run_files/grid_plan.h"

namespace grelha {

struct CaseResults {
  std::string case_name;                    // 8 characters, from the case header record
  std::string base_name;                    // the side files' name without the extension
  std::vector<ResultStations> stations;     // bar b at index b - 1
  std::vector<ResultantRecord> resultants;  // node n at index n - 1
};

// Reads the REA and PLO files of the case from dir.  A missing file, a file
// that does not hold the results form of a finished run, or one that does
// not match the grid (node count, bar count, record length, bar lengths,
// node numbers) is fatal with a message that names the file and says what
// is wrong.
CaseResults read_case_results(const std::filesystem::path& dir, const std::string& case_name,
                              const GridPlan& plan);

}  // namespace grelha
