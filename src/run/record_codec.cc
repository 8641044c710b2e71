// Record values in little-endian form, and the checks that a record holds
// exactly what its layout lists.
#include "run/record_codec.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "run/fatal_error.h"

namespace grelha {
namespace {

uint32_t bits_of(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return bits;
}

// The 4 bytes of one value appended without zero-filling them first.
void append_u32(std::vector<unsigned char>& bytes, uint32_t v) {
  unsigned char b[4];
  store_u32(b, v);
  bytes.insert(bytes.end(), b, b + 4);
}

// Room for n more values, grown once, and where they start.
unsigned char* grow(std::vector<unsigned char>& bytes, size_t n) {
  const size_t at = bytes.size();
  bytes.resize(at + 4 * n);
  return bytes.data() + at;
}

}  // namespace

// Room for the small records (bars, stations, resultants) from the start;
// the long vectors grow once in i32s and f32s.
RecordBuilder::RecordBuilder() { bytes_.reserve(256); }

void RecordBuilder::i32(int32_t v) { append_u32(bytes_, static_cast<uint32_t>(v)); }

void RecordBuilder::f32(float v) { append_u32(bytes_, bits_of(v)); }

void RecordBuilder::count(int32_t v) {
  if (v < 0) fits_layout_ = false;
  i32(v);
}

void RecordBuilder::text(std::string_view s, size_t width) {
  const size_t kept = s.size() < width ? s.size() : width;
  bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(kept));
  bytes_.resize(bytes_.size() + (width - kept), ' ');
}

void RecordBuilder::put_i32s(const int32_t* v, size_t n) {
  unsigned char* p = grow(bytes_, n);
  for (size_t k = 0; k < n; ++k, p += 4) store_u32(p, static_cast<uint32_t>(v[k]));
}

void RecordBuilder::put_f32s(const float* v, size_t n) {
  unsigned char* p = grow(bytes_, n);
  for (size_t k = 0; k < n; ++k, p += 4) store_u32(p, bits_of(v[k]));
}

void RecordBuilder::f32s(const std::vector<float>& v) { put_f32s(v.data(), v.size()); }

void RecordBuilder::i32s(const std::vector<int32_t>& v, size_t count) {
  if (v.size() != count) fits_layout_ = false;
  put_i32s(v.data(), v.size());
}

void RecordBuilder::f32s(const std::vector<float>& v, size_t count) {
  if (v.size() != count) fits_layout_ = false;
  put_f32s(v.data(), v.size());
}

RecordParser::RecordParser(std::vector<unsigned char> bytes, int unit, std::string file,
                           long record_number)
    : bytes_(std::move(bytes)),
      unit_(unit),
      file_(std::move(file)),
      record_number_(record_number) {}

void RecordParser::fail(std::string_view what) const { fatal(unit_, file_, record_number_, what); }

void RecordParser::need(size_t n) const {
  if (remaining() < n) fail("record shorter than its layout");
}

// Checked before anything is sized by the count, so that a damaged count
// cannot ask for a huge block; divided, not multiplied, so that it cannot
// overflow.
void RecordParser::need_values(size_t count) const {
  if (remaining() / 4 < count) fail("record shorter than its layout");
}

void RecordParser::finish() const {
  if (remaining() != 0) fail("record longer than its layout");
}

int32_t RecordParser::i32() {
  int32_t v;
  take_i32s(&v, 1);
  return v;
}

float RecordParser::f32() {
  float v;
  take_f32s(&v, 1);
  return v;
}

void RecordParser::count(int32_t& v) {
  v = i32();
  if (v < 0) fail("count below zero");
}

std::string RecordParser::text(size_t width) {
  need(width);
  std::string s(reinterpret_cast<const char*>(&bytes_[pos_]), width);
  pos_ += width;
  return s;
}

void RecordParser::take_i32s(int32_t* v, size_t n) {
  need_values(n);
  const unsigned char* p = bytes_.data() + pos_;
  for (size_t k = 0; k < n; ++k, p += 4) v[k] = static_cast<int32_t>(load_u32(p));
  pos_ += 4 * n;
}

void RecordParser::take_f32s(float* v, size_t n) {
  need_values(n);
  const unsigned char* p = bytes_.data() + pos_;
  for (size_t k = 0; k < n; ++k, p += 4) {
    const uint32_t bits = load_u32(p);
    std::memcpy(&v[k], &bits, 4);
  }
  pos_ += 4 * n;
}

std::vector<int32_t> RecordParser::i32s(size_t count) {
  need_values(count);
  std::vector<int32_t> v(count);
  take_i32s(v.data(), count);
  return v;
}

std::vector<float> RecordParser::f32s(size_t count) {
  need_values(count);
  std::vector<float> v(count);
  take_f32s(v.data(), count);
  return v;
}

}  // namespace grelha
