// Direct-access files in Fortran-compatible form: fixed-length records
// without framing, record n (from 1) starting at byte (n - 1) x length, the
// data at its start and zeros after it.  The PLO side files are of this
// kind.  Records taken in sequence go through the stream's buffer without
// a seek: the file keeps the stream's position itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/file_unit.h"
#include "run/record_codec.h"

namespace grelha {

class DirectFile : private FileUnit {
 public:
  using FileUnit::FileUnit;  // (unit, path) or (unit, path, name); nothing opened yet
  using FileUnit::is_open;
  using FileUnit::name;
  using FileUnit::path;
  using FileUnit::report_writes_to;
  using FileUnit::unit;

  // Opens the file, created if absent and otherwise reused, with records of
  // record_bytes bytes.
  void open(size_t record_bytes);
  // Creates the file, or empties an existing one, with records of
  // record_bytes bytes.
  void create(size_t record_bytes);
  // Opens an existing file for reading only.
  void open_read(size_t record_bytes);
  // Reads the records from the file's bytes, read whole by the caller,
  // who keeps them while the file is open.
  void open_read(std::string_view bytes, size_t record_bytes);
  // Writes record n (from 1): the data, then zeros up to the length.
  void write(long n, const RecordBuilder& record);
  // Record n laid out in memory as write() would write it (the data, then
  // zeros up to the length) and appended to `records`, checked as write()
  // checks it; many threads may lay out records of one file at once.
  void lay_out(long n, const RecordBuilder& record, std::string& records) const;
  // Records n, n + 1, ... laid out one after another in `records` (a whole
  // number of them), written in one call.
  void write_records(long n, std::string_view records);
  // Reads record n (from 1); fatal if the file does not hold it.
  std::vector<unsigned char> read(long n);
  // A parser over record n, padding included, whose diagnostics name this
  // file.
  RecordParser record(long n);
  void close();

 private:
  void open_mode(const char* mode, const char* fallback, size_t record_bytes);
  // Positions the stream at byte offset for a read or a write; records
  // taken in sequence need no call at all, so the stream's buffer works.
  bool seek_for(int64_t offset, bool writing);

  size_t record_bytes_ = 0;
  // Byte offsets in 64 bits: a long has 32 bits on Windows.
  int64_t position_ = 0;  // byte offset of the stream, -1 when not known
  enum class LastAccess { kNone, kRead, kWrite } last_ = LastAccess::kNone;
};

// Record n laid out by T::items (record_codec.h).  The bytes after the
// items are padding: zeros when written, not looked at when read.
template <typename T>
void write_record(DirectFile& file, long n, const T& value) {
  RecordBuilder r;
  T::items(r, value);
  file.write(n, r);
}
template <typename T>
void lay_out_record(const DirectFile& file, long n, const T& value, std::string& records) {
  RecordBuilder r;
  T::items(r, value);
  file.lay_out(n, r, records);
}
template <typename T>
T read_record(DirectFile& file, long n) {
  RecordParser p = file.record(n);
  T value;
  T::items(p, value);
  return value;
}

}  // namespace grelha
