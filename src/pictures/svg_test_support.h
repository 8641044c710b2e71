// Tests only: a strict little XML reader for the pictures (elements,
// attributes, character data, the five entities and character references,
// comments and the declaration), which rejects anything malformed, and
// helpers to find elements by class; plus a small grid built in memory.
#pragma once

#include <array>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/grid_plan.h"

namespace grelha::testing {

// Parses a whole XML text into a tree of nodes held by value and searches that tree, for tests
// that look at a picture's elements. The reader is a recursive descent with one cursor, pos_,
// which moves forward through the text; the first failure is stored and a false result carries it
// up to parse(). The search helpers walk a finished tree and return pointers into it, so the tree
// must outlive the results. Apart from that, beam_plan builds a grid without reading a data file.
struct XmlNode {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;  // character data directly inside, entities resolved
  std::vector<XmlNode> children;

  // An absent attribute and an empty one both give an empty string; look in the map itself to tell
  // them apart.
  std::string attribute(const std::string& key) const {
    auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
  }
  double number(const std::string& key) const {
    return std::strtod(attribute(key).c_str(), nullptr);
  }
  // Compares whole words of the class list: a node of class "bar wide" has "bar" but not "ba".
  bool has_class(const std::string& css) const {
    std::istringstream words(attribute("class"));
    for (std::string w; words >> w;) {
      if (w == css) return true;
    }
    return false;
  }
};

class XmlReader {
 public:
  explicit XmlReader(const std::string& text) : s_(text) {}

  // The root element, or nothing with error() saying where it went wrong.
  std::optional<XmlNode> parse() {
    skip_misc();
    if (!starts("<")) {
      fail("no root element");
      return std::nullopt;
    }
    XmlNode root;
    if (!element(root)) return std::nullopt;
    skip_misc();
    if (pos_ != s_.size()) {
      fail("text after the root element");
      return std::nullopt;
    }
    return root;
  }
  const std::string& error() const { return error_; }

