// The layout notation shared by the report writer and the record reader:
// a parenthesised list of items (nX, 'text', Iw, Fw.d, Ew.d, Aw, /, :,
// n(...)), parsed once into a tree and cached by its text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grelha {

struct LayoutItem {
  enum class Kind { kSkip, kLiteral, kInt, kFixed, kExponent, kText, kSlash, kColon, kGroup };
  Kind kind;
  int repeat = 1;                 // a count before the item: 3I5, 75('='), 22(/)
  int width = 0;                  // w of Iw, Fw.d, Ew.d, Aw; n of nX
  int decimals = 0;               // d of Fw.d and Ew.d
  std::string text;               // the literal, apostrophes undoubled
  std::vector<LayoutItem> items;  // the contents of a group
};

using Layout = std::vector<LayoutItem>;

// The parsed layout of a text such as "(A4,I5,2F10.0)".  A malformed layout
// is a programming error and aborts.  The result lives as long as the
// program.
const Layout& parse_layout(std::string_view text);

}  // namespace grelha
