// The data files of the tests and the work files of a run.
#include "tests/support/case_files.h"

#include <filesystem>

#include "tests/support/scratch_dir.h"

namespace grelha {

std::string case_text(const std::string& name) {
  return read_file(std::filesystem::path(GRELHA_CASES) / name);
}

bool work_files_left() {
  for (const char* f : {"CG1.ARQ", "CAR.ARQ", "ESF.ARQ", "DES.ARQ"}) {
    if (std::filesystem::exists(f)) return true;
  }
  return false;
}

}  // namespace grelha
