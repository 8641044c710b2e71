// The files a finished run of grelha left beside its data file, read by a
// companion tool once each and checked, from the very bytes it then
// parses, against the manifest that run left there: the data file must be
// the one that run analysed, every side file of its load cases the one it
// wrote (not missing, not changed since, not replaced by the run of
// another model of the directory), and the listing the one it wrote to
// its file.  A run replacing them meanwhile can make a check fail, never
// make a tool draw one run's bytes under another's check.  A manifest, a
// side file or a listing that is no regular file (a FIFO, a device) is
// refused by its kind before it is opened, so nothing waits on it.
// Without a manifest (a run of an earlier grelha) the files are read as
// they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/manifest.h"
#include "run_files/case_results.h"

namespace grelha {

class FinishedRun {
 public:
  // The run of the data file `data_path`: its manifest read when one
  // stands beside it, and then the data file, checked against it.  Fatal
  // with one line when the manifest is no regular file, is damaged or is
  // another data file's, or when the data file is missing or changed since.
  explicit FinishedRun(const std::string& data_path);

  bool has_manifest() const { return manifest_.has_value(); }
  // The manifest as it was read (the run's identity), or none.
  const std::optional<Manifest>& manifest() const { return manifest_; }
  // The side files of the load cases `case_names` (file order) as the
  // manifest names them: a run with --case-prefix names them after the
  // data file too.  Without a manifest, or for a case the manifest does
  // not record under its number and name, the names of a run without
  // --case-prefix.
  std::vector<CaseSideFiles> side_files_of_cases(const std::vector<std::string>& case_names) const;
  // The data file's text as it was checked; none without a manifest (the
  // file is then read as it is).
  const std::optional<std::string>& data_text() const { return data_text_; }

  // The side file `name` of the data file's directory (unit 12 the REA
  // file, 11 the PLO file), its first `kept` bytes held.  Fatal with one
  // line naming it when it is missing, no regular file, or not what the
  // manifest records.
  SideFileBytes side_file(const std::string& name, int unit, uint64_t kept) const;
  // The listing `path`, whole.  Fatal with one line naming it when it is
  // missing, no regular file, or not what the manifest records.
  std::string listing(const std::string& path) const;

 private:
  // Fatal, naming `shown` on `unit`: the file is not what the manifest
  // records, and which run wrote it when another model's manifest of the
  // directory records it as it is.
  [[noreturn]] void refuse_changed(int unit, const std::string& shown, const std::string& name,
                                   const FileDigest& now) const;

  std::string data_path_;
  std::string data_name_;
  std::string dir_;
  std::string manifest_path_;
  std::string again_;  // the advice that ends a refusal
  std::optional<Manifest> manifest_;
  std::optional<std::string> data_text_;
};

}  // namespace grelha
