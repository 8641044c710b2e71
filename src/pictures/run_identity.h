// Which run a report page shows: the program that ran and its version,
// the date of the run, and the files it analysed with their sizes and
// SHA-256 hashes, as the run's manifest records them; written at the head
// of the page and, in print, at the head of every sheet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/manifest.h"

namespace grelha {

struct IdentifiedFile {
  std::string role;  // "DADOS", "CARGAS MOVEIS"
  std::string name;
  FileDigest digest;
};

struct RunIdentity {
  std::string program;  // "GRELHA 1.0.0"; empty when the manifest does not say
  std::string date;     // UTC, as the manifest writes it; empty when unknown
  std::vector<IdentifiedFile> files;
  bool from_manifest = false;
};

// The identity of a run of grelha on the data file `data_name`: from its
// manifest when the run left one, else the data file as it is now
// (digested here) with the program and the date unknown.
RunIdentity run_identity(const std::optional<Manifest>& manifest, const std::string& data_path);

// The lines that say it: the program, the date and the first file's name
// and size; then each file's hash.  The page prints them in its heading
// and at the head of every printed sheet.
std::vector<std::string> identity_lines(const RunIdentity& identity);

}  // namespace grelha
