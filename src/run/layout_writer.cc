// Rendering of report lines: the items of a parsed layout consume the values
// in order and build the records.  This is the hot path of every listing, so
// the edits append to the record in place, with snprintf for the reals (whose
// rounding is exact on the binary value) and no iostreams.
#include "run/layout_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "run/check.h"
#include "run/layout.h"

namespace grelha {
namespace {

void append_asterisks(std::string& out, int width) { out.append(static_cast<size_t>(width), '*'); }

// Appends text right-justified in width columns, or asterisks when it does
// not fit.
void append_justified(std::string& out, std::string_view text, int width) {
  size_t w = static_cast<size_t>(width);
  if (text.size() > w) {
    append_asterisks(out, width);
    return;
  }
  out.append(w - text.size(), ' ');
  out.append(text.data(), text.size());
}

// Iw: a number wider than its field takes the blanks written just before
// it in the record (a preceding nX, a literal's or a text's trailing
// blanks), so that its right edge stays at the column's and it stays
// readable: node 12345 in the I4 after 4X prints as "   12345".  Only
// when too few blanks precede it is it w asterisks.
void append_integer(std::string& out, long long value, int width) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  // Work on the negative side so that the most negative value has a form.
  long long v = value < 0 ? value : -value;
  do {
    *--p = static_cast<char>('0' - v % 10);
    v /= 10;
  } while (v != 0);
  if (value < 0) *--p = '-';
  const std::string_view text(p, static_cast<size_t>(end - p));
  const size_t w = static_cast<size_t>(width);
  if (text.size() > w) {
    const size_t wanted = text.size() - w;
    const size_t blank_run = out.size() - (out.find_last_not_of(' ') + 1);
    if (wanted <= blank_run) {
      out.resize(out.size() - wanted);
      out.append(text.data(), text.size());
      return;
    }
  }
  append_justified(out, text, width);
}

// NaN and infinities, which a sound analysis never prints, still get a
// readable form instead of digits.
bool append_non_finite(std::string& out, double value, int width) {
  if (std::isfinite(value)) return false;
  const char* text = std::isnan(value) ? "NaN" : value < 0 ? "-Inf" : "Inf";
  append_justified(out, text, width);
  return true;
}

// Formats with snprintf into a small buffer, or into a string when the
// result is longer (only fields wider than any report uses).
template <typename... Args>
std::string_view format_into(char (&buffer)[64], std::string& spill, const char* format,
                             Args... args) {
  int n = std::snprintf(buffer, sizeof buffer, format, args...);
  GRELHA_CHECK(n >= 0, "snprintf failed");
  size_t length = static_cast<size_t>(n);
  if (length < sizeof buffer) return std::string_view(buffer, length);
  spill.resize(length + 1);
  std::snprintf(spill.data(), spill.size(), format, args...);
  spill.resize(length);
  return spill;
}

// printf's "%#.*f" of magnitude >= 0 without printf, for the values the
// reports print nearly always: 4-byte reals widened, at most 9 decimals.
// Such a value has at most 24 significant bits and 10^d = 5^d 2^d at most
// 21 bits of 5^d, so magnitude x 10^d is exact in an 8-byte real; rounding it
// to an integer in the current rounding mode (to nearest, ties to even) is
// then exactly printf's rounding of the binary value to d decimals.  False
// when the value does not qualify.
bool fixed_digits(char (&buffer)[64], double magnitude, int decimals, std::string_view& body) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  static constexpr uint64_t kIntPowers[] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
  if (decimals < 0 || decimals > 9 || !(magnitude < 1.0e15)) return false;
  if (static_cast<double>(static_cast<float>(magnitude)) != magnitude) return false;
  const double scaled = magnitude * kPowers[decimals];
  if (!(scaled < 9.0e15)) return false;  // the integer stays below 2^53
  const uint64_t q = static_cast<uint64_t>(std::nearbyint(scaled));
  uint64_t whole = q / kIntPowers[decimals];
  uint64_t fraction = q % kIntPowers[decimals];
  char* end = buffer + sizeof buffer;
  char* p = end;
  for (int k = 0; k < decimals; ++k) {
    *--p = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  *--p = '.';
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  body = std::string_view(p, static_cast<size_t>(end - p));
  return true;
}

// Fw.d: the sign of a negative value is kept even when the value rounds to
// zero (-0.0001 in F11.3 is "-0.000"), as Fortran runtimes print it.  The
// "0" of a zero integer part is dropped when the field has no room for it.
void append_fixed(std::string& out, double value, int width, int decimals) {
  if (append_non_finite(out, value, width)) return;
  char buffer[64];
  std::string spill;
  // "#" keeps the point when there are no decimals: 3.0 in F2.0 is "3.".
  std::string_view body;
  if (!fixed_digits(buffer, std::fabs(value), decimals, body)) {
    body = format_into(buffer, spill, "%#.*f", decimals, std::fabs(value));
  }
  bool negative = std::signbit(value);
  size_t w = static_cast<size_t>(width);
  size_t length = body.size() + (negative ? 1 : 0);
  if (length > w && decimals > 0 && body[0] == '0') {
    body.remove_prefix(1);  // ".5000" instead of "0.5000"
    --length;
  }
  if (length > w) {
    append_asterisks(out, width);
    return;
  }
  out.append(w - length, ' ');
  if (negative) out += '-';
  out.append(body.data(), body.size());
}

// Ew.d: "0." then d significant digits, "E" and a signed two-digit
// exponent, the mantissa in [0.1, 1).  printf's %e rounds the d digits
// correctly and carries into a new digit (0.99999 to 3 digits is 1.00e+00),
// so its exponent plus one is the exponent of the 0.ddd form.
void append_exponent(std::string& out, double value, int width, int digits) {
  if (append_non_finite(out, value, width)) return;
  if (digits < 1) {
    append_asterisks(out, width);
    return;
  }
  char buffer[64];
  std::string spill;
  std::string_view text = format_into(buffer, spill, "%.*e", digits - 1, std::fabs(value));
  // text is "D.DDDe+XX" (or "De+XX" for one digit).
  size_t e = text.find('e');
  GRELHA_CHECK(e != std::string_view::npos, "exponent edit without an exponent");
  int exponent = std::atoi(text.data() + e + 1);
  if (value != 0.0) ++exponent;  // zero keeps the exponent 0: .00000E+00
  char exponent_text[8];
  int magnitude = exponent < 0 ? -exponent : exponent;
  char exponent_sign = exponent < 0 ? '-' : '+';
  if (magnitude <= 99) {
    std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent_sign, magnitude);
  } else if (magnitude <= 999) {
    // Fortran drops the letter to make room for a third exponent digit.
    std::snprintf(exponent_text, sizeof exponent_text, "%c%03d", exponent_sign, magnitude);
  } else {
    append_asterisks(out, width);
    return;
  }
  bool negative = std::signbit(value);
  size_t w = static_cast<size_t>(width);
  size_t length = (negative ? 1 : 0) + 1 + static_cast<size_t>(digits) + 4;
  if (length > w) {
    append_asterisks(out, width);
    return;
  }
  bool leading_zero = length < w;  // written only in a free column
  out.append(w - length - (leading_zero ? 1 : 0), ' ');
  if (negative) out += '-';
  if (leading_zero) out += '0';
  out += '.';
  out += text[0];
  if (digits > 1) out.append(text.data() + 2, static_cast<size_t>(digits - 1));
  out += exponent_text;
}

