// Comma-separated tables for spreadsheets and scripts: a header row, then
// one row per item of integers, reals and plain words; a comma between
// fields, a point as decimal mark, LF at the end of every row.  Reals are
// written in the shortest form that reads back to the same 4-byte value,
// so that a table loses nothing against the listing it comes with.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace grelha {

// The shortest decimal text that reads back (as a float) to exactly v:
// 0.1f gives "0.1", 2.1E7f "2.1e+07", 1.0000001f "1.0000001".
std::string csv_real(float v);

// One field of a row.  There is no double: every value of the tables is a
// 4-byte real, and a conversion stands written where one is needed.
class CsvField {
 public:
  CsvField(int32_t v);
  CsvField(float v);
  // A word: a column name or a flag such as "yes".  It holds no comma,
  // quote or line end, so it needs no quoting.
  CsvField(const char* word);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Writes the fields separated by commas and ends the row with LF.
void write_csv_row(std::ostream& out, std::initializer_list<CsvField> fields);

}  // namespace grelha
