// Side files against the manifest of their run.
#include "run_files/manifest_check.h"

#include <filesystem>
#include <fstream>

#include "platform/file_system.h"
#include "run/directory_lock.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run/manifest.h"
#include "run/padded_name.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

// The manifest of another data file of the directory that names `name`
// with the digest the file has now: the run that wrote it.
const ManifestInDirectory* writer_of(const std::vector<ManifestInDirectory>& manifests,
                                     const std::string& data_name, const std::string& name,
                                     const FileDigest& now) {
  // The caller's own manifest lies in the same directory, so it is passed over by its data file's
  // name before any digest is compared. The pointer returned points into `manifests` and lives
  // only as long as that vector.
  for (const ManifestInDirectory& m : manifests) {
    if (platform::same_file_name(m.manifest.data.name, data_name)) continue;
    const ManifestFile* f = find_side_file(m.manifest, name);
    // The name alone does not decide: two models can both record PESO.REA, and only the digest
    // tells whose contents are there now.
    if (f != nullptr && f->digest == now) return &m;
  }
  return nullptr;
}

// The manifest's side file of case `c` with the extension `extension`, or
// null.
const ManifestFile* side_file_with(const ManifestCase& c, const std::string& extension) {
  for (const ManifestFile& f : c.side_files) {
    // The size test keeps the subtraction from wrapping round and refuses a name that is nothing
    // but the extension. For PESO.REA and .REA the last 4 of 8 characters are compared.
    if (f.name.size() > extension.size() &&
        platform::same_file_name(f.name.substr(f.name.size() - extension.size()), extension)) {
      return &f;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<CaseSideFiles> side_files_of_cases(const std::string& data_path,
                                               const std::vector<std::string>& case_names) {
  std::vector<CaseSideFiles> files;
  // Every case starts with its plain names, so the return without a manifest and a case that finds
  // no match below both leave a usable entry at k.
  for (const std::string& name : case_names) files.push_back(plain_side_files(name));
  const std::string path = manifest_path(data_path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return files;
  const Manifest m = read_manifest(in, path);
  for (size_t k = 0; k < case_names.size(); ++k) {
    for (const ManifestCase& c : m.cases) {
      // Manifest cases count from 1 and k from 0, and the names given are padded with blanks.
      // Number and name must both agree: k = 0 with "PESO    " takes case 1 named PESO.
      if (c.number != static_cast<int32_t>(k + 1) || c.name != trimmed_name(case_names[k]))
        continue;
      const ManifestFile* rea = side_file_with(c, ".REA");
      const ManifestFile* plo = side_file_with(c, ".PLO");
      // The two names are replaced together or not at all, so a case never pairs a manifest name
      // with a plain one.
      if (rea != nullptr && plo != nullptr) files[k] = {rea->name, plo->name};
    }
  }
  return files;
}

std::optional<Manifest> check_files_against_manifest(
    const std::string& data_path, const std::vector<SideFile>& side_files,
    const std::optional<std::string>& listing_path) {
  const std::string path = manifest_path(data_path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const Manifest m = read_manifest(in, path);
  const fs::path data(data_path);
  const std::string data_name = platform::narrow_name(data.filename());
  const std::string dir = platform::narrow_name(data.parent_path());
  const std::string again = "; run grelha on " + data_name + " again";

  // As the system compares names: on Windows viga3.dat is VIGA3.DAT.
  if (!platform::same_file_name(m.data.name, data_name)) {
    // Data files that differ only in their extension share one manifest path: a run of VIGA.TXT
    // leaves its manifest where that of VIGA.DAT is looked for.
    fatal(0, path, 0, "written by the run of " + m.data.name + ", not of " + data_name + again);
  }
  const std::optional<FileDigest> data_now = digest_file(data_path);
  // This comes before the side files because they could still match the manifest while holding
  // results of the data as it was. A data file that gives no digest is reported as changed too.
  if (!data_now || *data_now != m.data.digest) {
    fatal(kDataUnit, data_path, 0, "changed since the run that " + path + " records" + again);
  }

  std::vector<ManifestInDirectory> others;
  bool others_read = false;
  for (const SideFile& f : side_files) {
    const std::string side = path_in(dir, f.name);
    const ManifestFile* recorded = find_side_file(m, f.name);
    if (recorded == nullptr) {
      // fatal throws, so `recorded` and, after the next test, `now` can be dereferenced below.
      fatal(f.unit, side, 0, "not among the side files that " + path + " records" + again);
    }
    const std::optional<FileDigest> now = digest_file(side);
    if (!now) fatal(f.unit, side, 0, "missing, though " + path + " names it" + again);
    if (*now == recorded->digest) continue;
    // The directory's other manifests are read only after a digest has failed to match; a run
    // whose files all match does not need them.
    if (!others_read) {
      others = manifests_in(dir);
      others_read = true;
    }
    // The file is refused either way; finding its writer only makes the message say which model's
    // run replaced it.
    if (const ManifestInDirectory* w = writer_of(others, data_name, f.name, *now)) {
      fatal(f.unit, side, 0,
            "written by the run of " + w->manifest.data.name + " (" + w->path +
                "), not by the run of " + data_name + again);
    }
    fatal(f.unit, side, 0, "changed since the run that " + path + " records" + again);
  }

  if (listing_path) check_listing_against_manifest(m, data_path, *listing_path);
  return m;
}

void check_listing_against_manifest(const Manifest& m, const std::string& data_path,
                                    const std::string& listing_path) {
  const std::string path = manifest_path(data_path);
  const std::string data_name = platform::narrow_name(fs::path(data_path).filename());
  const std::string again = "; run grelha on " + data_name + " again";
  // A manifest without a listing digest means the listing went to the screen, so a file at
  // listing_path is not that run's. This must precede the comparison below, which dereferences
  // m.listing.
  if (!m.listing) {
    fatal(kListingFileUnit, listing_path, 0,
          "not written by the run that " + path +
              " records: its listing went to the screen; run grelha on " + data_name +
              " with the listing to its file");
  }
  const std::optional<FileDigest> listing_now = digest_file(listing_path);
  if (!listing_now)
    fatal(kListingFileUnit, listing_path, 0, "missing, though " + path + " names it" + again);
  if (*listing_now != *m.listing) {
    fatal(kListingFileUnit, listing_path, 0,
          "changed since the run that " + path + " records" + again);
  }
}

}  // namespace grelha
