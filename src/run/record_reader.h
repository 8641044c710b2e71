// Card-image records: one line of a text file read by an input layout such
// as "(A4,I5,2F10.0)".  Blanks inside numeric fields are skipped, an
// all-blank field is zero, a short record is padded with blanks.  A field
// that is not a number, or the end of the file, is fatal and names the unit,
// the file and the record.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "run/layout_text.h"

namespace grelha {

struct Field {
  enum class Kind { kInt, kReal, kText };
  Kind kind;
  int32_t int_value = 0;
  float real_value = 0.0f;
  std::string text;
};

class Fields {
 public:
  explicit Fields(std::vector<Field> fields) : fields_(std::move(fields)) {}
  // Field k counted from 0 in layout order (60A1 is 60 fields).
  int32_t i(size_t k) const;
  float r(size_t k) const;
  const std::string& a(size_t k) const;
  // The characters of count consecutive one-character fields from k.
  std::string chars(size_t k, size_t count) const;
  size_t size() const { return fields_.size(); }

 private:
  std::vector<Field> fields_;
};

// Decodes one record by a layout; the record number goes into diagnostics.
Fields decode_record(std::string_view record, LayoutText layout, int unit, std::string_view file,
                     long record_number);

// The longest record read: a card image has 80 columns, and a line a
// thousand times longer is no data of the program's (a binary file, a
// device such as /dev/zero, a file of one endless line).
inline constexpr long kLongestRecord = 65536;

class RecordReader {
 public:
  RecordReader(std::istream& in, int unit, std::string file_name);

  // The next record decoded by the layout; fatal at the end of the file.
  Fields read(LayoutText layout);
  // The next record as it stands (its line end removed); false at the end.
  // A record longer than kLongestRecord is fatal, found as soon as the
  // limit is passed: memory never grows with the line.
  bool read_line(std::string& line);
  void rewind();

  int unit() const { return unit_; }
  const std::string& file_name() const { return file_name_; }
  long record_number() const { return record_number_; }

 private:
  std::istream* in_;
  int unit_;
  std::string file_name_;
  long record_number_ = 0;
  std::unique_ptr<char[]> buffer_;  // kLongestRecord + 2 characters, once reading starts
};

}  // namespace grelha
