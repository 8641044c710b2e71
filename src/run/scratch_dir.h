// Tests only: a fresh directory made the current one for the life of the
// object, so that the fixed work-file and side-file names of a run land
// there, removed with its contents afterwards; and a file's bytes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace grelha {

class ScratchDir {
 public:
  ScratchDir() : previous_(std::filesystem::current_path()) {
    // create_directory makes a new directory or reports that the name is
    // taken, atomically on every system: a random name until one is new.
    std::random_device seed;
    std::mt19937_64 draw(seed());
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
      if (attempt == 100) std::abort();
      std::error_code ec;
      path_ = temp / ("grelha-" + std::to_string(draw() % 1000000000));
      if (std::filesystem::create_directory(path_, ec)) break;
    }
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The whole contents of a file, empty when it cannot be read.
inline std::vector<unsigned char> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace grelha
