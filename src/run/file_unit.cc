// Opening and closing the stream of a work file or side file.
#include "run/file_unit.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/streams.h"
#include "run/fatal_error.h"
#include "run/output_writes.h"

namespace grelha {
namespace {

// Work files and side files are written and read in records of a few
// hundred bytes; a 64 KiB stream buffer keeps that to one system call per
// 64 KiB.
constexpr size_t kStreamBuffer = 1 << 16;

}  // namespace

// Members are initialised in the order the class declares them, path_ before name_, so the copy is
// taken before path is moved from.
FileUnit::FileUnit(int unit, std::string path) : unit_(unit), path_(path), name_(std::move(path)) {}

FileUnit::FileUnit(int unit, std::string path, std::string name)
    : unit_(unit), path_(std::move(path)), name_(std::move(name)) {}

void FileUnit::set_path(std::string path) {
  path_ = path;
  name_ = std::move(path);
}

// This body runs before the members are destroyed, so fclose can still flush through buffer_.
FileUnit::~FileUnit() { drop_stream(); }

void FileUnit::open_stream(const char* mode, const char* fallback) {
  std::string reason;
  const char* opened = mode;
  stream_ = platform::open_file(path_, mode, reason);
  if (stream_ == nullptr && fallback != nullptr) {
    opened = fallback;
    stream_ = platform::open_file(path_, fallback, reason);
  }
  buffer_stream(reason);
  // Only the mode that succeeded counts: with "r+b" and the fallback "w+b", a file opened by the
  // first keeps its bytes and nothing is restarted.
  if (writes_ != nullptr && opened[0] == 'w') writes_->restart();  // "w+b" empties the file
}

void FileUnit::open_new_stream() {
  std::string reason;
  stream_ = platform::open_new_file(path_, reason);
  buffer_stream(reason);
  if (writes_ != nullptr) writes_->restart();
}

void FileUnit::buffer_stream(const std::string& reason) {
  if (stream_ == nullptr) fail(0, "cannot open the file: " + reason);
  buffer_.resize(kStreamBuffer);
  // setvbuf must come before any other operation on the stream, and the stream uses buffer_ itself
  // until it is closed.
  std::setvbuf(stream_, buffer_.data(), _IOFBF, buffer_.size());
}

void FileUnit::open_memory(std::string_view bytes) {
  drop_stream();
  in_memory_ = true;
  memory_ = bytes;
  memory_position_ = 0;
}

size_t FileUnit::read_bytes(void* to, size_t n) {
  if (!in_memory_) return std::fread(to, 1, n, stream_);
  // The position never passes the end, because seek_read refuses to go there, so the subtraction
  // cannot wrap. With 10 bytes, position 8 and n = 4, take is 2; at the end it is 0, as fread
  // gives at end of file.
  const size_t take = std::min(n, memory_.size() - memory_position_);
  std::memcpy(to, memory_.data() + memory_position_, take);
  memory_position_ += take;
  return take;
}

bool FileUnit::seek_read(int64_t offset) {
  if (!in_memory_) return platform::seek_stream(stream_, offset);
  // An offset equal to the size is allowed: the next read just returns 0.
  if (offset < 0 || static_cast<uint64_t>(offset) > memory_.size()) return false;
  memory_position_ = static_cast<size_t>(offset);
  return true;
}

void FileUnit::close_stream(bool written_ok) {
  in_memory_ = false;
  if (stream_ == nullptr) return;
  std::FILE* s = stream_;
  // Cleared before anything can fail: the fatal error is thrown, and the destructor would
  // otherwise close the same stream again.
  stream_ = nullptr;
  // fclose writes out what is still buffered, so a full disk may show only here. It runs even when
  // an earlier step failed, so that the stream is released.
  if (std::fclose(s) != 0) written_ok = false;
  if (!written_ok) fail_system(0, "cannot write the file");
}

void FileUnit::drop_stream() {
  in_memory_ = false;
  if (stream_ == nullptr) return;
  std::fclose(stream_);
  stream_ = nullptr;
}

void FileUnit::fail(long record, std::string_view what) const { fatal(unit_, name_, record, what); }

void FileUnit::fail_system(long record, std::string_view what) const {
  fail(record, std::string(what) + ": " + std::strerror(errno));
}

}  // namespace grelha
