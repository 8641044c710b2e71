// Rows of comma-separated tables.
#include "results/csv_writer.h"

#include <cassert>
#include <charconv>
#include <cstring>

namespace grelha {

std::string csv_real(float v) {
  // std::to_chars without a format gives the shortest text that
  // std::from_chars reads back to the same float.
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
  assert(r.ec == std::errc());
  return std::string(buffer, r.ptr);
}

CsvField::CsvField(int32_t v) : text_(std::to_string(v)) {}

CsvField::CsvField(float v) : text_(csv_real(v)) {}

CsvField::CsvField(const char* word) : text_(word) {
  assert(std::strpbrk(word, ",\"\r\n") == nullptr);
}

void write_csv_row(std::ostream& out, std::initializer_list<CsvField> fields) {
  const char* separator = "";
  for (const CsvField& f : fields) {
    out << separator << f.text();
    separator = ",";
  }
  out << '\n';
}

}  // namespace grelha
