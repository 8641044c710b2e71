// A finished run's files, each read once and checked from its bytes.
#include "run_files/finished_run.h"

#include <filesystem>

#include "platform/file_system.h"
#include "run/directory_lock.h"
#include "run/fatal_error.h"
#include "run/file_contents.h"
#include "run/file_identity.h"
#include "run/files_of_run.h"
#include "run/padded_name.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

// The manifest of another data file of the directory that names `name`
// with the digest the file has now: the run that wrote it.
const ManifestInDirectory* writer_of(const std::vector<ManifestInDirectory>& manifests,
                                     const std::string& data_name, const std::string& name,
                                     const FileDigest& now) {
  // The first match wins. The result points into `manifests`, which the caller must keep alive
  // while using it.
  for (const ManifestInDirectory& m : manifests) {
    if (platform::same_file_name(m.manifest.data.name, data_name)) continue;
    // The name alone proves nothing, since two data files with a case of the same name can both
    // record it; only the digest tells whose run left the present contents.
    const ManifestFile* f = find_side_file(m.manifest, name);
    if (f != nullptr && f->digest == now) return &m;
  }
  return nullptr;
}

// The manifest's side file of case `c` with the extension `extension`, or
// null.
const ManifestFile* side_file_with(const ManifestCase& c, const std::string& extension) {
  for (const ManifestFile& f : c.side_files) {
    // Compares the end of the name, so a prefix does not matter: PONTE-PESO.REA has 14 characters
    // and its last 4 are compared with .REA. The length test keeps the subtraction from wrapping
    // round and passes over a name that is nothing but the extension.
    if (f.name.size() > extension.size() &&
        platform::same_file_name(f.name.substr(f.name.size() - extension.size()), extension)) {
      return &f;
    }
  }
  return nullptr;
}

// The file `path` read with its digest, `kept` bytes held; nothing when it
// is missing.  Fatal, naming it on `unit` as a `what`, when it is no
// regular file or cannot be read.
std::optional<FileContents> read_hashed(const std::string& path, uint64_t kept, int unit,
                                        const std::string& what) {
  FileReadProblem problem;
  std::optional<FileContents> c = read_regular_file(path, kept, true, problem);
  // A missing file is left to the caller, which words that message itself; other problems end
  // here.
  if (!c && !problem.missing) fatal(unit, path, 0, "the " + what + " is " + problem.text);
  return c;
}

}  // namespace

// Settles which of two modes the object works in. With a manifest, the data file is checked here
// and the other files as they are asked for; without one, manifest_ stays empty and the later
// methods read files unchecked. The names and again_ are set first because the messages below use
// them.
FinishedRun::FinishedRun(const std::string& data_path)
    : data_path_(data_path), manifest_path_(manifest_path(data_path)) {
  const fs::path data(data_path);
  data_name_ = platform::narrow_name(data.filename());
  dir_ = platform::narrow_name(data.parent_path());
  again_ = "; run grelha on " + data_name_ + " again";

  const platform::PathKind kind = platform::kind_of(manifest_path_);
  // Leaves data_text_ empty too: the data file is not read here in this case.
  if (kind.kind == platform::PathKind::kNone) return;  // an earlier grelha's run
  if (const char* what = non_regular_kind(kind.kind)) {
    fatal(0, manifest_path_, 0, std::string("the manifest is ") + what);
  }
  manifest_ = read_manifest_file(manifest_path_, manifest_path_);
  // As the system compares names: on Windows viga3.dat is VIGA3.DAT.
  if (!platform::same_file_name(manifest_->data.name, data_name_)) {
    fatal(0, manifest_path_, 0,
          "written by the run of " + manifest_->data.name + ", not of " + data_name_ + again_);
  }
  FileReadProblem problem;
  // Holding as many bytes as the manifest records is enough: a file that passes the digest check
  // has that size and is held whole.
  std::optional<FileContents> c =
      read_regular_file(data_path_, manifest_->data.digest.size, true, problem);
  if (!c && problem.missing) {
    fatal(kDataUnit, data_path_, 0, "cannot open the data file: " + problem.text);
  }
  if (!c) fatal(kDataUnit, data_path_, 0, "the data file is " + problem.text);
  if (*c->digest != manifest_->data.digest) {
    fatal(kDataUnit, data_path_, 0,
          "changed since the run that " + manifest_path_ + " records" + again_);
  }
  // The very bytes that were hashed are kept, so a later change on the disk cannot slip in between
  // check and use.
  data_text_ = std::move(c->bytes);
}

