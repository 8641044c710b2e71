// Record values in little-endian form, and the checks that a record holds
// exactly what its layout lists.
#include "run/record_codec.h"

#include <cstring>

#include "run/fatal_error.h"

namespace grelha {
namespace {

uint32_t bits_of(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return bits;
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

void RecordBuilder::i32(int32_t v) { store_u32(grow(bytes_, 1), static_cast<uint32_t>(v)); }

void RecordBuilder::f32(float v) { store_u32(grow(bytes_, 1), bits_of(v)); }

void RecordBuilder::count(int32_t v) {
  if (v < 0) fits_layout_ = false;
  i32(v);
}

void RecordBuilder::text(std::string_view s, size_t width) {
  for (size_t k = 0; k < width; ++k) {
    bytes_.push_back(static_cast<unsigned char>(k < s.size() ? s[k] : ' '));
  }
}

void RecordBuilder::f32s(const std::vector<float>& v) {
  unsigned char* p = grow(bytes_, v.size());
  for (float x : v) {
    store_u32(p, bits_of(x));
    p += 4;
  }
}

void RecordBuilder::i32s(const std::vector<int32_t>& v, size_t count) {
  if (v.size() != count) fits_layout_ = false;
  unsigned char* p = grow(bytes_, v.size());
  for (int32_t x : v) {
    store_u32(p, static_cast<uint32_t>(x));
    p += 4;
  }
}

void RecordBuilder::f32s(const std::vector<float>& v, size_t count) {
  if (v.size() != count) fits_layout_ = false;
  f32s(v);
}

RecordParser::RecordParser(std::vector<unsigned char> bytes, int unit, std::string file,
                           long record_number)
    : bytes_(std::move(bytes)), unit_(unit), file_(std::move(file)),
      record_number_(record_number) {}

void RecordParser::fail(std::string_view what) const {
  fatal(unit_, file_, record_number_, what);
}

// Checked before anything is sized by it, so that a damaged count cannot
// ask for a huge block.
void RecordParser::need(size_t n) const {
  if (remaining() < n) fail("record shorter than its layout");
}

void RecordParser::need_values(size_t count) const {
  if (remaining() / 4 < count) fail("record shorter than its layout");
}

void RecordParser::finish() const {
  if (remaining() != 0) fail("record longer than its layout");
}

int32_t RecordParser::i32() {
  need(4);
  const uint32_t v = load_u32(&bytes_[pos_]);
  pos_ += 4;
  return static_cast<int32_t>(v);
}

float RecordParser::f32() {
  need(4);
  const uint32_t v = load_u32(&bytes_[pos_]);
  pos_ += 4;
  float f;
  std::memcpy(&f, &v, 4);
  return f;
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

std::vector<int32_t> RecordParser::i32s(size_t count) {
  need_values(count);
  std::vector<int32_t> v(count);
  for (int32_t& x : v) x = i32();
  return v;
}

std::vector<float> RecordParser::f32s(size_t count) {
  need_values(count);
  std::vector<float> v(count);
  for (float& x : v) x = f32();
  return v;
}

}  // namespace grelha
