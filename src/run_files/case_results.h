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

// The two side files of a load case, named in the directory of the data
// file: PESO.REA and PESO.PLO, or PONTE-PESO.REA and PONTE-PESO.PLO after
// a run with --case-prefix.
struct CaseSideFiles {
  std::string rea;
  std::string plo;
};
// As a run without --case-prefix names them.
CaseSideFiles plain_side_files(const std::string& case_name);

struct CaseResults {
  std::string case_name;  // 8 characters, from the case header record
  std::string base_name;  // the case's part of its side files' names
  std::string rea_file;   // the side files read
  std::string plo_file;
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
// The same from the side files `files` (manifest_check.h finds them).
CaseResults read_case_results(const std::filesystem::path& dir, const std::string& case_name,
                              const CaseSideFiles& files, const GridPlan& plan);

}  // namespace grelha
