// The identity of a run, from its manifest.
#include "pictures/run_identity.h"

#include <filesystem>

#include "platform/file_system.h"

namespace grelha {

// Gathers what identifies a run and words it for the page. With a manifest, name and digest are
// copied from it and the data file is not read; without one, the file is digested now and program
// and date stay empty, which identity_lines turns into fixed phrases.
RunIdentity run_identity(const std::optional<Manifest>& manifest, const std::string& data_path) {
  RunIdentity id;
  const std::string name = platform::narrow_name(std::filesystem::path(data_path).filename());
  if (manifest) {
    id.from_manifest = true;
    if (!manifest->program.empty()) {
      id.program = manifest->program + " " + manifest->program_version;
      // Only a to z shift, so digits, dots and other bytes stay.
      for (char& c : id.program) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    id.date = manifest->date;
    id.files.push_back({"DADOS", manifest->data.name, manifest->data.digest});
    return id;
  }
  const std::optional<FileDigest> now = digest_file(data_path);
  id.files.push_back({"DADOS", name, now ? *now : FileDigest{}});
  return id;
}

std::vector<std::string> identity_lines(const RunIdentity& id) {
  std::string head = id.program.empty() ? "PROGRAMA E VERSAO NAO REGISTRADOS" : id.program;
  head +=
      " | RODADA " + (id.date.empty() ? std::string("SEM MANIFESTO, DATA DESCONHECIDA") : id.date);
  std::vector<std::string> lines{head};
  for (const IdentifiedFile& f : id.files) {
    // Names and sizes join the first line while each hash gets its own, so two files give three
    // lines.
    lines[0] += " | " + f.role + " " + f.name + ", " + std::to_string(f.digest.size) + " BYTES";
    lines.push_back("SHA-256 " + f.role + " " +
                    (f.digest.sha256.empty() ? std::string("ILEGIVEL") : f.digest.sha256));
  }
  return lines;
}

}  // namespace grelha
