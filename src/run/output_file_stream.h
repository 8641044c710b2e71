// A std::ostream onto a file opened through the platform layer (never
// through a link planted under its name), in blocks of 64 KiB, each block
// told to the output's OutputWrites (run/output_writes.h) as it reaches
// the file, and the first failure kept with the system's reason.  The
// CSV tables of a run are written through it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace grelha {

class OutputWrites;

class OutputFileStream : public std::ostream {
 public:
  OutputFileStream();
  ~OutputFileStream() override;  // closes without checks
  OutputFileStream(const OutputFileStream&) = delete;
  OutputFileStream& operator=(const OutputFileStream&) = delete;

  // Creates or empties the file `path`, its writes told to `writes` (or
  // to no one); false, with the system's reason, when it cannot.
  bool open(const std::string& path, OutputWrites* writes, std::string& reason);
  // Writes out what is held and closes the file; false, with the reason of
  // the first failure, when anything could not be written.
  bool close(std::string& reason);

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer();
    void attach(std::FILE* file, OutputWrites* writes);
    // Writes out the held bytes; false on a failure (kept).
    bool drain();
    std::FILE* file() const { return file_; }
    void detach() { file_ = nullptr; }
    const std::string& failure() const { return failure_; }

   protected:
    int_type overflow(int_type c) override;
    int sync() override { return drain() ? 0 : -1; }

   private:
    std::vector<char> block_;
    std::FILE* file_ = nullptr;
    OutputWrites* writes_ = nullptr;
    uint64_t written_ = 0;
    std::string failure_;
  };
  Buffer buffer_;
};

}  // namespace grelha
