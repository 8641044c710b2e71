// Output units: buffered writes of records ended by CR LF, to a file, to
// standard output, or into memory.
#include "run/output_unit.h"

#include <cerrno>
#include <cstring>

#include "platform/streams.h"
#include "run/fatal_error.h"
#include "run/output_writes.h"

namespace grelha {
namespace {
// Gathers text in one buffer and passes it to a stdio stream in blocks, or keeps it all when the
// unit is in memory. Records and prompts go through append(), which calls flush() once the buffer
// is full enough; flush() also reports each block and its file offset to the attached
// OutputWrites. Callers end with close(), since only there and in flush() does a failed write
// become fatal.
constexpr size_t kFlushSize = 1 << 16;
}

OutputUnit::OutputUnit(int unit, std::string name)
    : unit_(unit), name_(std::move(name)), in_memory_(true) {}

OutputUnit::OutputUnit(int unit, std::string name, std::FILE* stream)
    : unit_(unit), name_(std::move(name)), stream_(stream) {}

OutputUnit::~OutputUnit() {
  // A destructor cannot report; close() is the checked way out.
  if (stream_ != nullptr && !buffer_.empty()) {
    std::fwrite(buffer_.data(), 1, buffer_.size(), stream_);
  }
  if (owns_stream_ && stream_ != nullptr) std::fclose(stream_);
}

void OutputUnit::open_file(const std::string& path, const std::string& name) {
  // Flushes what is pending to the earlier stream while name_ still names it, so a failure is
  // reported under the right file.
  if (stream_ != nullptr) close();
  in_memory_ = false;
  buffer_.clear();
  name_ = name.empty() ? path : name;
  std::string reason;
  stream_ = platform::open_file(path, "wb", reason);
  if (stream_ == nullptr) fatal(unit_, name_, 0, "cannot create the file: " + reason);
  owns_stream_ = true;
  written_ = 0;
  if (writes_ != nullptr) writes_->restart();
}

void OutputUnit::append(std::string_view text) {
  buffer_.append(text.data(), text.size());
  // Text and line end are appended separately, so a block may split a record: 65,530 bytes held
  // plus 10 of text flushes 65,540, and CR LF starts the next block.
  if (!in_memory_ && buffer_.size() >= kFlushSize) flush();
}

void OutputUnit::write_record(std::string_view text) {
  switch (style_) {
    case Style::kListing:
      append(text);
      append("\r\n");
      return;
    case Style::kPlainLines: {
      const size_t first = text.find_first_not_of(' ');
      if (first == std::string_view::npos) return;
      const size_t last = text.find_last_not_of(' ');
      const std::string_view line = text.substr(first, last - first + 1);
      // Only a "1" in the first column counts: "1  " is dropped, while " 1" is written as "1".
      if (line == "1" && first == 0) return;  // a page mark
      append(line);
      append("\n");
      return;
    }
    case Style::kSilent:
      return;
  }
}

void OutputUnit::write_text(std::string_view text) {
  if (style_ == Style::kListing) append(text);
}

void OutputUnit::flush() {
  if (in_memory_ || stream_ == nullptr) return;
  bool ok = true;
  if (!buffer_.empty()) {
    ok = std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) == buffer_.size();
    const size_t size = buffer_.size();
    // Reported before written_ advances, because the offset passed is where this block starts.
    if (ok && owns_stream_ && writes_ != nullptr) writes_->wrote(written_, buffer_.data(), size);
    written_ += size;
    buffer_.clear();
  }
  if (std::fflush(stream_) != 0) ok = false;
  if (!ok) fatal(unit_, name_, 0, std::string("cannot write the file: ") + std::strerror(errno));
}

void OutputUnit::close() {
  if (in_memory_ || stream_ == nullptr) return;
  flush();
  if (owns_stream_) {
    std::FILE* s = stream_;
    // Cleared before fclose, so that the destructor cannot close the stream again after a failure.
    stream_ = nullptr;
    owns_stream_ = false;
    if (std::fclose(s) != 0) {
      fatal(unit_, name_, 0, std::string("cannot write the file: ") + std::strerror(errno));
    }
  }
}

}  // namespace grelha
