// The XML reader of the pictures tests.
#include "tests/support/xml_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

namespace grelha::testing {
namespace {

// Recursive-descent reader over one string: the methods share a single position, pos_, and a
// single error text. parse() skips what surrounds the root and hands over to element(), which
// reads attributes and content through chars() and calls itself for each child. Failure travels up
// as false. The functions after the reader walk the finished tree and return pointers into it, so
// the root must outlive their results.
struct NamedEntity {
  const char* name;
  char character;
};
const NamedEntity kEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
};

// The cast matters: std::isalnum is undefined for the negative values a plain char may hold.
bool name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
         c == '.';
}

}  // namespace

// Pre-order walk: a node is tested before its children, which gives document order.
void collect(const XmlNode& node, const std::function<bool(const XmlNode&)>& wanted,
             std::vector<const XmlNode*>& out) {
  if (wanted(node)) out.push_back(&node);
  for (const XmlNode& c : node.children) collect(c, wanted, out);
}

std::optional<XmlNode> XmlReader::parse() {
  skip_misc();
  if (!starts("<")) {
    fail("no root element");
    return std::nullopt;
  }
  XmlNode root;
  if (!element(root)) return std::nullopt;
  skip_misc();
  // skip_misc() also stops at a comment or "<?" that never ends, so such a tail is reported here.
  if (pos_ != s_.size()) {
    fail("text after the root element");
    return std::nullopt;
  }
  return root;
}

bool XmlReader::fail(const std::string& what) {
  // Only the first failure is kept. Callers up the chain may call fail() again, and the innermost
  // message, with its position, survives.
  if (error_.empty()) error_ = what + " at byte " + std::to_string(pos_);
  return false;
}

// Near the end of the text compare() sees a shorter piece and gives no match, so callers need no
// length check.
bool XmlReader::starts(const char* t) const {
  return s_.compare(pos_, std::char_traits<char>::length(t), t) == 0;
}

void XmlReader::skip_space() {
  while (pos_ < s_.size() &&
         (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\t' || s_[pos_] == '\r'))
    ++pos_;
}

// Expects pos_ at "<!--", whose 4 characters are passed over before the search. On failure pos_
// stays where it was.
bool XmlReader::skip_comment() {
  size_t end = s_.find("-->", pos_ + 4);
  if (end == std::string::npos) return false;
  if (s_.substr(pos_ + 4, end - pos_ - 4).find("--") != std::string::npos) return false;
  pos_ = end + 3;
  return true;
}

void XmlReader::skip_misc() {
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

std::string XmlReader::name() {
  size_t start = pos_;
  while (pos_ < s_.size() && name_char(s_[pos_])) ++pos_;
  return s_.substr(start, pos_ - start);
}

// The entity or character reference at '&', resolved into out.
bool XmlReader::entity(std::string& out) {
  size_t end = s_.find(';', pos_);
  if (end == std::string::npos) return fail("unterminated entity");
  std::string e = s_.substr(pos_ + 1, end - pos_ - 1);
  bool known = false;
  for (const NamedEntity& named_entity : kEntities) {
    if (e == named_entity.name) {
      out += named_entity.character;
      known = true;
    }
  }
  if (!known && e.size() > 1 && e[0] == '#') {
    // "&#x41;" arrives as "#x41" and is read in base 16 from the third character; "&#65;" is read
    // in base 10 from the second. Both give 'A'. Without digits strtol returns 0, which is
    // rejected below.
    long code = e[1] == 'x' ? std::strtol(e.c_str() + 2, nullptr, 16)
                            : std::strtol(e.c_str() + 1, nullptr, 10);
    if (code <= 0 || code > 0x7f) return fail("character reference outside ASCII");
    out += static_cast<char>(code);
  } else if (!known) {
    return fail("unknown entity &" + e + ";");
  }
  pos_ = end + 1;
  return true;
}

// Character data up to the stop character, entities resolved.
bool XmlReader::chars(char stop, std::string& out) {
  // The stop character also tells the context: '<' means element text, a quote means an attribute
  // value, where a bare '<' or '>' is an error.
  while (pos_ < s_.size() && s_[pos_] != stop) {
    char c = s_[pos_];
    if (c == '<' && stop != '<') return fail("'<' in an attribute");
    if (c == '&') {
      if (!entity(out)) return false;
    } else {
      if (c == '>' && stop != '<') return fail("'>' in an attribute");
      out += c;
      ++pos_;
    }
  }
  // True leaves pos_ on the stop character, for the caller to consume. Running out of text returns
  // false without a message, so the caller supplies one.
  return pos_ < s_.size();
}

// Expects pos_ at '<' and, on success, leaves it just after the element's last '>'.
bool XmlReader::element(XmlNode& node) {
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
    // emplace() does not overwrite an existing key, so its false result reveals the duplicate.
    if (!node.attributes.emplace(key, value).second) {
      return fail("repeated attribute " + key);
    }
  }
  for (;;) {
    // Text is appended on each pass, so "a<b/>c" leaves "ac" in the parent.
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
    // The child is filled in place. Recursion grows only the child's own vectors, so the reference
    // to back() stays valid.
    node.children.emplace_back();
    if (!element(node.children.back())) return false;
  }
}

XmlNode parsed(const std::string& svg, const std::string& what) {
  XmlReader reader(svg);
  std::optional<XmlNode> root = reader.parse();
  // EXPECT does not end the test, hence the empty node below for callers to go on with.
  EXPECT_TRUE(root) << what << (what.empty() ? "" : ": ") << reader.error();
  return root ? *root : XmlNode{};
}

std::vector<const XmlNode*> with_class(const XmlNode& root, const std::string& css) {
  std::vector<const XmlNode*> out;
  collect(
      root, [&](const XmlNode& n) { return n.has_class(css); }, out);
  return out;
}

std::vector<const XmlNode*> with_class_inside(const XmlNode& root, const std::string& outer,
                                              const std::string& css) {
  std::vector<const XmlNode*> out;
  for (const XmlNode* o : with_class(root, outer)) {
    // Starting at the children keeps an outer element from matching as its own content.
    for (const XmlNode& c : o->children)
      collect(
          c, [&](const XmlNode& n) { return n.has_class(css); }, out);
  }
  return out;
}

std::vector<const XmlNode*> named(const XmlNode& root, const std::string& name) {
  std::vector<const XmlNode*> out;
  collect(
      root, [&](const XmlNode& n) { return n.name == name; }, out);
  return out;
}

std::vector<double> path_numbers(const XmlNode& path) {
  std::string d = path.attribute("d");
  for (char& c : d) {
    // Blanking instead of deleting keeps neighbours apart: "M0 5L10 5" gives 0, 5, 10, 5. Reading
    // stops at the first thing that is not a number.
    if (c == 'M' || c == 'L' || c == 'Z') c = ' ';
  }
  std::istringstream in(d);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

Segment segment_of(const XmlNode& path) {
  // Zeroed first because sscanf stops at the first mismatch: a missing "d" gives four zeros.
  Segment s{};
  std::sscanf(path.attribute("d").c_str(), "M %lf %lf L %lf %lf", &s.x1, &s.y1, &s.x2, &s.y2);
  return s;
}

}  // namespace grelha::testing
