// Tests only: a strict little XML reader for the pictures (elements,
// attributes, character data, the five entities and character references,
// comments and the declaration), which rejects anything malformed, and
// helpers to find elements by class.
#pragma once

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace grelha::testing {

struct XmlNode {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;  // character data directly inside, entities resolved
  std::vector<XmlNode> children;

  std::string attribute(const std::string& key) const {
    auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
  }
  double number(const std::string& key) const {
    return std::strtod(attribute(key).c_str(), nullptr);
  }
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
  // The text must outlive the reader.
  explicit XmlReader(const std::string& text) : s_(text) {}

  // The root element, or nothing with error() saying where it went wrong.
  std::optional<XmlNode> parse();
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what);
  bool starts(const char* t) const;
  void skip_space();
  bool skip_comment();
  void skip_misc();
  std::string name();
  bool entity(std::string& out);
  bool chars(char stop, std::string& out);
  bool element(XmlNode& node);

  const std::string& s_;
  size_t pos_ = 0;
  std::string error_;
};

// The document read, with a test failure (naming what, then where the
// reader stopped) when it is malformed; an empty node then.
XmlNode parsed(const std::string& svg, const std::string& what = "");

// Every element of the tree (the root included) that is wanted, in
// document order, appended to out.
void collect(const XmlNode& node, const std::function<bool(const XmlNode&)>& wanted,
             std::vector<const XmlNode*>& out);

// Every element of the tree (the root included) with the class.
std::vector<const XmlNode*> with_class(const XmlNode& root, const std::string& css);

// Elements with the class inside elements with the outer class.
std::vector<const XmlNode*> with_class_inside(const XmlNode& root, const std::string& outer,
                                              const std::string& css);

std::vector<const XmlNode*> named(const XmlNode& root, const std::string& name);

// The numbers of a path's "d" (its M, L and Z left out), in order.
std::vector<double> path_numbers(const XmlNode& path);

// The end points of a path "M x y L x y".
struct Segment {
  double x1, y1, x2, y2;
};
Segment segment_of(const XmlNode& path);

}  // namespace grelha::testing
