// Report lines: one write of a line layout with its values produces one or
// more records.  The layout text is taken exactly as the reports quote it,
// e.g. write_layout(out, "(4X,I4,14X,F11.3)", {n, x}); each layout is parsed
// once and cached.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "run/layout_text.h"
#include "run/output_unit.h"

namespace grelha {

// One value of a write: an integer for I items, a real for F and E items, a
// text for A items.  chars() gives a text whose characters are consumed one
// by one by successive A items (the 60A1 of a heading line).
class Value {
 public:
  enum class Kind { kInt, kReal, kText, kChars };
  Value(int v) : kind_(Kind::kInt), int_(v) {}
  Value(long v) : kind_(Kind::kInt), int_(v) {}
  Value(long long v) : kind_(Kind::kInt), int_(v) {}
  Value(float v) : kind_(Kind::kReal), real_(static_cast<double>(v)) {}
  Value(double v) : kind_(Kind::kReal), real_(v) {}
  Value(char c) : kind_(Kind::kText), text_(1, c) {}
  Value(const char* s) : kind_(Kind::kText), text_(s) {}
  Value(std::string_view s) : kind_(Kind::kText), text_(s) {}
  Value(const std::string& s) : kind_(Kind::kText), text_(s) {}
  static Value chars(std::string_view s) {
    Value v(s);
    v.kind_ = Kind::kChars;
    return v;
  }

  Kind kind() const { return kind_; }
  long long as_int() const { return int_; }
  double as_real() const { return real_; }
  const std::string& as_text() const { return text_; }

 private:
  Kind kind_;
  long long int_ = 0;
  double real_ = 0.0;
  std::string text_;
};

// The records one write produces, without line ends.
std::vector<std::string> render_layout(LayoutText layout, const std::vector<Value>& values);

// Writes the records to the unit; a null unit (unit 0) writes nothing.
void write_layout(OutputUnit* out, LayoutText layout, std::initializer_list<Value> values = {});
void write_layout(OutputUnit* out, LayoutText layout, const std::vector<Value>& values);

// A prompt: like write_layout, but the last record is written without its
// line end, so that the answer is typed on the prompt's line.
void write_prompt(OutputUnit& out, LayoutText layout);

// Single edits, exposed for tests and for the readers of the layout code.
std::string edit_integer(long long value, int width);
std::string edit_fixed(double value, int width, int decimals);
std::string edit_exponent(double value, int width, int digits);
std::string edit_text(std::string_view text, int width);

}  // namespace grelha
