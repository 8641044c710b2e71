// Sequential files in Fortran-compatible form: each record framed by its
// data length as a 4-byte little-endian integer before and after the data.
// The work files and the REA side files are written and read this way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/file_unit.h"
#include "run/record_codec.h"

namespace grelha {

// The bytes a sequential record takes on the disk besides its data.
inline constexpr uintmax_t kFrameBytes = 8;

class SequentialFile : private FileUnit {
 public:
  using FileUnit::FileUnit;  // (unit, path) or (unit, path, name); nothing opened yet
  using FileUnit::is_open;
  using FileUnit::name;
  using FileUnit::path;
  using FileUnit::report_writes_to;
  using FileUnit::set_path;
  using FileUnit::unit;

  // Creates the file, or empties an existing one; positioned at its start.
  void create();
  // Creates the file anew, made by this call: an old file, link or device
  // of its name goes first (its name only), and no link is followed (the
  // work files, whose fixed names another user of a shared directory may
  // have planted links under).
  void create_new();
  // Opens an existing file (or creates it) positioned at its start; a
  // write truncates whatever followed the point where it starts.
  void open_update();
  // Opens an existing file for reading only (a tool that reads side files).
  void open_read();
  // Reads the records from the file's bytes, read whole by the caller,
  // who keeps them while the file is open (a tool that checks a side
  // file's bytes before it parses them).
  void open_read(std::string_view bytes);
  void rewind();
  // Fatal when the record does not fit its layout or cannot be written.
  void write(const RecordBuilder& record);
  // The data of the next record; fatal at the end of the file or on a
  // damaged frame.
  std::vector<unsigned char> read();
  // A parser over the next record, whose diagnostics name this file.
  RecordParser next_record();
  void close();         // keeps the file
  void close_delete();  // removes it (also when it was never opened)

  // The records written or read since the file was opened or rewound.
  long record_number() const { return record_number_; }

 private:
  void open_mode(const char* mode);
  void opened();
  void need_open() const;
  long record_number_ = 0;
  uint64_t position_ = 0;  // the byte offset of the next record
  bool last_was_write_ = false;
};

// One record laid out by T::items (record_codec.h), written whole or read
// back with every byte accounted for.
template <typename T>
void write_record(SequentialFile& file, const T& value) {
  RecordBuilder r;
  T::items(r, value);
  file.write(r);
}
template <typename T>
T read_record(SequentialFile& file) {
  RecordParser p = file.next_record();
  T value;
  T::items(p, value);
  p.finish();
  return value;
}

// A record of reals alone, as the load vectors of CAR.ARQ, the
// displacements of DES.ARQ and the first record of an REA file: reading
// wants exactly count of them.
void write_real_vector(SequentialFile& file, const std::vector<float>& values);
std::vector<float> read_real_vector(SequentialFile& file, size_t count);

}  // namespace grelha
