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
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
  assert(r.ec == std::errc());
  return std::string(buffer, r.ptr);
}

std::string quoted_if_needed(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

template <typename Fields>
std::string joined(const Fields& fields) {
  std::string row;
  const char* separator = "";
  for (const CsvField& f : fields) {
    row += separator;
    row += f.text();
    separator = ",";
  }
  row += '\n';
  return row;
}

}  // namespace

std::string csv_real(float v) { return shortest(v); }
std::string csv_real(double v) { return shortest(v); }

CsvField::CsvField(float v) : text_(csv_real(v)) {}
CsvField::CsvField(double v) : text_(csv_real(v)) {}
CsvField::CsvField(const char* text) : text_(quoted_if_needed(text)) {}
CsvField::CsvField(const std::string& text) : text_(quoted_if_needed(text)) {}

std::string csv_row(const std::vector<CsvField>& fields) { return joined(fields); }

void write_csv_row(std::ostream& out, std::initializer_list<CsvField> fields) {
  out << joined(fields);
}

}  // namespace grelha
