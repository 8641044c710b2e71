// libFuzzer target: the side files, the listing and the manifest of a run
// as the companion tools read them back (side_files_check.h).  The run of
// the model grid is made once, in a scratch directory of the target's own;
// the data file is GRELHA_SIDE_FILES_DATA, an example of the tree.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fuzz/side_files_check.h"

namespace {

std::string scratch;
grelha::fuzz::SideFileModel* model = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  namespace fs = std::filesystem;
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "grelha-side-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("side files fuzzer: scratch directory");
    std::abort();
  }
  scratch = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  });
  model = new grelha::fuzz::SideFileModel(
      grelha::fuzz::make_side_file_model(GRELHA_SIDE_FILES_DATA, scratch));
  if (model->grid.case_names.empty() || model->files.count(model->manifest) == 0) {
    std::fprintf(stderr, "side files fuzzer: the run of %s left no model\n",
                 GRELHA_SIDE_FILES_DATA);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = grelha::fuzz::check_side_file(*model, data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "side files fuzzer: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
