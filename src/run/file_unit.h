// A file on a numbered unit, the common part of sequential and direct
// files: its name, its stdio stream with a 64 KiB buffer, and the fatal
// diagnostic that names the file, the unit and the record.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace grelha {

class OutputWrites;

class FileUnit {
 public:
  FileUnit(int unit, std::string path);
  // A file written under `path` that its messages call `name`: a temporary
  // that stands for the file it will replace.
  FileUnit(int unit, std::string path, std::string name);
  ~FileUnit();  // closes an open stream without checks
  FileUnit(const FileUnit&) = delete;
  FileUnit& operator=(const FileUnit&) = delete;

  bool is_open() const { return stream_ != nullptr || in_memory_; }
  int unit() const { return unit_; }
  const std::string& path() const { return path_; }
  const std::string& name() const { return name_; }
  // Another place for a file not yet open (a work file beside the data
  // file); the messages name it there.
  void set_path(std::string path);
  // Tells `writes` of every write and cut from here on (a staged output's:
  // run/output_writes.h), and of an open that empties the file; null
  // tells no one.
  void report_writes_to(OutputWrites* writes) { writes_ = writes; }

 protected:
  // Opens the stream in the fopen mode, or in the fallback mode when that
  // fails and one is given; fatal when the file cannot be opened.
  void open_stream(const char* mode, const char* fallback = nullptr);
  // Opens a new file of the name for reading and writing, made by this
  // open (platform::open_new_file: whatever stood under the name goes,
  // never through a link); fatal when it cannot be made.
  void open_new_stream();
  // Closes the stream; fatal when what was written could not be saved, or
  // when written_ok says an earlier step failed already.
  void close_stream(bool written_ok = true);
  // Closes the stream without checks, for a file about to be removed.
  void drop_stream();
  std::FILE* stream() const { return stream_; }
  // Reads the file's bytes from memory, read from the disk once by the
  // caller, who keeps them while the unit is open; nothing is written.
  void open_memory(std::string_view bytes);
  // Whether the unit is open on a stream it may write.
  bool writable() const { return stream_ != nullptr; }
  // Up to n bytes at the reading position into `to`, from the stream or
  // from memory; the count read.
  size_t read_bytes(void* to, size_t n);
  // Moves the reading position to byte `offset`.
  bool seek_read(int64_t offset);
  // Where writes are told, or null.
  OutputWrites* writes() const { return writes_; }

  [[noreturn]] void fail(long record, std::string_view what) const;
  // The same with the system's reason appended: "what: reason".
  [[noreturn]] void fail_system(long record, std::string_view what) const;

 private:
  // Fatal with `reason` unless the stream opened; gives it its buffer.
  void buffer_stream(const std::string& reason);

  int unit_;
  std::string path_;
  std::string name_;  // in the messages
  std::FILE* stream_ = nullptr;
  std::vector<char> buffer_;  // the stream's buffer, alive while it is open
  OutputWrites* writes_ = nullptr;
  bool in_memory_ = false;
  std::string_view memory_;  // the bytes read from memory
  size_t memory_position_ = 0;
};

}  // namespace grelha
