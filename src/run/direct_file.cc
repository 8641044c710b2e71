// Fixed-length direct records at their offsets, through one buffered stream
// that seeks only when a record is taken out of sequence.
#include "run/direct_file.h"

#include "platform/streams.h"
#include "run/output_writes.h"

namespace grelha {

// Opens in the first mode that works, with records of record_bytes bytes.
void DirectFile::open_mode(const char* mode, const char* fallback, size_t record_bytes) {
  // A reopened object drops its old stream first, so the new record length never applies to the
  // file opened before.
  if (is_open()) close();
  record_bytes_ = record_bytes;
  open_stream(mode, fallback);
  position_ = 0;
  last_ = LastAccess::kNone;
}

// The order of the modes matters: "r+b" keeps the records already there, while "w+b" tried first
// would empty them.
void DirectFile::open(size_t record_bytes) { open_mode("r+b", "w+b", record_bytes); }

void DirectFile::create(size_t record_bytes) { open_mode("w+b", nullptr, record_bytes); }

void DirectFile::open_read(size_t record_bytes) { open_mode("rb", nullptr, record_bytes); }

void DirectFile::open_read(std::string_view bytes, size_t record_bytes) {
  if (is_open()) close();
  record_bytes_ = record_bytes;
  open_memory(bytes);
  position_ = 0;
  last_ = LastAccess::kNone;
}

// Each transfer passes through here first. With 8-byte records, writing record 2 leaves position_
// at 16, so record 3, at offset 16, is written without a seek, while record 1, at offset 0, needs
// one.
bool DirectFile::seek_for(int64_t offset, bool writing) {
  const LastAccess access = writing ? LastAccess::kWrite : LastAccess::kRead;
  // A change between reading and writing needs a positioning call even
  // when the position is right.
  if (offset != position_ || (last_ != LastAccess::kNone && last_ != access)) {
    if (!(writing ? platform::seek_stream(stream(), offset) : seek_read(offset))) {
      // No record offset equals -1, so the next access has to seek again before it transfers
      // anything.
      position_ = -1;
      return false;
    }
  }
  position_ = offset;
  last_ = access;
  return true;
}

void DirectFile::write(long n, const RecordBuilder& record) {
  if (!is_open()) fail(n, "file not open");
  if (!writable()) fail(n, "file not open for writing");
  // These checks come before the seek, since an n of 0 would give a negative offset and an
  // oversized record would run into the next one.
  if (n < 1 || record.size() > record_bytes_) fail(n, "record does not fit the record length");
  if (!record.fits_layout()) fail(n, "record does not fit its layout");
  static constexpr unsigned char kZeros[512] = {};
  const int64_t offset = (int64_t{n} - 1) * static_cast<int64_t>(record_bytes_);
  bool ok = seek_for(offset, true) &&
            std::fwrite(record.bytes().data(), 1, record.size(), stream()) == record.size();
  // Zeros go out in blocks of at most 512 bytes: a 4-byte record in a length of 1300 leaves 1296,
  // written as 512, 512 and 272.
  for (size_t left = record_bytes_ - record.size(); ok && left > 0;) {
    const size_t take = left < sizeof kZeros ? left : sizeof kZeros;
    ok = std::fwrite(kZeros, 1, take, stream()) == take;
    left -= take;
  }
  if (!ok) fail_system(n, "cannot write the record");
  // Reported only once the whole record is written, with the same bytes at the same offsets; in
  // the 1300-byte example the zero blocks start 4, 516 and 1028 bytes into the record.
  if (OutputWrites* w = writes()) {
    const auto at = static_cast<uint64_t>(offset);
    w->wrote(at, record.bytes().data(), record.size());
    for (uint64_t left = record_bytes_ - record.size(); left > 0;) {
      const uint64_t take = left < sizeof kZeros ? left : sizeof kZeros;
      w->wrote(at + record_bytes_ - left, kZeros, static_cast<size_t>(take));
      left -= take;
    }
  }
  position_ += static_cast<int64_t>(record_bytes_);
}

// Touches neither the stream nor position_. Here n serves only the check and the messages, so the
// caller must append records in file order.
void DirectFile::lay_out(long n, const RecordBuilder& record, std::string& records) const {
  if (n < 1 || record.size() > record_bytes_) fail(n, "record does not fit the record length");
  if (!record.fits_layout()) fail(n, "record does not fit its layout");
  const auto* data = reinterpret_cast<const char*>(record.bytes().data());
  records.append(data, record.size());
  records.append(record_bytes_ - record.size(), '\0');
}

void DirectFile::write_records(long n, std::string_view records) {
  if (!is_open()) fail(n, "file not open");
  if (!writable()) fail(n, "file not open for writing");
  // The zero test must precede the remainder, which would otherwise divide by zero before a length
  // is set.
  if (n < 1 || record_bytes_ == 0 || records.size() % record_bytes_ != 0) {
    fail(n, "records do not fit the record length");
  }
  const int64_t offset = (int64_t{n} - 1) * static_cast<int64_t>(record_bytes_);
  const bool ok = seek_for(offset, true) &&
                  std::fwrite(records.data(), 1, records.size(), stream()) == records.size();
  if (!ok) fail_system(n, "cannot write the record");
  if (OutputWrites* w = writes())
    w->wrote(static_cast<uint64_t>(offset), records.data(), records.size());
  position_ += static_cast<int64_t>(records.size());
}

std::vector<unsigned char> DirectFile::read(long n) {
  if (!is_open()) fail(n, "file not open");
  std::vector<unsigned char> data(record_bytes_);
  const int64_t offset = (int64_t{n} - 1) * static_cast<int64_t>(record_bytes_);
  // An n below 1 stops before the seek, and a short read counts as a missing record: in a 32-byte
  // file of 16-byte records, record 3 starts at the end and fails.
  const bool ok =
      n >= 1 && seek_for(offset, false) && read_bytes(data.data(), data.size()) == data.size();
  if (!ok) fail(n, "the file does not hold this record");
  position_ += static_cast<int64_t>(record_bytes_);
  return data;
}

RecordParser DirectFile::record(long n) { return RecordParser(read(n), unit(), name(), n); }

void DirectFile::close() {
  if (!is_open()) return;
  position_ = -1;
  close_stream();
}

}  // namespace grelha
