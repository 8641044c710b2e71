// The files of one run.
#include "run/run_outputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/file_replacement.h"
#include "platform/file_system.h"
#include "platform/streams.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run/other_runs.h"
#include "run/padded_name.h"
#include "run/signal_cleanup.h"
#include "run/temporary_names.h"
#include "run/version.h"

namespace grelha {
namespace {

// "obras/VIGA.DAT" gives "VIGA.DAT"; a path without a slash comes back whole, and one that ends in
// a slash gives an empty name.
std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The manifest is read back by the companion tools and by later runs: one
// that is a FIFO or a device (not through a link, which the run replaces)
// would hold the run at its end, so it is refused before anything is
// written.
void refuse_non_regular_manifest(const std::string& path) {
  if (platform::is_symbolic_link(path)) return;
  if (const char* kind = non_regular_kind(platform::kind_of(path).kind)) {
    fatal(0, path, 0, std::string("the manifest is ") + kind);
  }
}

// Writes the whole text to `path`; fatal, named `shown`, when it cannot.
void write_text_file(const std::string& path, const std::string& shown, const std::string& text) {
  std::string reason;
  std::FILE* file = platform::open_file(path, "wb", reason);
  if (file == nullptr) fatal(0, shown, 0, "cannot create the file: " + reason);
  // The result is kept rather than acted on at once, so that the file is closed after a short
  // write too. The close counts as part of the write, since buffered bytes may fail only there.
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    fatal(0, shown, 0, std::string("cannot write the file: ") + std::strerror(errno));
  }
}

}  // namespace

RunOutputs::RunOutputs() = default;

RunOutputs::~RunOutputs() { abandon(); }

void RunOutputs::start(const std::string& data_path, const std::string& listing_path,
                       const std::vector<FileOfRun>& work_files, bool replace_other_runs) {
  data_path_ = data_path;
  const size_t slash = data_path.rfind('/');
  // "obras/VIGA.DAT" gives "obras" and a bare "VIGA.DAT" gives the empty string, the current
  // directory. For "/VIGA.DAT" the slash is at 0 and one character is kept, so the root does not
  // turn into the current directory.
  dir_ = slash == std::string::npos ? "" : data_path.substr(0, slash == 0 ? 1 : slash);
  data_identity_ = identity_of(data_path);
  refuse_data_file(data_identity_, listing_path, 3, "listing file");
  refuse_data_file(data_identity_, manifest_path(data_path), 0, "manifest");
  // Work files come as names, which path_of() places in dir_; that is why dir_ is set before these
  // checks.
  for (const FileOfRun& f : work_files) {
    refuse_data_file(data_identity_, path_of(f.name), f.unit, "work file");
  }
  lock_ = std::make_unique<DirectoryLock>(dir_, data_identity_);
  // Holding the lock, no other run lives in the directory: the
  // temporaries of runs killed outright go (those of a live owner stay).
  remove_dead_temporaries(dir_);
  refuse_non_regular_manifest(manifest_path(data_path));
  if (!replace_other_runs) {
    refuse_other_runs_outputs(dir_, base_name(data_path), base_name(listing_path),
                              base_name(manifest_path(data_path)));
  }
  // Taken once, here, and kept for the manifest: a data file edited while the run goes on does not
  // change what the manifest records.
  const std::optional<FileDigest> digest = digest_file(data_path);
  if (!digest)
    fatal(kDataUnit, data_path, 0,
          std::string("cannot read the data file: ") + std::strerror(errno));
  data_digest_ = *digest;
  // Made last, because started() tests this pointer: a start that is fatal at an earlier step
  // leaves the object not started, with nothing staged.
  set_ = std::make_unique<OutputSet>(data_identity_);
}

std::string RunOutputs::path_of(const std::string& name) const { return path_in(dir_, name); }

