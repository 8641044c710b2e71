// Parsing of layout texts into item trees, and the cache that makes each
// distinct text parsed once: report loops write the same layout millions of
// times, so the lookup is one hash of the text.
#include "run/layout.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "run/check.h"
#include "run/layout_text.h"

namespace grelha {
namespace {

// Widths and counts beyond this are typing errors in a layout, not reports.
constexpr int kLargestNumber = 1000;

class LayoutParser {
 public:
  explicit LayoutParser(std::string_view text) : text_(text) {}

  // The text passed check_layout: the failures below are the same checks
  // made again while the items are built.
  Layout parse() {
    skip_blanks();
    expect('(');
    Layout items = parse_list();
    skip_blanks();
    if (pos_ != text_.size()) fail("text after the closing parenthesis");
    return items;
  }

 private:
  [[noreturn]] void fail(const char* what) const {
    check_failed(__FILE__, __LINE__,
                 "malformed layout " + std::string(text_) + " at character " +
                     std::to_string(pos_ + 1) + ": " + what);
  }

  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }

  void skip_blanks() {
    while (!at_end() && text_[pos_] == ' ') ++pos_;
  }

  void expect(char c) {
    if (peek() != c) fail("unexpected character");
    ++pos_;
  }

  bool is_digit() const { return peek() >= '0' && peek() <= '9'; }

  int parse_number() {
    if (!is_digit()) fail("a number is missing");
    int n = 0;
    while (is_digit()) {
      n = n * 10 + (peek() - '0');
      if (n > kLargestNumber) fail("number too large");
      ++pos_;
    }
    return n;
  }

  // Items up to and including the closing parenthesis.  Commas between
  // items are optional, so that "(/,/,5X" and "(22(/)5X" read alike.
  Layout parse_list() {
    Layout items;
    for (;;) {
      skip_blanks();
      if (at_end()) fail("closing parenthesis missing");
      if (peek() == ')') {
        ++pos_;
        return items;
      }
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      items.push_back(parse_item());
    }
  }

  LayoutItem parse_item() {
    int repeat = 1;
    bool counted = is_digit();
    if (counted) {
      repeat = parse_number();
      if (repeat == 0) fail("a repeat count of zero");
      skip_blanks();
    }
    LayoutItem item;
    item.kind = LayoutItem::Kind::kSkip;
    item.repeat = repeat;
    char c = peek();
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    switch (c) {
      case '\'':
        item.kind = LayoutItem::Kind::kLiteral;
        item.text = parse_literal();
        return item;
      case '/':
        ++pos_;
        item.kind = LayoutItem::Kind::kSlash;
        return item;
      case ':':
        if (counted) fail("a repeat count before ':'");
        ++pos_;
        item.kind = LayoutItem::Kind::kColon;
        return item;
      case '(':
        ++pos_;
        item.kind = LayoutItem::Kind::kGroup;
        item.items = parse_list();
        return item;
      case 'X':
        // In nX the count is the number of blanks.
        ++pos_;
        item.kind = LayoutItem::Kind::kSkip;
        item.width = repeat;
        item.repeat = 1;
        return item;
      case 'I':
        ++pos_;
        item.kind = LayoutItem::Kind::kInt;
        item.width = parse_width();
        return item;
      case 'F':
      case 'E':
        ++pos_;
        item.kind = c == 'F' ? LayoutItem::Kind::kFixed : LayoutItem::Kind::kExponent;
        item.width = parse_width();
        expect('.');
        item.decimals = parse_number();
        if (item.kind == LayoutItem::Kind::kExponent && item.decimals == 0) {
          fail("an E item needs at least one digit");
        }
        return item;
      case 'A':
        ++pos_;
        item.kind = LayoutItem::Kind::kText;
        item.width = is_digit() ? parse_width() : 0;  // 0: the value's length
        return item;
      default:
        fail("unknown item");
    }
  }

  int parse_width() {
    int w = parse_number();
    if (w == 0) fail("a width of zero");
    return w;
  }

  std::string parse_literal() {
    std::string text;
    ++pos_;  // the opening apostrophe
    for (;;) {
      if (at_end()) fail("unterminated text");
      char c = text_[pos_++];
      if (c != '\'') {
        text += c;
      } else if (peek() == '\'') {
        text += '\'';  // a doubled apostrophe stands for one
        ++pos_;
      } else {
        return text;
      }
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// The parsed layouts by their text.  The keys view the texts held in the
// deque, whose elements never move, and the map's nodes never move either,
// so the references handed out stay valid for the whole run.
struct LayoutCache {
  std::deque<std::string> texts;
  std::unordered_map<std::string_view, Layout> layouts;
};

[[noreturn]] void malformed(std::string_view text, const LayoutCheck& check) {
  check_failed(__FILE__, __LINE__,
               "malformed layout " + std::string(text) + " at character " +
                   std::to_string(check.position + 1) + ": " + check.problem);
}

}  // namespace

void a_layout_text_is_malformed(std::string_view text) { malformed(text, check_layout(text)); }

// One thread's index of the layouts it has used, so that the shared cache
// (under its mutex) is looked at about once per layout and thread.  Plain
// data, slots chosen by the address of the text: a thread_local with a
// destructor is freed out of order at a thread's end by some systems' thread
// libraries (MinGW's winpthreads), so it must not need one.  A slot is
// trusted only when it holds the same characters.
struct SeenSlot {
  const char* data;
  size_t size;
  std::string_view key;  // the cache's copy of the text
  const Layout* layout;
};
constexpr size_t kSeenSlots = 128;

SeenSlot& seen_slot(std::string_view text) {
  thread_local SeenSlot slots[kSeenSlots];
  const auto address = reinterpret_cast<std::uintptr_t>(text.data());
  return slots[(address >> 3) % kSeenSlots];
}

// The cache is shared by the threads that format reports.
const Layout& parse_layout(std::string_view text) {
  SeenSlot& slot = seen_slot(text);
  if (slot.data == text.data() && slot.size == text.size() && slot.key == text) {
    return *slot.layout;
  }
  static LayoutCache cache;
  static std::mutex cache_mutex;
  std::lock_guard<std::mutex> hold(cache_mutex);
  auto found = cache.layouts.find(text);
  if (found == cache.layouts.end()) {
    const LayoutCheck check = check_layout(text);
    if (check.problem != nullptr) malformed(text, check);
    Layout layout = LayoutParser(text).parse();
    const std::string& key = cache.texts.emplace_back(text);
    found = cache.layouts.emplace(std::string_view(key), std::move(layout)).first;
  }
  slot = SeenSlot{text.data(), text.size(), found->first, &found->second};
  return found->second;
}

}  // namespace grelha
