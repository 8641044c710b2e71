// Rows of comma-separated tables.
#include "kit/csv_writer.h"

#include <cassert>
#include <charconv>

namespace grelha {
namespace {

// std::to_chars without a format gives the shortest text that
// std::from_chars reads back to the same value.
template <typename Real>
std::string shortest(Real v) {
  // Ample room: the longest shortest-form double takes 24 characters.
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
  assert(r.ec == std::errc());
  // to_chars writes no terminating null, so the end comes from r.ptr.
  return std::string(buffer, r.ptr);
}

std::string with_mark(std::string number, char mark) {
  if (mark != '.') {
    for (char& c : number) {
      if (c == '.') c = mark;
    }
  }
  return number;
}

// Only the separator in use forces quotes: with the semicolon format "A,B" stays bare and "A;B" is
// quoted.
std::string quoted_if_needed(const std::string& text, char separator) {
  if (text.find_first_of("\"\r\n") == std::string::npos &&
      text.find(separator) == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// A template so that a vector and an initializer list share one body; no fields give a bare line
// end.
template <typename Fields>
std::string joined(const Fields& fields, const CsvFormat& format) {
  std::string row;
  bool first = true;
  for (const CsvField& f : fields) {
    if (!first) row += format.separator;
    row += f.text(format);
    first = false;
  }
  row += '\n';
  return row;
}

}  // namespace

// The float overload must not pass through double: 0.1f would then give 0.10000000149011612
// instead of 0.1.
std::string csv_real(float v) { return shortest(v); }
std::string csv_real(double v) { return shortest(v); }

std::string csv_real(float v, const CsvFormat& format) {
  return with_mark(csv_real(v), format.decimal_mark);
}

std::string csv_real(double v, const CsvFormat& format) {
  return with_mark(csv_real(v), format.decimal_mark);
}

// Stored with a point; the mark is put in by text(), so one field can be written in either format.
CsvField::CsvField(float v) : text_(csv_real(v)), real_(true) {}
CsvField::CsvField(double v) : text_(csv_real(v)), real_(true) {}
CsvField::CsvField(const char* text) : text_(text), text_field_(true) {}
CsvField::CsvField(const std::string& text) : text_(text), text_field_(true) {}

// Integers carry neither flag and pass unchanged. Reals are never quoted, so a format needs a
// separator different from its decimal mark.
std::string CsvField::text(const CsvFormat& format) const {
  if (real_) return with_mark(text_, format.decimal_mark);
  if (text_field_) return quoted_if_needed(text_, format.separator);
  return text_;
}

std::string csv_row(const std::vector<CsvField>& fields, const CsvFormat& format) {
  return joined(fields, format);
}

void write_csv_row(std::ostream& out, std::initializer_list<CsvField> fields,
                   const CsvFormat& format) {
  out << joined(fields, format);
}

}  // namespace grelha