// Aw: the text as it stands, its leftmost w characters, or right-justified.
void append_text(std::string& out, std::string_view text, int width) {
  size_t w = static_cast<size_t>(width);
  if (text.size() >= w) {
    out.append(text.data(), w);
  } else {
    out.append(w - text.size(), ' ');
    out.append(text.data(), text.size());
  }
}

const char* kind_name(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::kInt:
      return "an integer";
    case Value::Kind::kReal:
      return "a real";
    case Value::Kind::kText:
      return "a text";
    case Value::Kind::kChars:
      return "characters";
  }
  return "?";
}

// One write: walks the items, consumes the values and hands every finished
// record to emit.  A write ends at ':' or at a data item when no values
// remain, or at the end of the layout; the current record is then emitted.
template <typename Emit>
class Renderer {
 public:
  Renderer(std::string_view layout_text, const Value* values, size_t count, Emit emit)
      : layout_text_(layout_text), values_(values), count_(count), emit_(emit) {
    record_.reserve(256);  // a report line in one allocation
  }

  void run() {
    bool completed = run_items(parse_layout(layout_text_));
    if (completed && values_remain()) fault("more values than data items");
    emit_(std::string_view(record_));
  }

 private:
  [[noreturn]] void fault(const std::string& what) const {
    check_failed(__FILE__, __LINE__,
                 "layout writer, layout " + std::string(layout_text_) + ": " + what);
  }

  // Skips exhausted character values, so that the answer is exact.
  bool values_remain() {
    while (next_ < count_ && values_[next_].kind() == Value::Kind::kChars &&
           char_offset_ >= values_[next_].as_text().size()) {
      ++next_;
      char_offset_ = 0;
    }
    return next_ < count_;
  }

  const Value& take(Value::Kind wanted, const char* item) {
    const Value& v = values_[next_];
    if (v.kind() != wanted && !(wanted == Value::Kind::kText && v.kind() == Value::Kind::kChars)) {
      fault("value " + std::to_string(next_ + 1) + " is " + kind_name(v.kind()) + " for an " +
            item + " item");
    }
    if (v.kind() != Value::Kind::kChars) ++next_;
    return v;
  }

