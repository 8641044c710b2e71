// Fortran-compatible unformatted files: framed sequential records and
// fixed-length direct-access records, with little-endian values.
#include "run/work_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "run/fatal_error.h"

namespace grelha {
namespace {

// Little-endian, whatever the machine: the four bytes written in place
// after one growth of the vector.
void store_u32(unsigned char* p, uint32_t v) {
  // Lowest byte first: 1.5f has the bits 0x3fc00000 and is stored as 00 00 c0 3f.
  for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}

void put_u32(std::vector<unsigned char>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

// Copied with memcpy because reading a float through an integer pointer is undefined behaviour.
uint32_t bits_of(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return bits;
}

// Each byte is widened to unsigned before its shift; left as int, a top byte of 0x80 or more would
// overflow when shifted by 24.
uint32_t get_u32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Reads errno, so it has to be called before another library call can change it.
std::string system_error(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Work files and side files are written and read in records of a few
// hundred bytes; a 64 KiB stream buffer keeps that to one system call per
// 64 KiB.
constexpr size_t kStreamBuffer = 1 << 16;

// setvbuf must come before any other use of the stream, and the buffer has to live until the
// stream is closed.
void give_buffer(std::FILE* stream, std::vector<char>& buffer) {
  buffer.resize(kStreamBuffer);
  std::setvbuf(stream, buffer.data(), _IOFBF, buffer.size());
}

}  // namespace

// Room for the small records (bars, stations, resultants) from the start;
// the long vectors grow once in i32s and f32s.
RecordBuilder::RecordBuilder() { bytes_.reserve(256); }

void RecordBuilder::i32(int32_t v) { put_u32(bytes_, static_cast<uint32_t>(v)); }

void RecordBuilder::f32(float v) { put_u32(bytes_, bits_of(v)); }

// Exactly width bytes go out: a short text is filled with blanks ("AB" in 3 becomes 'A', 'B', ' ')
// and a long one is cut.
void RecordBuilder::text(std::string_view s, size_t width) {
  for (size_t k = 0; k < width; ++k) {
    bytes_.push_back(static_cast<unsigned char>(k < s.size() ? s[k] : ' '));
  }
}

// No count is written, so the reader must already know how many values to ask for. An empty vector
// adds nothing.
void RecordBuilder::i32s(const std::vector<int32_t>& v) {
  const size_t at = bytes_.size();
  bytes_.resize(at + 4 * v.size());
  unsigned char* p = bytes_.data() + at;
  for (int32_t x : v) {
    store_u32(p, static_cast<uint32_t>(x));
    p += 4;
  }
}

void RecordBuilder::f32s(const std::vector<float>& v) {
  const size_t at = bytes_.size();
  bytes_.resize(at + 4 * v.size());
  unsigned char* p = bytes_.data() + at;
  for (float x : v) {
    store_u32(p, bits_of(x));
    p += 4;
  }
}

RecordParser::RecordParser(const std::vector<unsigned char>& bytes, int unit,
                           std::string_view file, long record_number)
    : bytes_(bytes), unit_(unit), file_(file), record_number_(record_number) {}

// Compares with what is left instead of adding n to pos_, so a large n cannot wrap the sum. pos_
// never passes the end because each reader moves it only after this check. With 12 bytes and pos_
// at 8, need(4) passes and need(8) is fatal.
void RecordParser::need(size_t n) {
  if (bytes_.size() - pos_ < n) {
    fatal(unit_, file_, record_number_, "record shorter than its layout");
  }
}

int32_t RecordParser::i32() {
  need(4);
  uint32_t v = get_u32(&bytes_[pos_]);
  pos_ += 4;
  return static_cast<int32_t>(v);
}

float RecordParser::f32() {
  need(4);
  uint32_t v = get_u32(&bytes_[pos_]);
  pos_ += 4;
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

std::string RecordParser::text(size_t width) {
  need(width);
  std::string s(reinterpret_cast<const char*>(&bytes_[pos_]), width);
  pos_ += width;
  return s;
}

// The whole run is checked first, so a short record is refused before the vector is allocated and
// no value is consumed.
std::vector<int32_t> RecordParser::i32s(size_t count) {
  need(4 * count);
  std::vector<int32_t> v(count);
  for (size_t k = 0; k < count; ++k) v[k] = i32();
  return v;
}

std::vector<float> RecordParser::f32s(size_t count) {
  need(4 * count);
  std::vector<float> v(count);
  for (size_t k = 0; k < count; ++k) v[k] = f32();
  return v;
}

SequentialFile::SequentialFile(int unit, std::string path)
    : unit_(unit), path_(std::move(path)) {}

// Only releases the stream: a failed flush goes unreported and the old tail is not cut, so a
// written file should go through close().
SequentialFile::~SequentialFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void SequentialFile::open_mode(const char* mode) {
  if (stream_ != nullptr) close();
  stream_ = std::fopen(path_.c_str(), mode);
  if (stream_ == nullptr) fatal(unit_, path_, 0, system_error("cannot open the file"));
  give_buffer(stream_, buffer_);
  record_number_ = 0;
  last_was_write_ = false;
}

void SequentialFile::create() { open_mode("w+b"); }

// Keeps an existing file and starts at its first record; a missing one is created. A file that can
// be read but not written fails in "r+b" and is fatal, so it is not emptied by "w+b".
void SequentialFile::open_update() {
  std::FILE* probe = std::fopen(path_.c_str(), "rb");
  if (probe != nullptr) {
    std::fclose(probe);
    open_mode("r+b");
  } else {
    open_mode("w+b");
  }
}

void SequentialFile::open_read() { open_mode("rb"); }

void SequentialFile::rewind() {
  if (stream_ == nullptr) fatal(unit_, path_, 0, "file not open");
  if (std::fseek(stream_, 0, SEEK_SET) != 0) {
    fatal(unit_, path_, 0, system_error("cannot rewind the file"));
  }
  // The next record counts as 1 again. Clearing the write flag also means that a close() right
  // after a rewind leaves the file's length alone.
  record_number_ = 0;
  last_was_write_ = false;
}

void SequentialFile::write(const RecordBuilder& record) {
  if (stream_ == nullptr) fatal(unit_, path_, 0, "file not open");
  // Switching from reading to writing needs a positioning call.
  if (!last_was_write_) std::fseek(stream_, 0, SEEK_CUR);
  const size_t n = record.size();
  // The counter is raised only after the write, hence the + 1 to name this record.
  if (n > 0x7fffffffu) fatal(unit_, path_, record_number_ + 1, "record too long");
  unsigned char frame[4];
  for (int k = 0; k < 4; ++k) frame[k] = static_cast<unsigned char>(n >> (8 * k));
  // An empty record is still eight bytes in the file, two frames of zero.
  bool ok = std::fwrite(frame, 1, 4, stream_) == 4 &&
            (n == 0 || std::fwrite(record.bytes().data(), 1, n, stream_) == n) &&
            std::fwrite(frame, 1, 4, stream_) == 4;
  ++record_number_;
  if (!ok) fatal(unit_, path_, record_number_, system_error("cannot write the record"));
  last_was_write_ = true;
}

std::vector<unsigned char> SequentialFile::read() {
  if (stream_ == nullptr) fatal(unit_, path_, 0, "file not open");
  // The same rule in the other direction: after a write, the stream must be positioned before it
  // is read.
  if (last_was_write_) std::fseek(stream_, 0, SEEK_CUR);
  last_was_write_ = false;
  ++record_number_;
  unsigned char frame[4];
  size_t got = std::fread(frame, 1, 4, stream_);
  // Nothing read at the start of a frame is taken as the end of the file; one to three bytes mean
  // a broken frame.
  if (got == 0) fatal(unit_, path_, record_number_, "end of file");
  if (got != 4) fatal(unit_, path_, record_number_, "damaged record frame");
  const uint32_t n = get_u32(frame);
  if (n > 0x7fffffffu) fatal(unit_, path_, record_number_, "damaged record frame");
  std::vector<unsigned char> data;
  // Read in slices so that a damaged length cannot ask for a huge block.
  constexpr size_t kSlice = 1 << 20;
  size_t left = n;
  while (left > 0) {
    size_t take = left < kSlice ? left : kSlice;
    size_t old = data.size();
    data.resize(old + take);
    if (std::fread(data.data() + old, 1, take, stream_) != take) {
      fatal(unit_, path_, record_number_, "end of file inside a record");
    }
    left -= take;
  }
  // The closing length must repeat the opening one: a record framed by 8 and then 9 is refused.
  if (std::fread(frame, 1, 4, stream_) != 4 || get_u32(frame) != n) {
    fatal(unit_, path_, record_number_, "damaged record frame");
  }
  return data;
}

void SequentialFile::close() {
  if (stream_ == nullptr) return;
  std::FILE* s = stream_;
  // Cleared before anything can fail, so that the destructor does not close the stream a second
  // time if fatal() throws.
  stream_ = nullptr;
  bool ok = true;
  if (last_was_write_) {
    // A sequential write ends the file: drop whatever followed it.
    long end = std::ftell(s);
    // ftell counts bytes still in the buffer, and the flush must precede the cut or they would
    // reach the file after it. With three 4-byte records (12 bytes each framed), reading the first
    // and rewriting the second ends at 24, and the third is cut off.
    ok = std::fflush(s) == 0 && end >= 0 && ftruncate(fileno(s), end) == 0;
  }
  if (std::fclose(s) != 0) ok = false;
  if (!ok) fatal(unit_, path_, 0, system_error("cannot write the file"));
}

// Write errors are ignored since the contents are being discarded, and a file already gone is no
// error.
void SequentialFile::close_delete() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  // unlink, not remove: a directory that happens to carry the name is not
  // a work file of this run.
  ::unlink(path_.c_str());
}

DirectFile::DirectFile(int unit, std::string path) : unit_(unit), path_(std::move(path)) {}

DirectFile::~DirectFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

// Opens in the first mode that works, with records of record_bytes bytes.
void DirectFile::open_mode(const char* mode, const char* fallback, size_t record_bytes) {
  // Any earlier stream is closed first, as the new one takes over the same buffer.
  if (stream_ != nullptr) close();
  record_bytes_ = record_bytes;
  stream_ = std::fopen(path_.c_str(), mode);
  if (stream_ == nullptr && fallback != nullptr) stream_ = std::fopen(path_.c_str(), fallback);
  if (stream_ == nullptr) fatal(unit_, path_, 0, system_error("cannot open the file"));
  start_stream();
}

// The record length is not stored in the file. Opening with another length keeps the old bytes but
// places records at new offsets, so the caller must rewrite them before reading.
void DirectFile::open(size_t record_bytes) { open_mode("r+b", "w+b", record_bytes); }

void DirectFile::create(size_t record_bytes) { open_mode("w+b", nullptr, record_bytes); }

void DirectFile::open_read(size_t record_bytes) { open_mode("rb", nullptr, record_bytes); }

void DirectFile::start_stream() {
  give_buffer(stream_, buffer_);
  position_ = 0;
  last_ = LastAccess::kNone;
}

// position_ is where the stream stands, and the caller advances it after a full record. With
// 8-byte records, read(2) leaves it at 16; read(3) then needs no seek, while write(3) seeks to the
// same 16 because the access changes.
bool DirectFile::seek_for(long offset, bool writing) {
  const LastAccess access = writing ? LastAccess::kWrite : LastAccess::kRead;
  // A change between reading and writing needs a positioning call even
  // when the position is right.
  if (offset != position_ || (last_ != LastAccess::kNone && last_ != access)) {
    if (std::fseek(stream_, offset, SEEK_SET) != 0) {
      // No record has offset -1, so the next access is forced to seek.
      position_ = -1;
      return false;
    }
  }
  position_ = offset;
  last_ = access;
  return true;
}

void DirectFile::write(long n, const RecordBuilder& record) {
  if (stream_ == nullptr) fatal(unit_, path_, n, "file not open");
  if (n < 1 || record.size() > record_bytes_) {
    fatal(unit_, path_, n, "record does not fit the record length");
  }
  static constexpr unsigned char kZeros[512] = {};
  const long offset = (n - 1) * static_cast<long>(record_bytes_);
  bool ok = seek_for(offset, true) &&
            std::fwrite(record.bytes().data(), 1, record.size(), stream_) == record.size();
  // The padding also keeps the stream exactly one record further on, as position_ assumes. A
  // 4-byte record in 1300 bytes gets 1296 zeros, written as 512, 512 and 272.
  for (size_t left = record_bytes_ - record.size(); ok && left > 0;) {
    const size_t take = left < sizeof kZeros ? left : sizeof kZeros;
    ok = std::fwrite(kZeros, 1, take, stream_) == take;
    left -= take;
  }
  if (!ok) fatal(unit_, path_, n, system_error("cannot write the record"));
  position_ += static_cast<long>(record_bytes_);
}

std::vector<unsigned char> DirectFile::read(long n) {
  if (stream_ == nullptr) fatal(unit_, path_, n, "file not open");
  std::vector<unsigned char> data(record_bytes_);
  const long offset = (n - 1) * static_cast<long>(record_bytes_);
  // Records count from 1, and a smaller n fails before any seek. A record only partly in the file
  // is refused as well.
  bool ok = n >= 1 && seek_for(offset, false) &&
            std::fread(data.data(), 1, data.size(), stream_) == data.size();
  if (!ok) fatal(unit_, path_, n, "the file does not hold this record");
  position_ += static_cast<long>(record_bytes_);
  return data;
}

// Nothing is truncated here, unlike in a sequential file: records may be written in any order, so
// the last position does not tell where the file ends.
void DirectFile::close() {
  if (stream_ == nullptr) return;
  std::FILE* s = stream_;
  stream_ = nullptr;
  position_ = -1;
  if (std::fclose(s) != 0) fatal(unit_, path_, 0, system_error("cannot write the file"));
}

}  // namespace grelha
