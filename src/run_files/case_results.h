// The results of one load case as a finished run of grelha leaves them in
// the two side files beside the data file: the forces along every bar from
// the PLO file and the nodal resultants from the REA file, each checked
// against the grid of the data file before it is drawn.  The files are
// read once and parsed from the bytes read, so that a tool that checks
// those bytes first (run_files/finished_run.h) draws what it checked.
#pragma once

#include <cstdint>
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

// A side file as read from the disk: the path its messages name, its size
// and its first bytes, at least those the grid reads (side_file_bytes_read).
struct SideFileBytes {
  std::string path;
  uint64_t size = 0;
  std::string bytes;
};

// A side file read as it is (no manifest checks it), its first `kept`
// bytes held; fatal when it is missing or no regular file.
SideFileBytes read_side_file(const std::string& path, int unit, uint64_t kept);

// The most bytes of a side file (REA or PLO, by its unit) that the grid's
// results take: the whole REA file, the PLO records of its bars.
uint64_t side_file_bytes_read(int unit, const GridPlan& plan);

// The results of the case from the bytes of its two side files, named
// `files` in the directory.  A file that does not hold the results form
// of a finished run, or one that does not match the grid (node count, bar
// count, record length, bar lengths, node numbers), is fatal with a
// message that names the file and says what is wrong.
CaseResults parse_case_results(const SideFileBytes& rea, const SideFileBytes& plo,
                               const std::string& case_name, const CaseSideFiles& files,
                               const GridPlan& plan);

// The same, the REA and PLO files of the case read from dir as they are:
// a missing one, or one that is no regular file, is fatal too.
CaseResults read_case_results(const std::filesystem::path& dir, const std::string& case_name,
                              const GridPlan& plan);
// The same from the side files `files` (a run's manifest names them:
// FinishedRun::side_files_of_cases).
CaseResults read_case_results(const std::filesystem::path& dir, const std::string& case_name,
                              const CaseSideFiles& files, const GridPlan& plan);

}  // namespace grelha