  // False when the write ended inside the items.
  bool run_items(const Layout& items) {
    for (const LayoutItem& item : items) {
      if (!run_item(item)) return false;
    }
    return true;
  }

  bool run_item(const LayoutItem& item) {
    using Kind = LayoutItem::Kind;
    switch (item.kind) {
      case Kind::kSkip:
        record_.append(static_cast<size_t>(item.width), ' ');
        return true;
      case Kind::kLiteral:
        for (int r = 0; r < item.repeat; ++r) record_ += item.text;
        return true;
      case Kind::kSlash:
        for (int r = 0; r < item.repeat; ++r) {
          emit_(std::string_view(record_));
          record_.clear();
        }
        return true;
      case Kind::kColon:
        return values_remain();
      case Kind::kGroup:
        if (item.items.size() == 1 && item.items[0].kind == Kind::kLiteral) {
          // A rule such as 75('='): one append instead of 75 passes.
          const LayoutItem& literal = item.items[0];
          int count = item.repeat * literal.repeat;
          if (literal.text.size() == 1) {
            record_.append(static_cast<size_t>(count), literal.text[0]);
          } else {
            for (int r = 0; r < count; ++r) record_ += literal.text;
          }
          return true;
        }
        for (int r = 0; r < item.repeat; ++r) {
          if (!run_items(item.items)) return false;
        }
        return true;
      case Kind::kInt:
      case Kind::kFixed:
      case Kind::kExponent:
      case Kind::kText:
        for (int r = 0; r < item.repeat; ++r) {
          if (!values_remain()) return false;
          edit(item);
        }
        return true;
    }
    return true;
  }

  void edit(const LayoutItem& item) {
    switch (item.kind) {
      case LayoutItem::Kind::kInt:
        append_integer(record_, take(Value::Kind::kInt, "I").as_int(), item.width);
        break;
      case LayoutItem::Kind::kFixed:
        append_fixed(record_, take(Value::Kind::kReal, "F").as_real(), item.width, item.decimals);
        break;
      case LayoutItem::Kind::kExponent:
        append_exponent(record_, take(Value::Kind::kReal, "E").as_real(), item.width,
                        item.decimals);
        break;
      default: {
        const Value& v = take(Value::Kind::kText, "A");
        std::string_view text = v.as_text();
        if (v.kind() == Value::Kind::kChars) {
          text = text.substr(char_offset_++, 1);  // one character per item
        }
        int width = item.width > 0 ? item.width : static_cast<int>(text.size());
        append_text(record_, text, width);
        break;
      }
    }
  }

  std::string_view layout_text_;
  const Value* values_;
  size_t count_;
  size_t next_ = 0;         // the next value to consume
  size_t char_offset_ = 0;  // within a chars() value: the next character
  Emit emit_;
  std::string record_;
};

template <typename Emit>
void render(std::string_view layout, const Value* values, size_t count, Emit emit) {
  Renderer<Emit>(layout, values, count, emit).run();
}

void write_records(OutputUnit* out, std::string_view layout, const Value* values, size_t count) {
  if (out == nullptr) return;  // unit 0: nothing is written
  render(layout, values, count, [out](std::string_view record) { out->write_record(record); });
}

}  // namespace

std::vector<std::string> render_layout(LayoutText layout, const std::vector<Value>& values) {
  std::vector<std::string> records;
  render(layout, values.data(), values.size(),
         [&records](std::string_view record) { records.emplace_back(record); });
  return records;
}

void write_layout(OutputUnit* out, LayoutText layout, std::initializer_list<Value> values) {
  write_records(out, layout, values.begin(), values.size());
}

void write_layout(OutputUnit* out, LayoutText layout, const std::vector<Value>& values) {
  write_records(out, layout, values.data(), values.size());
}

void write_prompt(OutputUnit& out, LayoutText layout) {
  std::vector<std::string> records = render_layout(layout, {});
  for (size_t k = 0; k + 1 < records.size(); ++k) out.write_record(records[k]);
  out.write_text(records.back());  // the answer is typed on this line
  out.flush();
}

std::string edit_integer(long long value, int width) {
  std::string out;
  append_integer(out, value, width);
  return out;
}

std::string edit_fixed(double value, int width, int decimals) {
  std::string out;
  append_fixed(out, value, width, decimals);
  return out;
}

std::string edit_exponent(double value, int width, int digits) {
  std::string out;
  append_exponent(out, value, width, digits);
  return out;
}

std::string edit_text(std::string_view text, int width) {
  std::string out;
  append_text(out, text, width);
  return out;
}

}  // namespace grelha
