// The values inside one record of a work file or side file: little-endian
// 4-byte integers and IEEE reals and blank-padded texts, built into bytes
// by RecordBuilder and taken apart again by RecordParser.
//
// A record kind lists its items once, in file order, in a static member
//   template <typename Record, typename Self>
//   static void items(Record& r, Self& value) { r.i32(value.node); ... }
// which RecordBuilder walks to write the record and RecordParser to read it
// back (see write_record and read_record), so that a writer and its readers
// cannot disagree on the layout.  Both classes take the same calls:
//   i32, f32          one integer or real
//   count             an integer that sizes later items; below zero it
//                     does not fit the layout
//   text              a text of a fixed width, blank-padded or cut
//   i32s, f32s        a std::array, or a std::vector of a given length
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grelha {

// The 4 bytes of a value, least significant first, whatever the machine.
inline void store_u32(unsigned char* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}
inline uint32_t load_u32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Builds the data of one record.
class RecordBuilder {
 public:
  RecordBuilder();
  void i32(int32_t v);
  void f32(float v);
  void count(int32_t v);
  void text(std::string_view s, size_t width);
  void f32s(const std::vector<float>& v);
  // A vector the layout gives count values: another length does not fit.
  void i32s(const std::vector<int32_t>& v, size_t count);
  void f32s(const std::vector<float>& v, size_t count);
  template <size_t N>
  void i32s(const std::array<int32_t, N>& a) {
    put_i32s(a.data(), N);
  }
  template <size_t N>
  void f32s(const std::array<float, N>& a) {
    put_f32s(a.data(), N);
  }

  const std::vector<unsigned char>& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  // False after a count below zero or a vector of another length than its
  // layout gives; the file refuses to write such a record.
  bool fits_layout() const { return fits_layout_; }

 private:
  // n values appended after one growth of the record.
  void put_i32s(const int32_t* v, size_t n);
  void put_f32s(const float* v, size_t n);
  std::vector<unsigned char> bytes_;
  bool fits_layout_ = true;
};

// Takes the values of one record apart, in order.  Every failure is fatal
// and names the file, its unit and the record: reading past the end, a
// count below zero, and (finish) bytes left over.
class RecordParser {
 public:
  RecordParser(std::vector<unsigned char> bytes, int unit, std::string file, long record_number);

  int32_t i32();
  float f32();
  std::string text(size_t width);
  std::vector<int32_t> i32s(size_t count);
  std::vector<float> f32s(size_t count);

  // The same items into their places, as a layout's items function calls them.
  void i32(int32_t& v) { v = i32(); }
  void f32(float& v) { v = f32(); }
  void count(int32_t& v);
  void text(std::string& s, size_t width) { s = text(width); }
  void i32s(std::vector<int32_t>& v, size_t count) { v = i32s(count); }
  void f32s(std::vector<float>& v, size_t count) { v = f32s(count); }
  template <size_t N>
  void i32s(std::array<int32_t, N>& a) {
    take_i32s(a.data(), N);
  }
  template <size_t N>
  void f32s(std::array<float, N>& a) {
    take_f32s(a.data(), N);
  }

  size_t remaining() const { return bytes_.size() - pos_; }
  // Fatal unless every byte of the record has been taken.
  void finish() const;
  [[noreturn]] void fail(std::string_view what) const;

 private:
  void need(size_t n) const;
  void need_values(size_t count) const;  // count 4-byte values
  // n values into v, after one check that the record holds them.
  void take_i32s(int32_t* v, size_t n);
  void take_f32s(float* v, size_t n);
  std::vector<unsigned char> bytes_;
  size_t pos_ = 0;
  int unit_;
  std::string file_;
  long record_number_;
};

// The data bytes of a record kind whose items all have a fixed size.
template <typename T>
size_t fixed_record_bytes() {
  const T value{};
  RecordBuilder r;
  T::items(r, value);
  return r.size();
}

}  // namespace grelha
