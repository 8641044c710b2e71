// Decoding of card-image records by input layouts, and the reader that takes
// a text file record by record.  Numeric fields follow the card rules:
// blanks are absent (not zeros), an all-blank field is zero, and reals are
// rounded once, from their decimal text straight to a 4-byte float.
#include "run/record_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "run/check.h"
#include "run/fatal_error.h"
#include "run/layout.h"

namespace grelha {
namespace {

[[noreturn]] void programming_fault(std::string_view what, std::string_view where) {
  check_failed(__FILE__, __LINE__,
               "record reader: " + std::string(what) + " (" + std::string(where) + ")");
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One field's columns and the context for its diagnostics.
struct FieldText {
  std::string_view text;  // the columns, blank-padded to the width
  size_t first_column;    // counted from 1
  int unit;
  std::string_view file;
  long record_number;
  std::string_view record;  // the whole record, for a tab before the field

  [[noreturn]] void reject(const char* what) const {
    std::string_view shown = text;
    while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
    while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
    std::string message = "columns " + std::to_string(first_column) + "-" +
                          std::to_string(first_column + text.size() - 1) + ": '" +
                          std::string(shown) + "' " + what;
    // A tab looks like blanks in an editor but is one character: every
    // field from it on is shifted, so the one that fails may lie past it.
    const size_t last = std::min(record.size(), first_column - 1 + text.size());
    const size_t tab = record.substr(0, last).find('\t');
    if (tab != std::string_view::npos) {
      message += "; column " + std::to_string(tab + 1) +
                 " holds a tab, which counts as one column: type blanks in its place";
    }
    fatal(unit, file, record_number, message);
  }
};

// The field without its blanks, which are absent wherever they stand.
std::string without_blanks(std::string_view text) {
  std::string packed;
  for (char c : text) {
    if (c != ' ') packed += c;
  }
  return packed;
}

// Iw: an optional sign, then decimal digits; all blank (or a bare sign) is 0.
int32_t decode_integer(const FieldText& field) {
  std::string s = without_blanks(field.text);
  size_t k = 0;
  bool negative = false;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
  long long magnitude = 0;
  for (; k < s.size(); ++k) {
    if (!is_digit(s[k])) field.reject("is not an integer");
    magnitude = magnitude * 10 + (s[k] - '0');
    if (magnitude > 2147483648LL) field.reject("is too large for an integer");
  }
  long long value = negative ? -magnitude : magnitude;
  if (value > 2147483647LL) field.reject("is too large for an integer");
  return static_cast<int32_t>(value);
}

// Fw.d: [sign] digits [. digits] [exponent], the exponent a letter E or D
// with an optional sign, or a sign alone, then digits.  Without a point the
// last d digits are decimals (d is 0 in every layout of the program, so
// "25" is 25.0).  The accepted text is rewritten in C form and converted by
// strtof, which rounds correctly to the nearest float.
float decode_real(const FieldText& field, int decimals) {
  std::string s = without_blanks(field.text);
  std::string normal;
  size_t k = 0;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) normal += s[k++];
  size_t digit_count = 0;
  bool point = false;
  for (; k < s.size(); ++k) {
    char c = s[k];
    if (is_digit(c)) {
      normal += c;
      ++digit_count;
    } else if (c == '.') {
      if (point) field.reject("has two decimal points");
      point = true;
      normal += c;
    } else {
      break;
    }
  }
  if (k == s.size() && digit_count == 0) return 0.0f;  // blank, bare sign or point
  long exponent = 0;
  if (k < s.size()) {
    char c = s[k];
    bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    if (!letter && c != '+' && c != '-') field.reject("is not a real number");
    if (digit_count == 0) field.reject("is not a real number");
    if (letter) ++k;
    bool exponent_negative = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
      exponent_negative = s[k++] == '-';
    }
    if (k == s.size()) field.reject("is not a real number");
    for (; k < s.size(); ++k) {
      if (!is_digit(s[k])) field.reject("is not a real number");
      // Beyond any float's range either way; saturating keeps it finite.
      if (exponent < 100000) exponent = exponent * 10 + (s[k] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (!point) exponent -= decimals;
  normal += 'e';
  normal += std::to_string(exponent);
  errno = 0;
  float value = std::strtof(normal.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(value)) {
    field.reject("is too large for a real number");
  }
  return value;
}

// Walks the layout's items and decodes the fields from column 1 onward.
class RecordDecoder {
 public:
  RecordDecoder(std::string_view record, std::string_view layout, int unit, std::string_view file,
                long record_number)
      : record_(record), layout_(layout), unit_(unit), file_(file), record_number_(record_number) {}

  std::vector<Field> decode() {
    decode_items(parse_layout(layout_));
    return std::move(fields_);
  }

 private:
  void decode_items(const Layout& items) {
    for (const LayoutItem& item : items) {
      for (int r = 0; r < item.repeat; ++r) decode_item(item);
    }
  }

  // The columns of the next field, padded with blanks past the record's end.
  FieldText take(int width) {
    size_t w = static_cast<size_t>(width);
    size_t first = column_;
    column_ += w;
    padded_.assign(w, ' ');
    if (first < record_.size()) {
      size_t available = std::min(w, record_.size() - first);
      padded_.replace(0, available, record_.substr(first, available));
    }
    return FieldText{padded_, first + 1, unit_, file_, record_number_, record_};
  }

  void decode_item(const LayoutItem& item) {
    using Kind = LayoutItem::Kind;
    Field field;
    field.kind = Field::Kind::kText;
    switch (item.kind) {
      case Kind::kSkip:
        column_ += static_cast<size_t>(item.width);
        return;
      case Kind::kColon:
        return;
      case Kind::kGroup:
        decode_items(item.items);
        return;
      case Kind::kText:
        if (item.width == 0) programming_fault("A without a width", layout_);
        field.text = std::string(take(item.width).text);
        break;
      case Kind::kInt:
        field.kind = Field::Kind::kInt;
        field.int_value = decode_integer(take(item.width));
        break;
      case Kind::kFixed:
      case Kind::kExponent:
        field.kind = Field::Kind::kReal;
        field.real_value = decode_real(take(item.width), item.decimals);
        break;
      case Kind::kLiteral:
      case Kind::kSlash:
        programming_fault("a text or '/' in an input layout", layout_);
    }
    fields_.push_back(std::move(field));
  }

  std::string_view record_;
  std::string_view layout_;
  int unit_;
  std::string_view file_;
  long record_number_;
  size_t column_ = 0;  // the next column, counted from 0
  std::string padded_;
  std::vector<Field> fields_;
};

}  // namespace

int32_t Fields::i(size_t k) const {
  if (k >= fields_.size() || fields_[k].kind != Field::Kind::kInt) {
    programming_fault("field " + std::to_string(k) + " is not an integer", "Fields::i");
  }
  return fields_[k].int_value;
}

float Fields::r(size_t k) const {
  if (k >= fields_.size() || fields_[k].kind != Field::Kind::kReal) {
    programming_fault("field " + std::to_string(k) + " is not a real", "Fields::r");
  }
  return fields_[k].real_value;
}

const std::string& Fields::a(size_t k) const {
  if (k >= fields_.size() || fields_[k].kind != Field::Kind::kText) {
    programming_fault("field " + std::to_string(k) + " is not a text", "Fields::a");
  }
  return fields_[k].text;
}

std::string Fields::chars(size_t k, size_t count) const {
  std::string text;
  for (size_t j = k; j < k + count; ++j) text += a(j);
  return text;
}

Fields decode_record(std::string_view record, LayoutText layout, int unit, std::string_view file,
                     long record_number) {
  return Fields(RecordDecoder(record, layout, unit, file, record_number).decode());
}

RecordReader::RecordReader(std::istream& in, int unit, std::string file_name)
    : in_(&in), unit_(unit), file_name_(std::move(file_name)) {}

Fields RecordReader::read(LayoutText layout) {
  std::string line;
  if (!read_line(line)) fatal(unit_, file_name_, record_number_ + 1, "end of file");
  return decode_record(line, layout, unit_, file_name_, record_number_);
}

bool RecordReader::read_line(std::string& line) {
  // getline into a buffer of fixed size stops at its end (failbit without
  // eofbit) instead of growing; gcount keeps NUL bytes and counts the line
  // feed when one was taken.  The buffer holds the longest record and the
  // CR of a DOS line end: the limit is the record's, whatever its line end.
  const size_t size = static_cast<size_t>(kLongestRecord) + 2;
  if (!buffer_) buffer_.reset(new char[size]);
  in_->getline(buffer_.get(), static_cast<std::streamsize>(size));
  const std::streamsize taken = in_->gcount();
  const auto too_long = [&] {
    fatal(unit_, file_name_, record_number_ + 1,
          "a record longer than " + std::to_string(kLongestRecord) + " characters");
  };
  if (in_->fail()) {
    if (in_->eof() && taken == 0) return false;
    too_long();
  }
  const bool line_feed = !in_->eof();
  line.assign(buffer_.get(), static_cast<size_t>(taken - (line_feed ? 1 : 0)));
  // DOS line ends: the CR before the LF is not part of the record, nor are
  // the extra ones a file converted twice carries.
  while (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > static_cast<size_t>(kLongestRecord)) too_long();
  ++record_number_;
  return true;
}

void RecordReader::rewind() {
  in_->clear();
  in_->seekg(0);
  record_number_ = 0;
}

}  // namespace grelha
