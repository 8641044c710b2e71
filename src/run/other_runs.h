// Whose files a run is about to replace: the manifests of the directory
// tell which data file's run wrote each listing, manifest and side file.
// A run never replaces, unless told to, the listing or manifest of another
// data file's run (tabuleiro_v1.dat and tabuleiro_v2.dat both name
// tabuleir.L): it stops before writing anything.
#pragma once

#include <string>

namespace grelha {

// Fatal with one line when a manifest of the directory `dir` (empty: the
// current one) written by the run of another data file than `data_name`
// is `manifest_name` or names `listing_name` as its listing: the line
// names those files, the other data file, and the ways on (another
// folder, or --replace).  Names compare as the file system compares them
// (whatever the letter case on Windows).
void refuse_other_runs_outputs(const std::string& dir, const std::string& data_name,
                               const std::string& listing_name, const std::string& manifest_name);

}  // namespace grelha
