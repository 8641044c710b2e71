// The tool's private directory.
#include "envelope/private_dir.h"

#include <optional>
#include <string>
#include <system_error>

#include "platform/program_files.h"
#include "run/fatal_error.h"

namespace grelha {

namespace fs = std::filesystem;

PrivateDir::PrivateDir() {
  std::string failure;
  const std::optional<fs::path> made =
      platform::make_private_directory("grelha-envelope-", failure);
  if (!made) throw FatalError("cannot make the private directory of the run: " + failure);
  // Absolute: the analysis enters it and opens its files from there.
  path_ = *made;
}

PrivateDir::~PrivateDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace grelha
