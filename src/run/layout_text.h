// The text of a layout as the report writer and the record reader take it,
// checked before a user runs it.  LayoutText is made only from a string
// literal (or a named char array), never from a text built at run time, so
// every layout of the program stands written in its sources:
// - a constant or a table row (constexpr) is checked while it compiles:
//   a malformed text calls a_layout_text_is_malformed(), which no constant
//   expression may, and the build fails there;
// - a literal handed to write_layout or another function that takes a
//   LayoutText is checked by the census of the layouts of src/
//   (tests/layout_census_test.cc), which parses each with check_layout
//   and refuses a LayoutText it cannot trace to a literal.
// The grammar is the one parse_layout (run/layout.h) reads: check_layout is
// the first step of that parser, so the two never disagree.
#pragma once

#include <cstddef>
#include <string_view>

namespace grelha {

// Where a layout text goes wrong: problem is null for a well-formed one.
struct LayoutCheck {
  const char* problem = nullptr;
  size_t position = 0;  // of the character where it went wrong, from 0
};

namespace layout_check_detail {

// Widths and counts beyond this are typing errors in a layout, not reports.
inline constexpr int kLargestNumber = 1000;

// A recursive-descent pass over the items (nX, 'text', Iw, Fw.d, Ew.d,
// Aw, /, :, n(...)), commas optional between them, that only looks.
class Checker {
 public:
  constexpr explicit Checker(std::string_view text) : text_(text) {}

  constexpr LayoutCheck run() {
    skip_blanks();
    if (!expect('(')) return result_;
    if (!list()) return result_;
    skip_blanks();
    if (pos_ != text_.size()) fail("text after the closing parenthesis");
    return result_;
  }

 private:
  constexpr bool fail(const char* what) {
    result_ = {what, pos_};
    return false;
  }
  constexpr bool at_end() const { return pos_ >= text_.size(); }
  constexpr char peek() const { return at_end() ? '\0' : text_[pos_]; }
  constexpr bool is_digit() const { return peek() >= '0' && peek() <= '9'; }
  constexpr void skip_blanks() {
    while (!at_end() && text_[pos_] == ' ') ++pos_;
  }
  constexpr bool expect(char c) {
    if (peek() != c) return fail("unexpected character");
    ++pos_;
    return true;
  }
  constexpr bool number(int& n) {
    if (!is_digit()) return fail("a number is missing");
    n = 0;
    while (is_digit()) {
      n = n * 10 + (peek() - '0');
      if (n > kLargestNumber) return fail("number too large");
      ++pos_;
    }
    return true;
  }
  constexpr bool width() {
    int w = 0;
    if (!number(w)) return false;
    return w != 0 || fail("a width of zero");
  }
  // Items up to and including the closing parenthesis.
  constexpr bool list() {
    for (;;) {
      skip_blanks();
      if (at_end()) return fail("closing parenthesis missing");
      if (peek() == ')') {
        ++pos_;
        return true;
      }
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      if (!item()) return false;
    }
  }
  constexpr bool literal() {
    ++pos_;  // the opening apostrophe
    for (;;) {
      if (at_end()) return fail("unterminated text");
      if (text_[pos_++] != '\'') continue;
      if (peek() != '\'') return true;
      ++pos_;  // a doubled apostrophe stands for one
    }
  }
  constexpr bool item() {
    const bool counted = is_digit();
    if (counted) {
      int repeat = 0;
      if (!number(repeat)) return false;
      if (repeat == 0) return fail("a repeat count of zero");
      skip_blanks();
    }
    char c = peek();
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    switch (c) {
      case '\'':
        return literal();
      case ':':
        if (counted) return fail("a repeat count before ':'");
        ++pos_;
        return true;
      case '/':
      case 'X':
        ++pos_;
        return true;
      case '(':
        ++pos_;
        return list();
      case 'I':
        ++pos_;
        return width();
      case 'F':
      case 'E': {
        ++pos_;
        if (!width() || !expect('.')) return false;
        int decimals = 0;
        if (!number(decimals)) return false;
        return c == 'F' || decimals != 0 || fail("an E item needs at least one digit");
      }
      case 'A':
        ++pos_;
        return !is_digit() || width();
      default:
        return fail("unknown item");
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  LayoutCheck result_;
};

}  // namespace layout_check_detail

constexpr LayoutCheck check_layout(std::string_view text) {
  return layout_check_detail::Checker(text).run();
}

// Not constexpr: reached only by a malformed layout text, so that a
// constant one fails the build; at run time a programming error (abort).
[[noreturn]] void a_layout_text_is_malformed(std::string_view text);

class LayoutText {
 public:
  // No layout (the row of a keyword that ends a section).
  constexpr LayoutText() = default;
  // Checked here where it is a constant; a literal made into a LayoutText
  // at run time (handed to write_layout) is checked instead where every
  // layout is read, once, on its first use (parse_layout, which fails the
  // same way), and not again on every line it writes.
  template <size_t N>
  constexpr LayoutText(const char (&text)[N]) : text_(text, N - 1) {
    if (__builtin_is_constant_evaluated() && check_layout(text_).problem != nullptr) {
      a_layout_text_is_malformed(text_);
    }
  }
  // A layout made at run time, for the tests of the layout code only; the
  // census refuses it anywhere in src/.
  static LayoutText unchecked(std::string_view text) { return LayoutText(text, 0); }

  constexpr std::string_view text() const { return text_; }
  constexpr operator std::string_view() const { return text_; }

 private:
  constexpr LayoutText(std::string_view text, int) : text_(text) {}
  std::string_view text_;
};

}  // namespace grelha
