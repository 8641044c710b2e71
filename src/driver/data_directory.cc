// Entering the directory of the data file.
#include "driver/data_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "run/fatal_error.h"

namespace grelha {

DataPath split_data_path(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

void enter_data_directory(const std::string& directory, const std::string& shown) {
  size_t start = 0;
  if (!directory.empty() && directory[0] == '/') {
    if (::chdir("/") != 0) {
      fatal(6, shown, 0, std::string("cannot open the data file: ") + std::strerror(errno));
    }
    start = 1;
  }
  while (start < directory.size()) {
    size_t end = directory.find('/', start);
    if (end == std::string::npos) end = directory.size();
    const std::string component = directory.substr(start, end - start);
    if (!component.empty() && ::chdir(component.c_str()) != 0) {
      fatal(6, shown, 0, std::string("cannot open the data file: ") + std::strerror(errno));
    }
    start = end + 1;
  }
}

}  // namespace grelha