std::vector<CaseSideFiles> FinishedRun::side_files_of_cases(
    const std::vector<std::string>& case_names) const {
  std::vector<CaseSideFiles> files;
  // Every case starts with its plain names, and the manifest replaces them only where it has a
  // full match; the result thus has one entry per case, in the order given.
  for (const std::string& name : case_names) files.push_back(plain_side_files(name));
  if (!manifest_) return files;
  for (size_t k = 0; k < case_names.size(); ++k) {
    for (const ManifestCase& c : manifest_->cases) {
      // Cases are numbered from 1, so index 0 looks for number 1. The name must agree too, and is
      // trimmed first because the names passed in may be padded with blanks.
      if (c.number != static_cast<int32_t>(k + 1) || c.name != trimmed_name(case_names[k])) {
        continue;
      }
      const ManifestFile* rea = side_file_with(c, ".REA");
      const ManifestFile* plo = side_file_with(c, ".PLO");
      // Both or neither: a case with only one of the two recorded keeps its plain names, so that a
      // pair is never mixed from two sources.
      if (rea != nullptr && plo != nullptr) files[k] = {rea->name, plo->name};
    }
  }
  return files;
}

// Called once a digest has failed to match, and ends in a fatal message on both paths. The
// manifests of the directory are read only now, to say whether another data file's run wrote over
// the file; `others` must outlive `w`, which points into it.
void FinishedRun::refuse_changed(int unit, const std::string& shown, const std::string& name,
                                 const FileDigest& now) const {
  const std::vector<ManifestInDirectory> others = manifests_in(dir_);
  if (const ManifestInDirectory* w = writer_of(others, data_name_, name, now)) {
    fatal(unit, shown, 0,
          "written by the run of " + w->manifest.data.name + " (" + w->path +
              "), not by the run of " + data_name_ + again_);
  }
  fatal(unit, shown, 0, "changed since the run that " + manifest_path_ + " records" + again_);
}

SideFileBytes FinishedRun::side_file(const std::string& name, int unit, uint64_t kept) const {
  const std::string path = path_in(dir_, name);
  if (!manifest_) return read_side_file(path, unit, kept);
  const ManifestFile* recorded = find_side_file(*manifest_, name);
  // Refused before the disk is touched: a file of that name may exist, but this run did not record
  // it.
  if (recorded == nullptr) {
    fatal(unit, path, 0, "not among the side files that " + manifest_path_ + " records" + again_);
  }
  std::optional<FileContents> c = read_hashed(path, kept, unit, "side file");
  if (!c) fatal(unit, path, 0, "missing, though " + manifest_path_ + " names it" + again_);
  // refuse_changed does not come back, so the return below is reached only with matching digests.
  if (*c->digest != recorded->digest) refuse_changed(unit, path, name, *c->digest);
  return {path, c->size, std::move(c->bytes)};
}

std::string FinishedRun::listing(const std::string& path) const {
  if (!manifest_) {
    FileReadProblem problem;
    // With no recorded size to go by, the limit is the largest there is and the whole listing is
    // held.
    std::optional<FileContents> c = read_regular_file(path, UINT64_MAX, false, problem);
    if (!c && problem.missing) {
      fatal(kListingFileUnit, path, 0,
            "the listing is missing: the report needs the listing of a finished run of grelha "
            "in the directory of the data file");
    }
    if (!c) fatal(kListingFileUnit, path, 0, "the listing is " + problem.text);
    return std::move(c->bytes);
  }
  // Whatever file lies at `path` is then not this run's listing, so it is refused without being
  // opened.
  if (!manifest_->listing) {
    fatal(kListingFileUnit, path, 0,
          "not written by the run that " + manifest_path_ +
              " records: its listing went to the screen; run grelha on " + data_name_ +
              " with the listing to its file");
  }
  std::optional<FileContents> c =
      read_hashed(path, manifest_->listing->size, kListingFileUnit, "listing");
  if (!c)
    fatal(kListingFileUnit, path, 0, "missing, though " + manifest_path_ + " names it" + again_);
  // Unlike a changed side file, a changed listing is not traced to another data file's run.
  if (*c->digest != *manifest_->listing) {
    fatal(kListingFileUnit, path, 0,
          "changed since the run that " + manifest_path_ + " records" + again_);
  }
  return std::move(c->bytes);
}

}  // namespace grelha
