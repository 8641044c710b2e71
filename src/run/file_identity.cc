// Files compared by device and inode.
#include "run/file_identity.h"

#include <sys/stat.h>

#include "run/fatal_error.h"

namespace grelha {

std::optional<FileIdentity> identity_of(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

void refuse_data_file(const std::optional<FileIdentity>& data, const std::string& path, int unit,
                      const std::string& what) {
  if (!data) return;
  const std::optional<FileIdentity> output = identity_of(path);
  if (output && *output == *data)
    fatal(unit, path, 0, "the " + what + " would overwrite the data file");
}

}  // namespace grelha
