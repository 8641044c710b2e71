// The side files of a data file (and its listing, for the report) checked
// against the manifest its last run of grelha left beside it, before any
// of them is read: the data file must be the one that run analysed, and
// every side file of its load cases the one that run wrote (not missing,
// not changed since, not replaced by the run of another model of the
// directory), the listing the one it wrote to its file.  Without a
// manifest (a run of an earlier grelha) nothing is checked here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/manifest.h"
#include "run_files/case_results.h"

namespace grelha {

struct SideFile {
  std::string name;  // in the directory of the data file
  int unit;          // for the messages: 12 the REA file, 11 the PLO file
};

// The side files of the load cases `case_names` (file order) of the data
// file as the manifest of its run beside it names them: a run with
// --case-prefix names them after the data file too.  Without a manifest,
// or for a case the manifest does not record under its number and name,
// the names of a run without --case-prefix.
std::vector<CaseSideFiles> side_files_of_cases(const std::string& data_path,
                                               const std::vector<std::string>& case_names);

// Fatal with one line naming the file and what is wrong.  Returns the
// manifest read, for the identity of the run; nothing without one.
std::optional<Manifest> check_files_against_manifest(
    const std::string& data_path, const std::vector<SideFile>& side_files,
    const std::optional<std::string>& listing_path = std::nullopt);

// The listing at listing_path against the manifest m of the data file's
// run: written to its file by that run, not changed since.  Fatal with one
// line naming the listing otherwise.
void check_listing_against_manifest(const Manifest& m, const std::string& data_path,
                                    const std::string& listing_path);

}  // namespace grelha
