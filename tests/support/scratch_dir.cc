// The scratch directory of a test and the whole-file helpers.
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <system_error>

namespace grelha {

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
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

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

std::vector<unsigned char> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace grelha
