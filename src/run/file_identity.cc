// Files compared by what the file system says they are.
#include "run/file_identity.h"

#include "run/fatal_error.h"

namespace grelha {

std::optional<FileIdentity> identity_of(const std::string& path) {
  return platform::file_identity(path);
}

void refuse_data_file(const std::optional<FileIdentity>& data, const std::string& path, int unit,
                      const std::string& what) {
  // Without an identity for the data file there is nothing to compare with, so every output is let
  // through.
  if (!data) return;
  const std::optional<FileIdentity> output = identity_of(path);
  // A path that reaches nothing has no identity and passes. The check has to come before the
  // output is opened, since an open in a "w" mode would already have emptied the data file.
  if (output && *output == *data)
    fatal(unit, path, 0, "the " + what + " would overwrite the data file");
}

const char* non_regular_kind(platform::PathKind::Kind kind) {
  static const struct {
    platform::PathKind::Kind kind;
    const char* text;
  } kKinds[] = {
      {platform::PathKind::kNone, nullptr},
      {platform::PathKind::kRegular, nullptr},
      {platform::PathKind::kDirectory, "a directory"},
      {platform::PathKind::kFifo, "a FIFO, not a regular file"},
      {platform::PathKind::kDevice, "a device, not a regular file"},
      {platform::PathKind::kSocket, "a socket, not a regular file"},
  };
  for (const auto& k : kKinds) {
    if (k.kind == kind) return k.text;
  }
  // A kind absent from the table still gets a text, so a caller that takes null for "regular"
  // refuses it.
  return "not a regular file";
}

}  // namespace grelha