 private:
  // Keeps the first message: callers further up add their own as the failure unwinds, and those
  // are less exact. Returns false so that a caller can fail and return in one statement.
  bool fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at byte " + std::to_string(pos_);
    return false;
  }
  bool starts(const char* t) const {
    return s_.compare(pos_, std::char_traits<char>::length(t), t) == 0;
  }
  void skip_space() {
    while (pos_ < s_.size() &&
           (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\t' || s_[pos_] == '\r'))
      ++pos_;
  }
  bool skip_comment() {
    size_t end = s_.find("-->", pos_ + 4);
    if (end == std::string::npos) return false;
    // XML forbids "--" inside a comment.
    if (s_.substr(pos_ + 4, end - pos_ - 4).find("--") != std::string::npos) return false;
    pos_ = end + 3;
    return true;
  }
  void skip_misc() {
    for (;;) {
      skip_space();
      if (starts("<?")) {
        size_t end = s_.find("?>", pos_);
        if (end == std::string::npos) return;
        pos_ = end + 2;
      } else if (starts("<!--")) {
        if (!skip_comment()) return;
      } else {
        return;
      }
    }
  }
  static bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
           c == '.';
  }
  std::string name() {
    size_t start = pos_;
    while (pos_ < s_.size() && name_char(s_[pos_])) ++pos_;
    return s_.substr(start, pos_ - start);
  }
  // Character data up to the stop character, entities resolved.
  bool chars(char stop, std::string& out) {
    while (pos_ < s_.size() && s_[pos_] != stop) {
      char c = s_[pos_];
      if (c == '<' && stop != '<') return fail("'<' in an attribute");
      if (c == '&') {
        size_t end = s_.find(';', pos_);
        if (end == std::string::npos) return fail("unterminated entity");
        std::string e = s_.substr(pos_ + 1, end - pos_ - 1);
        if (e == "amp")
          out += '&';
        else if (e == "lt")
          out += '<';
        else if (e == "gt")
          out += '>';
        else if (e == "quot")
          out += '"';
        else if (e == "apos")
          out += '\'';
        else if (e.size() > 1 && e[0] == '#') {
          // Both "&#x41;" and "&#65;" give 'A': base 16 from behind the x, or base 10 from behind
          // the '#'.
          long code = e[1] == 'x' ? std::strtol(e.c_str() + 2, nullptr, 16)
                                  : std::strtol(e.c_str() + 1, nullptr, 10);
          // Zero is also what strtol returns without digits, as for "&#x;". The upper limit keeps
          // the result to one byte, which is its own UTF-8 form.
          if (code <= 0 || code > 0x7f) return fail("character reference outside ASCII");
          out += static_cast<char>(code);
        } else {
          return fail("unknown entity &" + e + ";");
        }
        pos_ = end + 1;
      } else {
        // Stricter than XML, which permits a bare '>' in an attribute value.
        if (c == '>' && stop != '<') return fail("'>' in an attribute");
        out += c;
        ++pos_;
      }
    }
    // True with pos_ on the stop character, not past it; false when the text ran out first.
    return pos_ < s_.size();
  }
  // Expects pos_ on '<' and leaves it behind the element's end; after a failure the node may be
  // partly filled.
  bool element(XmlNode& node) {
    ++pos_;  // '<'
    node.name = name();
    if (node.name.empty()) return fail("element without a name");
    for (;;) {
      skip_space();
      if (starts("/>")) {
        pos_ += 2;
        return true;
      }
      if (starts(">")) {
        ++pos_;
        break;
      }
      std::string key = name();
      if (key.empty()) return fail("bad attribute in <" + node.name + ">");
      skip_space();
      if (!starts("=")) return fail("attribute without '='");
      ++pos_;
      skip_space();
      if (!starts("\"") && !starts("'")) return fail("unquoted attribute");
      char quote = s_[pos_++];
      std::string value;
      if (!chars(quote, value)) return fail("unterminated attribute");
      ++pos_;
      if (!node.attributes.emplace(key, value).second) {
        return fail("repeated attribute " + key);
      }
    }
    for (;;) {
      // Appends to the same string after each child, so "a", a child and then "c" give the text
      // "ac".
      if (!chars('<', node.text)) return fail("unclosed <" + node.name + ">");
      if (starts("</")) {
        pos_ += 2;
        std::string closing = name();
        if (closing != node.name) {
          return fail("</" + closing + "> closes <" + node.name + ">");
        }
        skip_space();
        if (!starts(">")) return fail("bad closing tag");
        ++pos_;
        return true;
      }
      if (starts("<!--")) {
        if (!skip_comment()) return fail("bad comment");
        continue;
      }
      // Filled in place: the recursion adds to the child's own list, not to this one, so the
      // reference stays valid.
      node.children.emplace_back();
      if (!element(node.children.back())) return false;
    }
  }

  // A reference, not a copy: the string must outlive the reader, so no temporary may be passed.
  // pos_ is not set back by parse(), so a reader serves one parse.
  const std::string& s_;
  size_t pos_ = 0;
  std::string error_;
};

inline void collect(const XmlNode& node, const std::function<bool(const XmlNode&)>& wanted,
                    std::vector<const XmlNode*>& out) {
  if (wanted(node)) out.push_back(&node);
  for (const XmlNode& c : node.children) collect(c, wanted, out);
}

// Every element of the tree (the root included) with the class.
inline std::vector<const XmlNode*> with_class(const XmlNode& root, const std::string& css) {
  std::vector<const XmlNode*> out;
  collect(
      root, [&](const XmlNode& n) { return n.has_class(css); }, out);
  return out;
}

// Elements with the class inside elements with the outer class.
inline std::vector<const XmlNode*> with_class_inside(const XmlNode& root, const std::string& outer,
                                                     const std::string& css) {
  std::vector<const XmlNode*> out;
  for (const XmlNode* o : with_class(root, outer)) {
    // Starting at the children leaves the outer element itself out. Where elements of the outer
    // class are nested, a match in the inner one is listed once for each.
    for (const XmlNode& c : o->children)
      collect(
          c, [&](const XmlNode& n) { return n.has_class(css); }, out);
  }
  return out;
}

inline std::vector<const XmlNode*> named(const XmlNode& root, const std::string& name) {
  std::vector<const XmlNode*> out;
  collect(
      root, [&](const XmlNode& n) { return n.name == name; }, out);
  return out;
}

// A straight beam along X of `bars` equal bars over `span`, nodes 1 to
// bars + 1, property set 1, with the given supports at its two ends.
inline GridPlan beam_plan(int bars, double span, std::array<Support, 3> first,
                          std::array<Support, 3> last) {
  GridPlan plan;
  plan.grid_name = "VIGA BIAPOIADA      ";
  for (int n = 0; n <= bars; ++n) {
    PlanNode node;
    // For 2 bars over a span of 8 the nodes lie at 0, 4 and 8. bars must be at least 1, or this
    // divides zero by zero.
    node.x = span * n / bars;
    plan.nodes.push_back(node);
  }
  plan.nodes.front().support = first;
  plan.nodes.back().support = last;
  for (int b = 1; b <= bars; ++b) {
    PlanBar bar;
    bar.start = b;
    bar.end = b + 1;
    bar.prop = 1;
    bar.length = static_cast<float>(span / bars);
    plan.bars.push_back(bar);
  }
  plan.properties.push_back({1, 0.12f, 0.0016f, 0.0032f, 0.4f});
  return plan;
}

}  // namespace grelha::testing
