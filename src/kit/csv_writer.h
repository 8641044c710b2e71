// Comma-separated tables for spreadsheets and scripts, the one writer of
// every CSV file of the tools: a header row, then one row per item of
// integers, reals and texts; a comma between fields and a point as decimal
// mark, or (--csv-comma) a semicolon and a decimal comma as Portuguese,
// Brazilian and most European spreadsheets read them; LF at the end of
// every row.  Reals are written in the shortest form that reads back to
// the same value (4-byte or 8-byte, as given), so that a table loses
// nothing against the listing it comes with.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace grelha {

// The shortest decimal text that reads back to exactly v (as a float, or
// as a double): 0.1f gives "0.1", 2.1E7f "2.1e+07", 1.0000001f
// "1.0000001", -0.0f "-0".
std::string csv_real(float v);
std::string csv_real(double v);

// The separator of the fields and the decimal mark of the numbers.
struct CsvFormat {
  char separator = ',';
  char decimal_mark = '.';
};
inline constexpr CsvFormat kCsvPoint{',', '.'};
inline constexpr CsvFormat kCsvComma{';', ','};  // --csv-comma

// One field of a row.
class CsvField {
 public:
  template <typename Integer,
            std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool> &&
                                 !std::is_same_v<Integer, char>,
                             int> = 0>
  CsvField(Integer v) : text_(std::to_string(v)) {}
  CsvField(float v);
  CsvField(double v);
  // A text: a column name, a flag such as "yes", a name from the user's
  // input.  One that holds the separator, a quote or a line end is quoted,
  // its quotes doubled.
  CsvField(const char* text);
  CsvField(const std::string& text);
  // As the row writes it in `format`.
  std::string text(const CsvFormat& format = kCsvPoint) const;

 private:
  std::string text_;  // a number with a point, or the text as given
  bool real_ = false;
  bool text_field_ = false;
};

// A real in `format` ("0,25" with the decimal comma), for a text that
// holds a number, such as an origin "TREM@12,5".
std::string csv_real(float v, const CsvFormat& format);
std::string csv_real(double v, const CsvFormat& format);

// The fields separated as `format` says, the row ended with LF.
std::string csv_row(const std::vector<CsvField>& fields, const CsvFormat& format = kCsvPoint);
void write_csv_row(std::ostream& out, std::initializer_list<CsvField> fields,
                   const CsvFormat& format = kCsvPoint);

}  // namespace grelha