// The path and the screen flag are kept for manifest_of_run(), so a started run calls this before
// finish().
std::string RunOutputs::stage_listing(const std::string& path, bool on_screen) {
  listing_path_ = path;
  listing_on_screen_ = on_screen;
  if (!started()) return path;
  return set_->stage(path, 3, "listing file",
                     on_screen ? OutputSet::Existing::kKeep : OutputSet::Existing::kReplace);
}

std::string RunOutputs::stage_side_file(int32_t case_number, const std::string& case_name,
                                        const std::string& file_name, int unit) {
  const std::string path = path_of(file_name);
  if (!started()) return path;
  // A new entry opens whenever the number differs from that of the last one, so the side files of
  // a case must be staged one after another. Cases 1, 1, 2 make two entries; 1, 2, 1 would make
  // three, with case 1 in two of them. The name is taken from the call that opens the entry.
  if (cases_.empty() || cases_.back().number != case_number) {
    cases_.push_back({case_number, trimmed_name(case_name), {}, {}});
  }
  cases_.back().side_files.push_back(file_name);
  return set_->stage(path, unit, "side file");
}

std::string RunOutputs::stage_table(int32_t case_number, const std::string& file_name) {
  const std::string path = path_of(file_name);
  if (!started()) return path;
  // The entry must exist already, made by stage_side_file(); a table whose number matches no entry
  // is staged all the same but does not get into the manifest.
  for (StagedCase& c : cases_) {
    if (c.number == case_number) c.tables.push_back(file_name);
  }
  return set_->stage(path, 0, "CSV table");
}

std::string RunOutputs::side_file_path(const std::string& file_name) const {
  const std::string path = path_of(file_name);
  if (!started()) return path;
  // A path without a temporary is returned as it is, the name under which the file stands.
  const std::string* temporary = set_->temporary_of(path);
  return temporary != nullptr ? *temporary : path;
}

std::string RunOutputs::work_file_path(const std::string& name) {
  const std::string path = path_of(name);
  if (!started()) return path;
  // Listed before the caller creates the file, so that no signal can fall between the creation and
  // the listing. A run that was not started lists nothing.
  add_cleanup_path(path);
  work_files_.push_back(path);
  return path;
}

void RunOutputs::work_files_deleted() {
  for (const std::string& path : work_files_) remove_cleanup_path(path);
  // Emptied so that a second call, as on a failure after the work files are gone, has nothing left
  // to take off.
  work_files_.clear();
}

// Must run before the commit: it hashes the old files under their final names, and afterwards
// those names hold this run's own output.
std::vector<std::string> RunOutputs::replacement_notices() const {
  std::vector<std::string> notices;
  const std::string data_name = base_name(data_path_);
  for (const ManifestInDirectory& other : manifests_in(dir_)) {
    // The manifest of an earlier run of the same data file is no other run's, and replacing its
    // files needs no notice.
    if (platform::same_file_name(other.manifest.data.name, data_name)) continue;
    std::string replaced;
    for (const StagedCase& c : cases_) {
      for (const std::string& f : c.side_files) {
        // Only the other run's file as it wrote it counts: one this
        // model's earlier run replaced already was told then.
        const ManifestFile* theirs = find_side_file(other.manifest, f);
        // A file that is gone or cannot be read has no digest, which compares unequal to the
        // recorded one, so it is passed over as well.
        if (theirs == nullptr || digest_file(path_of(f)) != theirs->digest) continue;
        replaced += (replaced.empty() ? "" : ", ") + f;
      }
    }
    if (!replaced.empty()) {
      notices.push_back("grelha: this run replaces " + replaced + ", side files of the run of " +
                        other.manifest.data.name + " (" + other.path +
                        "), whose pictures and report cannot be made until it is run again; "
                        "--case-prefix keeps the side files of each data file apart");
    }
  }
  return notices;
}

