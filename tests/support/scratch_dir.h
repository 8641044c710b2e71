// Tests only: a fresh directory made the current one for the life of the
// object, so that the fixed work-file and side-file names of a run land
// there, removed with its contents afterwards; and a file's bytes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace grelha {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The whole contents of a file, empty when it cannot be read.
std::vector<unsigned char> file_bytes(const std::filesystem::path& path);
// The same as text.
std::string read_file(const std::filesystem::path& path);
// Creates or replaces the file with the text, byte for byte.
void write_file(const std::filesystem::path& path, const std::string& text);

}  // namespace grelha
