// What the writers of one staged output write to it, told as they write:
// the bytes in the order of the file, hashed on the way (on the output
// set's hashing threads: run/hashing_pool.h), so that the commit need not
// read the file back; and how far the disk has it.  A
// write anywhere but at the end of what was hashed (a record written
// again, a gap) leaves the hash to the commit, which then reads the file
// back, as it does for a file no writer told of; a write at the start
// begins the hash anew (a file rewritten whole in another form).  Once
// complete, the file is flushed to the disk at once, while the run writes
// the others; a large file may be flushed as it is written, so that its
// last flush has only its end to write.  Each output is written by one
// thread at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "run/hashing_pool.h"
#include "run/manifest.h"

namespace grelha {

class DiskFlusher;

class OutputWrites {
 public:
  // The output written under `path`, hashed in `pool`, flushed by
  // `flusher`.
  OutputWrites(std::string path, HashingPool& pool, DiskFlusher& flusher);
  OutputWrites(const OutputWrites&) = delete;
  OutputWrites& operator=(const OutputWrites&) = delete;

  // The file made empty (created, or cut to nothing as it was opened).
  void restart();
  // `size` bytes written at byte `offset`.
  void wrote(uint64_t offset, const void* data, size_t size);
  // The file cut to `size` bytes.
  void cut(uint64_t size);
  // The file written meanwhile by a writer that tells nothing (the loading
  // form of a PLO file, which the results write anew, whole: hashing it
  // would be lost work in every run that reaches them).  Until it is
  // written again from its start, the commit reads it back.
  void forget();

  // What is written from now on is flushed to the disk every few
  // megabytes, in the background (a listing, written until the run ends).
  void flush_while_written() { flushes_as_written_ = true; }
  // The writers are done: the file is flushed in the background.
  void complete();
  // Whether the disk holds every write told so far (a flush covered them).
  bool on_disk() const;

  // The digest of the file when every byte of its `size` was hashed in
  // order; none otherwise (the commit reads it back).  Once the writers
  // are done.
  std::optional<FileDigest> digest(uint64_t size);

 private:
  // Whether a write of `size` bytes at `offset` keeps the hash known.
  bool in_order(uint64_t offset, size_t size);
  // `size` more bytes hashed.
  void hashed(size_t size);

  std::string path_;
  DiskFlusher& flusher_;
  HashingPool::Stream hash_;
  uint64_t hashed_ = 0;  // bytes hashed, from the start of the file
  bool known_ = true;    // a staged temporary is made empty
  bool flushes_as_written_ = false;
  uint64_t flush_asked_at_ = 0;                // of hashed_, the last flush as written
  // Writes and cuts told; the writer's own, read by the commit once the
  // writers are done.
  uint64_t generation_ = 0;
  std::atomic<uint64_t> flushed_{UINT64_MAX};  // the generation a flush covered
};

}  // namespace grelha
