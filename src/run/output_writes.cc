// The hash of an output taken as it is written, and its flushes.
#include "run/output_writes.h"

#include "run/disk_flusher.h"

namespace grelha {
namespace {

// A file flushed as it is written has its writes flushed in steps of this
// many bytes: large enough that each flush is worth a call, small enough
// that the last one is short.
constexpr uint64_t kFlushStep = uint64_t{4} << 20;

}  // namespace

OutputWrites::OutputWrites(std::string path, HashingPool& pool, DiskFlusher& flusher)
    : path_(std::move(path)), flusher_(flusher), hash_(pool) {}

void OutputWrites::restart() {
  ++generation_;
  hash_.restart();
  hashed_ = 0;
  known_ = true;
  flush_asked_at_ = 0;
}

bool OutputWrites::in_order(uint64_t offset, size_t size) {
  // Written anew from its start (a file hashed so far, or not known).
  if (offset == 0 && size > 0 && (hashed_ > 0 || !known_)) restart();
  ++generation_;
  if (!known_ || offset != hashed_) known_ = false;
  return known_;
}

void OutputWrites::hashed(size_t size) {
  hashed_ += size;
  if (flushes_as_written_ && hashed_ - flush_asked_at_ >= kFlushStep) {
    flush_asked_at_ = hashed_;
    flusher_.flush_soon(path_, nullptr, 0);
  }
}

void OutputWrites::wrote(uint64_t offset, const void* data, size_t size) {
  if (!in_order(offset, size)) return;
  hash_.update(data, size);
  hashed(size);
}

void OutputWrites::cut(uint64_t size) {
  ++generation_;
  if (size != hashed_) known_ = false;
}

void OutputWrites::forget() {
  ++generation_;
  known_ = false;
}

void OutputWrites::complete() { flusher_.flush_soon(path_, &flushed_, generation_); }

bool OutputWrites::on_disk() const { return flushed_.load() == generation_; }

std::optional<FileDigest> OutputWrites::digest(uint64_t size) {
  if (!known_ || size != hashed_) return std::nullopt;
  return FileDigest{hashed_, hash_.hex_digest()};
}

}  // namespace grelha
