// Framed sequential records: the length before and after the data, checked
// on every read.
#include "run/sequential_file.h"

#include "platform/file_system.h"
#include "platform/streams.h"
#include "run/output_writes.h"

namespace grelha {

// Moves framed records between a stdio stream, or bytes held in memory, and the callers. Each open
// ends in opened(), which resets the record number, byte offset and write flag. write() and read()
// then advance the first two and set or clear the flag. close() relies on that flag to decide
// whether to cut the file after the last record written.
void SequentialFile::open_mode(const char* mode) {
  if (is_open()) close();
  open_stream(mode);
  opened();
}

void SequentialFile::opened() {
  record_number_ = 0;
  position_ = 0;
  last_was_write_ = false;
}

void SequentialFile::create() { open_mode("w+b"); }

void SequentialFile::create_new() {
  if (is_open()) close();
  open_new_stream();
  opened();
}

// Mode "r+b" fails on a missing file and "w+b" empties an existing one, so a trial open for
// reading picks between them.
void SequentialFile::open_update() {
  std::FILE* probe = std::fopen(path().c_str(), "rb");
  if (probe != nullptr) {
    std::fclose(probe);
    open_mode("r+b");
  } else {
    open_mode("w+b");
  }
}

void SequentialFile::open_read() { open_mode("rb"); }

void SequentialFile::open_read(std::string_view bytes) {
  if (is_open()) close();
  open_memory(bytes);
  opened();
}

void SequentialFile::need_open() const {
  if (!is_open()) fail(0, "file not open");
}

void SequentialFile::rewind() {
  need_open();
  if (!seek_read(0)) fail_system(0, "cannot rewind the file");
  // Clearing the write flag also means that a close right after the rewind cuts nothing.
  record_number_ = 0;
  position_ = 0;
  last_was_write_ = false;
}

void SequentialFile::write(const RecordBuilder& record) {
  need_open();
  if (!writable()) fail(record_number_ + 1, "file not open for writing");
  if (!record.fits_layout()) fail(record_number_ + 1, "record does not fit its layout");
  // Switching from reading to writing needs a positioning call.
  if (!last_was_write_) std::fseek(stream(), 0, SEEK_CUR);
  const size_t n = record.size();
  // read() refuses longer lengths too, so whatever is written here can be read back.
  if (n > 0x7fffffffu) fail(record_number_ + 1, "record too long");
  unsigned char frame[4];
  store_u32(frame, static_cast<uint32_t>(n));
  bool ok = std::fwrite(frame, 1, 4, stream()) == 4 &&
            (n == 0 || std::fwrite(record.bytes().data(), 1, n, stream()) == n) &&
            std::fwrite(frame, 1, 4, stream()) == 4;
  ++record_number_;
  if (!ok) fail_system(record_number_, "cannot write the record");
  // Reported only once all three pieces are written. With 11 data bytes at offset 0 the pieces
  // start at 0, 4 and 15, and the next record at 19.
  if (OutputWrites* w = writes()) {
    w->wrote(position_, frame, 4);
    w->wrote(position_ + 4, record.bytes().data(), n);
    w->wrote(position_ + 4 + n, frame, 4);
  }
  position_ += kFrameBytes + n;
  last_was_write_ = true;
}

std::vector<unsigned char> SequentialFile::read() {
  need_open();
  // C stdio wants a flush or a positioning call between a write and a read on one stream.
  if (last_was_write_) std::fseek(stream(), 0, SEEK_CUR);
  last_was_write_ = false;
  // Counted before reading, so a failure names the record being sought: record 4 after three good
  // ones.
  ++record_number_;
  unsigned char frame[4];
  const size_t got = read_bytes(frame, 4);
  // No byte at all is the regular end between records; one to three bytes are a frame cut short.
  if (got == 0) fail(record_number_, "end of file");
  if (got != 4) fail(record_number_, "damaged record frame");
  const uint32_t n = load_u32(frame);
  if (n > 0x7fffffffu) fail(record_number_, "damaged record frame");
  std::vector<unsigned char> data;
  // Read in slices so that a damaged length cannot ask for a huge block.
  constexpr size_t kSlice = 1 << 20;
  size_t left = n;
  while (left > 0) {
    const size_t take = left < kSlice ? left : kSlice;
    const size_t old = data.size();
    data.resize(old + take);
    if (read_bytes(data.data() + old, take) != take) {
      fail(record_number_, "end of file inside a record");
    }
    left -= take;
  }
  if (read_bytes(frame, 4) != 4 || load_u32(frame) != n) {
    fail(record_number_, "damaged record frame");
  }
  position_ += kFrameBytes + n;
  return data;
}

RecordParser SequentialFile::next_record() {
  std::vector<unsigned char> data = read();
  return RecordParser(std::move(data), unit(), name(), record_number_);
}

void SequentialFile::close() {
  if (!is_open()) return;
  bool ok = true;
  if (last_was_write_) {
    // A sequential write ends the file: drop whatever followed it.
    const int64_t end = platform::stream_position(stream());
    // The flush comes first, so that buffered bytes are in the file before it is cut at the end
    // position.
    ok = std::fflush(stream()) == 0 && end >= 0 && platform::truncate_stream(stream(), end);
    // UINT64_MAX stands for an end position that could not be found.
    if (OutputWrites* w = writes()) w->cut(end >= 0 ? static_cast<uint64_t>(end) : UINT64_MAX);
  }
  close_stream(ok);
}

void SequentialFile::close_delete() {
  drop_stream();
  // Not std::remove: a directory that happens to carry the name is not a
  // work file of this run.
  platform::remove_file(path());
}

void write_real_vector(SequentialFile& file, const std::vector<float>& values) {
  RecordBuilder r;
  r.f32s(values);
  file.write(r);
}

std::vector<float> read_real_vector(SequentialFile& file, size_t count) {
  RecordParser p = file.next_record();
  std::vector<float> values = p.f32s(count);
  // Bytes left over after count reals are refused here.
  p.finish();
  return values;
}

}  // namespace grelha
