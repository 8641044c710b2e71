// Writing card-image records field by field, by the layouts of the readers.
#include "run/card_writer.h"

#include <charconv>
#include <cstdio>

#include "run/check.h"
#include "run/layout.h"

namespace grelha {
namespace {

// The same number in fewer columns: no zero before the point, no plus
// sign or leading zeros in the exponent (the record reader takes ".5" and
// "1.5e-7").
std::string compact(std::string text) {
  const size_t zero = text[0] == '-' ? 1 : 0;
  if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  const size_t e = text.find_first_of("eE");
  if (e != std::string::npos) {
    size_t digits = e + 1;
    if (digits < text.size() && text[digits] == '+') text.erase(digits, 1);
    if (digits < text.size() && text[digits] == '-') ++digits;
    while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  }
  return text;
}

std::string right(const std::string& text, size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// A real one column short of its field where that loses nothing, so that
// the fields of a record stand apart for the eye; in the whole field where
// the shortest text that reads back as the same 4-byte real needs it.
std::string spaced_real(double value, size_t width) {
  if (width < 2) return card_real(value, width);
  const std::string shorter = card_real(value, width - 1);
  float back = 0.0f;
  const auto [end, ec] = std::from_chars(shorter.data(), shorter.data() + shorter.size(), back);
  const bool exact = ec == std::errc() && end == shorter.data() + shorter.size() &&
                     back == static_cast<float>(value);
  return exact ? shorter : card_real(value, width);
}

void add_fields(const Layout& layout, const std::vector<CardValue>& values, size_t& next,
                std::string& record) {
  using Kind = LayoutItem::Kind;
  for (const LayoutItem& item : layout) {
    for (int k = 0; k < item.repeat; ++k) {
      const auto width = static_cast<size_t>(item.width);
      if (item.kind == Kind::kGroup) {
        add_fields(item.items, values, next, record);
        continue;
      }
      if (item.kind == Kind::kSkip) {
        record.append(width, ' ');
        continue;
      }
      GRELHA_CHECK(next < values.size(), "fewer values than the fields of a card layout");
      const CardValue& v = values[next++];
      if (item.kind == Kind::kText) {
        GRELHA_CHECK(v.kind == CardValue::Kind::kText, "a number for a text field of a card");
        record +=
            v.text.substr(0, width) + std::string(width - std::min(width, v.text.size()), ' ');
      } else if (item.kind == Kind::kInt) {
        GRELHA_CHECK(v.kind == CardValue::Kind::kInt, "not an integer for an I field of a card");
        const std::string digits = std::to_string(v.integer);
        GRELHA_CHECK(digits.size() <= width, "an integer too wide for its field of a card");
        record += right(digits, width);
      } else {
        GRELHA_CHECK(item.kind == Kind::kFixed && v.kind == CardValue::Kind::kReal,
                     "not a real for an F field of a card");
        record += right(spaced_real(v.real, width), width);
      }
    }
  }
}

}  // namespace

std::string card_real(double value, size_t width) {
  const float f = static_cast<float>(value);
  if (f == 0.0f) return "0.0";
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  std::string text(buffer, end);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  if (text.size() <= width) return text;
  text = compact(text);
  if (text.size() <= width) return text;
  // Still too long: the most digits that fit.
  for (int digits = 8; digits >= 1; --digits) {
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, static_cast<double>(f));
    text = compact(buffer);
    if (text.size() <= width) return text;
  }
  return text;  // cannot happen for a finite 4-byte real in 10 columns
}

std::string card_record(LayoutText layout, const std::vector<CardValue>& values) {
  std::string record;
  size_t next = 0;
  add_fields(parse_layout(layout), values, next, record);
  GRELHA_CHECK(next == values.size(), "more values than the fields of a card layout");
  record.erase(record.find_last_not_of(' ') + 1);
  return record;
}

}  // namespace grelha
