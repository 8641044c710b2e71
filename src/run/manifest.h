// The manifest of a run: a small text file beside the listing that ties
// the outputs to their model.  It names the data file (size and SHA-256 of
// its contents), the answers of the dialogue, the listing, each load case
// with its side files (sizes and hashes), the exit status and the date, so
// that a tool reading side files can tell whether they are still the ones
// this data file's run wrote.  The format is described in README.md.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace grelha {

struct FileDigest {
  uint64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
  bool operator==(const FileDigest& o) const { return size == o.size && sha256 == o.sha256; }
  bool operator!=(const FileDigest& o) const { return !(*this == o); }
};

// The size and hash of a file's contents, or nothing when it cannot be
// read or is not a regular file.
std::optional<FileDigest> digest_file(const std::string& path);
// The same for several files, hashed side by side on the machine's cores
// (the side files of a large grid run to tens of megabytes each).
std::vector<std::optional<FileDigest>> digest_files(const std::vector<std::string>& paths);

struct ManifestFile {
  std::string name;  // in the manifest's directory
  FileDigest digest;
};

struct ManifestCase {
  int32_t number = 0;
  std::string name;                      // the case name, trailing blanks dropped
  std::vector<ManifestFile> side_files;  // the REA file, then the PLO file
  std::vector<ManifestFile> tables;      // its CSV tables, when the run wrote them
};

struct Manifest {
  ManifestFile data;
  std::string data_answer;   // the first answer, the name as typed
  int32_t listing_unit = 3;  // 1 the screen, 3 the listing file
  bool consistency_reports = false;
  bool diagrams_annulled = false;
  std::string listing_name;
  std::optional<FileDigest> listing;  // none when the listing went to the screen
  std::vector<ManifestCase> cases;
  int exit_status = 0;
  // The program that ran and its version ("grelha", "1.0.0"); empty in
  // the manifest of a grelha that did not record them.
  std::string program;
  std::string program_version;
  std::string date;  // UTC, "2025-01-31T12:34:56Z"
};

// The longest line a manifest may hold: its longest lines hold a name,
// each byte of it at most four characters long.  A longer line is damaged,
// found as soon as the limit is passed: memory never grows with the line
// (another model's manifest in the directory costs every run nothing).
inline constexpr size_t kLongestManifestLine = 65536;

void write_manifest(std::ostream& out, const Manifest& m);
// Fatal "NAME, record R: ..." on anything that is not a whole manifest.
Manifest read_manifest(std::istream& in, const std::string& file_name);
// Whether the first line is a manifest's (a file of another kind is not).
bool looks_like_manifest(std::istream& in);

// The side file `name` of the manifest, or null.
const ManifestFile* find_side_file(const Manifest& m, const std::string& name);

// The manifest of a data file: in its directory, named after it as its
// listing is (the base name up to its first full stop or blank, at most 8
// characters), with the extension .MAN: sub/VIGA.DAT gives sub/VIGA.MAN.
std::string manifest_path(const std::string& data_path);

struct ManifestInDirectory {
  std::string path;
  Manifest manifest;
};
// The readable manifests of a directory (empty: the current one); files of
// another kind (a FIFO or a device is never opened), or damaged, are
// passed over.
std::vector<ManifestInDirectory> manifests_in(const std::string& dir);

// The time now, UTC, in the manifest's form.
std::string utc_date_now();

}  // namespace grelha