Manifest RunOutputs::manifest_of_run(const RunAnswers& answers, int exit_status) const {
  Manifest m;
  m.data = {base_name(data_path_), data_digest_};
  m.data_answer = data_path_;
  m.listing_unit = answers.listing_unit;
  m.consistency_reports = answers.consistency_reports;
  m.diagrams_annulled = answers.diagrams_annulled;
  m.listing_name = base_name(listing_path_);

  // Every staged file hashed at once, side by side.  A device or a pipe
  // written in place has no contents to name: a listing sent there is
  // recorded as one on the screen, a side file there is left out.
  const bool listing_hashed = !listing_on_screen_ && !set_->written_in_place(listing_path_);
  // This test picks the files in both passes below, the one that collects paths and the one that
  // hands out digests. It must give the same answer in both, or the digests shift to the wrong
  // files.
  auto hashed = [&](const std::string& f) { return !set_->written_in_place(path_of(f)); };
  std::vector<std::string> temporaries;
  // The dereference relies on the listing having been staged; side files and tables go through
  // side_file_path(), which falls back to the final path.
  if (listing_hashed) temporaries.push_back(*set_->temporary_of(listing_path_));
  for (const StagedCase& c : cases_) {
    for (const std::string& f : c.side_files) {
      if (hashed(f)) temporaries.push_back(side_file_path(f));
    }
    for (const std::string& f : c.tables) {
      if (hashed(f)) temporaries.push_back(side_file_path(f));
    }
  }
  const std::vector<std::optional<FileDigest>> digests = digest_files(temporaries);
  // Digests are matched to files by position alone: the listing, then for each case its side files
  // and its tables. With a listing and a case of two side files and one table they are 0, 1 and 2,
  // and 3; without a hashed listing the first side file takes 0. A change of order in one pass
  // must be made in the other.
  size_t next = 0;
  auto digest_of = [&](const std::string& shown) {
    const std::optional<FileDigest>& d = digests[next++];
    if (!d) fatal(0, shown, 0, std::string("cannot read the file back: ") + std::strerror(errno));
    return *d;
  };
  if (listing_hashed) m.listing = digest_of(listing_path_);
  for (const StagedCase& c : cases_) {
    // The case is recorded even when none of its files is hashed; its lists are then empty.
    ManifestCase mc{c.number, c.name, {}, {}};
    for (const std::string& f : c.side_files) {
      if (hashed(f)) mc.side_files.push_back({f, digest_of(path_of(f))});
    }
    for (const std::string& f : c.tables) {
      if (hashed(f)) mc.tables.push_back({f, digest_of(path_of(f))});
    }
    m.cases.push_back(std::move(mc));
  }
  m.exit_status = exit_status;
  m.program = "grelha";
  m.program_version = kVersion;
  m.date = utc_date_now();
  return m;
}

// Every output must be closed by its writer before this call, because the temporaries are read
// back for their digests and bytes still in a buffer would be missed. A run that was never started
// writes no manifest and has no notices.
std::vector<std::string> RunOutputs::finish(const RunAnswers& answers, int exit_status) {
  if (!started()) return {};
  const Manifest m = manifest_of_run(answers, exit_status);
  const std::vector<std::string> told = replacement_notices();
  const std::string manifest = manifest_path(data_path_);
  {
    std::ostringstream text;
    write_manifest(text, m);
    // The text goes to the temporary path that stage() returns, while a failure names the final
    // path, the one the user knows. The manifest was put together before this, so it does not list
    // itself.
    write_text_file(set_->stage(manifest, 0, "manifest"), manifest, text.str());
  }
  // Up to here a fatal error leaves the old files under their names, apart from outputs written in
  // place; the manifest is staged before this so that it changes over with the files it describes.
  set_->commit();
  return told;
}

// The destructor calls this after a finished run too, when set_ is still held, so discard() must
// leave committed files alone. The lock is not given back here but when the object is destroyed.
void RunOutputs::abandon() {
  if (set_) set_->discard();
}

}  // namespace grelha
