// The record reader under arbitrary input: the text is read record by
// record, each record decoded by one of the program's input layouts (the
// first byte picks where to start in the list).  Whatever the bytes, a
// record decodes into fields of exactly the layout's widths and kinds, with
// integers that fit their columns and finite reals, or ends in a FatalError
// whose text is one printable line.  Shared by the fuzzer and the test that
// replays the crashers kept in tests/cases.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "run/fatal_error.h"
#include "run/record_reader.h"

namespace grelha::fuzz {

// Every input layout of the program: dialogue, headings, pre-scan, the
// geometry and the load commands.
inline constexpr const char* kInputLayouts[] = {
    "(A12)",
    "(I5)",
    "(A1)",
    "(60A1)",
    "(A20)",
    "(A4)",
    "(8A1)",
    "(A4,I5,2F10.0)",
    "(A4,3I5,4F10.0)",
    "(A4,5I5)",
    "(A4,9I5)",
    "(A4,2I5,3F10.0)",
    "(A4,2I5,4F10.0)",
    "(A4,4I5)",
    "(A4,4I5,3F10.0)",
    "(A4,6I5,3F10.0)",
    "(A4,3I5)",
    "(A4,I5,3F10.0)",
    "(A4,I5,4F10.0)",
    "(A4,3I5,3F10.0)",
    "(A4,2I5,3F10.0)",
    "(A4,4I5,3F10.0)",
    "(A4,I5,F10.0)",
    "(A4,3I5,F10.0)",
    "(A4,3I5,2F10.0)",
};
inline constexpr size_t kLayoutCount = sizeof(kInputLayouts) / sizeof(kInputLayouts[0]);

// Widths of the fields of a layout in order, as the decoder must give them.
struct ExpectedField {
  char kind;  // 'A', 'I' or 'F'
  size_t width;
};

inline std::vector<ExpectedField> expected_fields(std::string_view layout) {
  std::vector<ExpectedField> fields;
  size_t k = 1;  // past '('
  while (k < layout.size() && layout[k] != ')') {
    size_t repeat = 0;
    while (layout[k] >= '0' && layout[k] <= '9')
      repeat = repeat * 10 + static_cast<size_t>(layout[k++] - '0');
    if (repeat == 0) repeat = 1;
    const char kind = layout[k++];
    size_t width = 0;
    while (layout[k] >= '0' && layout[k] <= '9')
      width = width * 10 + static_cast<size_t>(layout[k++] - '0');
    if (layout[k] == '.') {
      ++k;
      while (layout[k] >= '0' && layout[k] <= '9') ++k;
    }
    for (size_t r = 0; r < repeat; ++r) fields.push_back({kind, width});
    if (layout[k] == ',') ++k;
  }
  return fields;
}

inline bool printable_line(std::string_view s) {
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

// "" when every property held, otherwise what went wrong.
inline std::string check_records(const uint8_t* data, size_t size) {
  if (size == 0) return "";
  const size_t first_layout = data[0];
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  RecordReader reader(in, 6, "F.DAT");
  std::string line;
  for (size_t n = 0; reader.read_line(line); ++n) {
    if (!line.empty() && line.back() == '\r') return "a CR left at the end of a record";
    if (line.find('\n') != std::string::npos) return "a line feed inside a record";
    const char* layout = kInputLayouts[(first_layout + n) % kLayoutCount];
    const std::vector<ExpectedField> expected = expected_fields(layout);
    try {
      const Fields f = decode_record(line, grelha::LayoutText::unchecked(layout), 6, "F.DAT",
                                     reader.record_number());
      if (f.size() != expected.size()) return std::string("field count of ") + layout;
      for (size_t k = 0; k < expected.size(); ++k) {
        const ExpectedField& e = expected[k];
        if (e.kind == 'A' && f.a(k).size() != e.width)
          return "text width in " + std::string(layout);
        if (e.kind == 'I') {
          // Five columns hold at most five digits, or a sign and four.
          if (f.i(k) > 99999 || f.i(k) < -9999) return "integer beyond its columns";
        }
        if (e.kind == 'F' && !std::isfinite(f.r(k))) return "a real that is not finite";
      }
    } catch (const FatalError& e) {
      const std::string what = e.what();
      if (!printable_line(what)) return "diagnostic not one printable line: " + what;
      if (what.rfind("F.DAT (unit 6), record ", 0) != 0)
        return "diagnostic without its place: " + what;
    }
  }
  return "";
}

}  // namespace grelha::fuzz
