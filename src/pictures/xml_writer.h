// A small writer of XML documents (the SVG pictures): elements opened and
// closed in order, attribute values and texts escaped, one element a line
// indented by its depth.  Texts taken from the data file are made valid
// UTF-8 on the way (bytes that do not form UTF-8 are read as Latin-1).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace grelha {

// One attribute: its name and its value as it is meant to read (escaped
// when written).
using XmlAttribute = std::pair<std::string_view, std::string>;
using XmlAttributes = std::initializer_list<XmlAttribute>;

// The text as valid UTF-8 without the control characters that XML 1.0
// forbids (replaced by '?'); tab, line feed and carriage return stay.
std::string xml_clean_text(std::string_view text);
// The text escaped for character data: & < > become entities.
std::string xml_escape_text(std::string_view text);
// The text escaped for a double-quoted attribute value: & < > " and the
// white-space characters that attribute normalisation would lose.
std::string xml_escape_attribute(std::string_view text);

// A number for a coordinate or a length: at most `decimals` decimals,
// trailing zeros and a lone point dropped, no "-0".
std::string xml_number(double value, int decimals = 2);

class XmlWriter {
 public:
  // Starts the document with the XML declaration.
  XmlWriter();
  // Starts the document with the prolog given ("<!DOCTYPE html>"), which
  // is written as it is.
  explicit XmlWriter(std::string_view prolog);

  // <name attributes>, left open for children.
  void open(std::string_view name, XmlAttributes attributes = {});
  // <name attributes/>
  void leaf(std::string_view name, XmlAttributes attributes = {});
  // <name attributes>text</name> on one line.
  void text_element(std::string_view name, XmlAttributes attributes, std::string_view text);
  void text_element(std::string_view name, const std::vector<XmlAttribute>& attributes,
                    std::string_view text);
  // Closes the innermost open element.
  void close();
  // Markup made elsewhere (a picture inside a page), written as it is.
  void raw(std::string_view markup);
  // <name attributes>content</name> with the content as it is: the style
  // sheet of a page, which has no markup and must not be escaped.
  void raw_element(std::string_view name, XmlAttributes attributes, std::string_view content);

  size_t depth() const { return open_.size(); }
  // The whole document; every element must have been closed.
  const std::string& document() const;

 private:
  void start_tag(std::string_view name, const XmlAttribute* attributes, size_t count);
  void indent();

  std::string out_;
  std::vector<std::string> open_;
};

}  // namespace grelha
