// Unformatted files in Fortran-compatible form.  A sequential file frames
// each record with its data length as a 4-byte little-endian integer before
// and after the data; a direct-access file has fixed-length records without
// framing, record n starting at byte (n - 1) x length.  Values inside a
// record are little-endian 4-byte integers and IEEE reals and blank-padded
// texts.  Any failure to open, read or write is fatal and names the file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace grelha {

// Builds the data of one record.
class RecordBuilder {
 public:
  RecordBuilder();
  void i32(int32_t v);
  void f32(float v);
  void text(std::string_view s, size_t width);  // blank-padded or cut
  void i32s(const std::vector<int32_t>& v);
  void f32s(const std::vector<float>& v);
  template <size_t N>
  void f32s(const std::array<float, N>& a) {
    for (float x : a) f32(x);
  }
  const std::vector<unsigned char>& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  std::vector<unsigned char> bytes_;
};

// Takes the values of one record apart; reading past its end is fatal.
class RecordParser {
 public:
  RecordParser(const std::vector<unsigned char>& bytes, int unit,
               std::string_view file, long record_number);
  int32_t i32();
  float f32();
  std::string text(size_t width);
  std::vector<int32_t> i32s(size_t count);
  std::vector<float> f32s(size_t count);
  template <size_t N>
  void f32s(std::array<float, N>& a) {
    for (float& x : a) x = f32();
  }
  size_t remaining() const { return bytes_.size() - pos_; }

 private:
  void need(size_t n);
  const std::vector<unsigned char>& bytes_;
  size_t pos_ = 0;
  int unit_;
  std::string file_;
  long record_number_;
};

class SequentialFile {
 public:
  SequentialFile(int unit, std::string path);
  ~SequentialFile();
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;

  // Creates the file, or empties an existing one; positioned at its start.
  void create();
  // Opens an existing file (or creates it) positioned at its start; a
  // write truncates whatever followed the point where it starts.
  void open_update();
  // Opens an existing file for reading only (a tool that reads side files).
  void open_read();
  void rewind();
  void write(const RecordBuilder& record);
  // The data of the next record; fatal at the end of the file or on a
  // damaged frame.
  std::vector<unsigned char> read();
  // A parser over the next record.
  void close();         // keeps the file
  void close_delete();  // removes it (also when it was never opened)

  bool is_open() const { return stream_ != nullptr; }
  int unit() const { return unit_; }
  const std::string& path() const { return path_; }
  long record_number() const { return record_number_; }

 private:
  void open_mode(const char* mode);
  int unit_;
  std::string path_;
  std::FILE* stream_ = nullptr;
  std::vector<char> buffer_;  // the stream's buffer, alive while it is open
  long record_number_ = 0;
  bool last_was_write_ = false;
};

class DirectFile {
 public:
  DirectFile(int unit, std::string path);
  ~DirectFile();
  DirectFile(const DirectFile&) = delete;
  DirectFile& operator=(const DirectFile&) = delete;

  // Opens the file, created if absent and otherwise reused, with records of
  // record_bytes bytes.
  void open(size_t record_bytes);
  // Creates the file, or empties an existing one, with records of
  // record_bytes bytes.
  void create(size_t record_bytes);
  // Opens an existing file for reading only.
  void open_read(size_t record_bytes);
  // Writes record n (from 1): the data, then zeros up to the length.
  void write(long n, const RecordBuilder& record);
  // Reads record n (from 1); fatal if the file does not hold it.
  std::vector<unsigned char> read(long n);
  void close();

  bool is_open() const { return stream_ != nullptr; }
  int unit() const { return unit_; }
  const std::string& path() const { return path_; }

 private:
  void open_mode(const char* mode, const char* fallback, size_t record_bytes);
  // A stream just opened: its buffer, at byte 0.
  void start_stream();
  // Positions the stream at byte offset for a read or a write; records
  // taken in sequence need no call at all, so the stream's buffer works.
  bool seek_for(long offset, bool writing);

  int unit_;
  std::string path_;
  std::FILE* stream_ = nullptr;
  std::vector<char> buffer_;  // the stream's buffer, alive while it is open
  size_t record_bytes_ = 0;
  long position_ = 0;  // byte offset of the stream, -1 when not known
  enum class LastAccess { kNone, kRead, kWrite } last_ = LastAccess::kNone;
};

}  // namespace grelha
