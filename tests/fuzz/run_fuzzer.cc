// libFuzzer target: a whole run (dialogue, geometry, loading, solution,
// results) on arbitrary data in a scratch directory of its own.  Each input
// runs with that directory as the current one, where the work files and
// the side files land; libFuzzer's own relative paths (corpus, artifacts)
// are taken from the directory it was started in, so the target steps back
// after every input (give -artifact_prefix an absolute path so that a
// sanitizer report met inside a run also lands there).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fuzz/run_check.h"

namespace {

int start_dir = -1;
std::string scratch;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  namespace fs = std::filesystem;
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "grelha-fuzz-XXXXXX").string();
  start_dir = open(".", O_RDONLY | O_DIRECTORY);
  if (start_dir < 0 || mkdtemp(pattern.data()) == nullptr) {
    std::perror("run fuzzer: scratch directory");
    std::abort();
  }
  scratch = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (chdir(scratch.c_str()) != 0) std::abort();
  const std::string fault = grelha::fuzz::check_run(data, size);
  if (fchdir(start_dir) != 0) std::abort();
  if (!fault.empty()) {
    std::fprintf(stderr, "run fuzzer: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
