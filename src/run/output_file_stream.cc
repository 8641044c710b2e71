// The blocks of an output stream, written and told in order.
#include "run/output_file_stream.h"

#include <cerrno>
#include <cstring>

#include "platform/streams.h"
#include "run/output_writes.h"

namespace grelha {
namespace {

// Characters gather in a 64 KiB block that drain() hands to fwrite when it is full, on a flush or
// at close(). Each block written is told to OutputWrites, if there is one. The first failure
// sticks: later drains write nothing until attach() starts another file.
constexpr size_t kBlock = 1 << 16;

}  // namespace

OutputFileStream::Buffer::Buffer() : block_(kBlock) {
  setp(block_.data(), block_.data() + block_.size());
}

void OutputFileStream::Buffer::attach(std::FILE* file, OutputWrites* writes) {
  file_ = file;
  writes_ = writes;
  written_ = 0;
  failure_.clear();
  setp(block_.data(), block_.data() + block_.size());
}

bool OutputFileStream::Buffer::drain() {
  const size_t n = static_cast<size_t>(pptr() - pbase());
  setp(block_.data(), block_.data() + block_.size());
  if (!failure_.empty()) return false;
  if (file_ == nullptr) {
    failure_ = "the file is not open";
    return false;
  }
  if (n == 0) return true;
  // fwrite need not set errno, so it is cleared first to keep a stale error out of the reason.
  errno = 0;
  if (std::fwrite(block_.data(), 1, n, file_) != n) {
    failure_ = errno != 0 ? std::strerror(errno) : "unknown error";
    return false;
  }
  // Told only after a full write, with the block's starting offset: blocks of 65536 and 100 bytes
  // are told at 0 and 65536.
  if (writes_ != nullptr) writes_->wrote(written_, block_.data(), n);
  written_ += n;
  return true;
}

OutputFileStream::Buffer::int_type OutputFileStream::Buffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

// The base is built before buffer_ exists, so it starts without one; rdbuf() then sets it and
// clears the bad state.
OutputFileStream::OutputFileStream() : std::ostream(nullptr) { rdbuf(&buffer_); }

OutputFileStream::~OutputFileStream() {
  if (buffer_.file() != nullptr) std::fclose(buffer_.file());
}

bool OutputFileStream::open(const std::string& path, OutputWrites* writes, std::string& reason) {
  std::FILE* file = platform::open_file(path, "wb", reason);
  if (file == nullptr) return false;
  if (writes != nullptr) writes->restart();
  buffer_.attach(file, writes);
  clear();
  return true;
}

bool OutputFileStream::close(std::string& reason) {
  bool ok = buffer_.drain();
  reason = buffer_.failure();
  std::FILE* file = buffer_.file();
  buffer_.detach();
  if (file == nullptr) return false;
  errno = 0;
  // fclose stands first so that it runs even after a failed drain, whose reason is kept.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    reason = errno != 0 ? std::strerror(errno) : "unknown error";
  }
  return ok && !fail();
}

}  // namespace grelha
