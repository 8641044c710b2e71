// The files of one run, all in the directory of its data file: the
// directory lock, the outputs staged under temporary names (the listing,
// the side files of every load case, the manifest), and the work files'
// paths.  The driver starts it once the data file is open and finishes it
// when the run ends normally: the manifest is written and every output
// replaces its old file together.  A run that fails, or a phase tested on
// its own (never started), leaves the old files alone or writes straight to
// the final names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run/directory_lock.h"
#include "run/file_identity.h"
#include "run/manifest.h"
#include "run/output_set.h"

namespace grelha {

// The answers of the dialogue as the manifest records them.
struct RunAnswers {
  int32_t listing_unit = 3;  // 1 the screen, 3 the listing file
  bool consistency_reports = false;
  bool diagrams_annulled = false;
};

class RunOutputs {
 public:
  RunOutputs();
  ~RunOutputs();  // an unfinished run: the temporaries go, the lock is given back
  RunOutputs(const RunOutputs&) = delete;
  RunOutputs& operator=(const RunOutputs&) = delete;

  // A file of the run with its unit, for the messages.
  struct FileOfRun {
    std::string name;
    int unit;
  };
  // The data file is open under `data_path` (as typed).  Before anything
  // is written, the listing `listing_path`, the manifest, the work files
  // (names in the directory of the data file) and the lock file are
  // checked against the data file; then the directory is checked and
  // locked (fatal with one line when it cannot be written or another run
  // holds it) and the data file's size and hash are taken.
  // Then, unless `replace_other_runs`, the listing and the manifest are
  // checked against the manifests of the directory: fatal when another
  // data file's run wrote them (other_runs.h).
  void start(const std::string& data_path, const std::string& listing_path,
             const std::vector<FileOfRun>& work_files, bool replace_other_runs = false);
  bool started() const { return set_ != nullptr; }

  // `name` in the directory of the data file.
  std::string path_of(const std::string& name) const;

  // The listing file `path` (the listing name built from the name typed)
  // staged; with the listing on the screen an old file stays.  Returns the
  // path to open.
  std::string stage_listing(const std::string& path, bool on_screen);
  // A side file of load case `case_number` staged under the directory of
  // the data file; returns the path the writer opens.
  std::string stage_side_file(int32_t case_number, const std::string& case_name,
                              const std::string& file_name, int unit);
  // A CSV table of load case `case_number` (whose side files were staged)
  // staged beside them; returns the path the writer opens.
  std::string stage_table(int32_t case_number, const std::string& file_name);
  // The path a side file staged earlier in the run is written under.
  std::string side_file_path(const std::string& file_name) const;
  // Where the writers of the output written under `written_path` (a path
  // the calls above returned) tell what they write, so that the manifest
  // takes its hash without reading it back and the disk has it before the
  // end (run/output_writes.h); null when the run was not started or the
  // path is written in place.
  OutputWrites* writes_of(const std::string& written_path);
  // A work file's path, put on the signal cleanup list;
  // work_files_deleted() takes them off again.
  std::string work_file_path(const std::string& name);
  void work_files_deleted();

  // The run ended normally with `exit_status`: the manifest is written and
  // every output replaces its old file.  Returns a line for standard error
  // for each other data file of the directory whose side files, as its run
  // wrote them, this run replaced.  Fatal when a file cannot be written or
  // renamed (the old files then stay, as far as none was renamed yet).
  std::vector<std::string> finish(const RunAnswers& answers, int exit_status);
  // The run failed: every temporary goes; the old files stay.
  void abandon();

 private:
  struct StagedCase {
    int32_t number;
    std::string name;
    std::vector<std::string> side_files;  // names in the directory
    std::vector<std::string> tables;      // names in the directory
  };
  // The manifest of the staged files.
  Manifest manifest_of_run(const RunAnswers& answers, int exit_status) const;
  // The digests of the staged outputs `finals` (their final paths): as
  // their writers told their bytes; those told otherwise (out of order,
  // or by a writer that tells nothing) read back, side by side.
  std::vector<std::optional<FileDigest>> digests_of(const std::vector<std::string>& finals) const;
  std::vector<std::string> replacement_notices() const;

  std::string data_path_;
  std::string dir_;  // empty: the current directory
  std::optional<FileIdentity> data_identity_;
  FileDigest data_digest_;
  std::string listing_path_;
  bool listing_on_screen_ = false;
  std::vector<StagedCase> cases_;
  std::vector<std::string> work_files_;
  // The lock outlives the staged outputs: they are discarded before it is
  // given back.
  std::unique_ptr<DirectoryLock> lock_;
  std::unique_ptr<OutputSet> set_;
};

}  // namespace grelha
