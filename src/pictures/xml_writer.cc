// The XML writer of the pictures, with its escaping rules.
#include "pictures/xml_writer.h"

#include <cmath>
#include <cstdio>

#include "run/check.h"

namespace grelha {
namespace {

// Builds a document in one growing string, with a stack of the open elements' names that gives
// both the indentation and the closing tags. Texts and attribute values are first made valid UTF-8
// and then escaped; element and attribute names, the prolog and raw markup go in as given. Every
// open needs its close, innermost first, before the document can be asked for.
void append_utf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence at text[k] and its code
// point, or 0 when the bytes there are no such sequence.
size_t utf8_sequence(std::string_view text, size_t k, unsigned& code) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(k);
  size_t length;
  unsigned minimum;
  // C0 and C1 could only start overlong forms, F5 and above only codes past 10FFFF, and 80 to BF
  // are continuation bytes: none of them may lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to length - 1 bytes beyond the lead.
  if (k + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(k + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(k + i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // The minimum catches the overlong forms that the lead byte lets through: E0 80 AF decodes to
  // 0x2F, below 0x800.
  if (code < minimum || code > 0x10FFFF || surrogate || code == 0xFFFE || code == 0xFFFF) {
    return 0;
  }
  return length;
}

}  // namespace

std::string xml_clean_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if (c < 0x80) {
      const bool allowed = c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
      out += allowed ? static_cast<char>(c) : '?';
      ++k;
      continue;
    }
    unsigned code = 0;
    const size_t length = utf8_sequence(text, k, code);
    if (length > 0) {
      out.append(text.substr(k, length));
      k += length;
    } else {
      // The byte's value is its code point, so C3 becomes C3 83. Only this byte is used up; the
      // next one is tried afresh as a possible lead.
      append_utf8(out, c);  // a Latin-1 byte, as old data files have them
      ++k;
    }
  }
  return out;
}

namespace {

// The entity of a character that cannot stand as it is, or null.  An
// attribute value also escapes its quote and the white space that an XML
// reader would otherwise fold into blanks.
const char* xml_entity(char c, bool attribute) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return attribute ? "&quot;" : nullptr;
    case '\t':
      return attribute ? "&#9;" : nullptr;
    case '\n':
      return attribute ? "&#10;" : nullptr;
    case '\r':
      return attribute ? "&#13;" : nullptr;
    default:
      return nullptr;
  }
}

std::string xml_escape(std::string_view text, bool attribute) {
  std::string out;
  // Going byte by byte is enough: the escaped characters are all ASCII, and no byte of a longer
  // UTF-8 sequence is below 0x80.
  for (char c : xml_clean_text(text)) {
    const char* entity = xml_entity(c, attribute);
    if (entity != nullptr) {
      out += entity;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string xml_escape_text(std::string_view text) { return xml_escape(text, false); }

std::string xml_escape_attribute(std::string_view text) { return xml_escape(text, true); }

std::string xml_number(double value, int decimals) {
  GRELHA_CHECK(decimals >= 0 && decimals <= 9, "more decimals than the number edit holds");
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string s(buffer);
  // Without a point the zeros are significant: 100 with no decimals must not shrink to 1. With
  // one, the loop stops at the point at the latest.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // Tested after the stripping, which turns "-0.00" (from -0.001) into "-0".
  if (s == "-0") s = "0";
  return s;
}

XmlWriter::XmlWriter() : XmlWriter("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") {}

XmlWriter::XmlWriter(std::string_view prolog) {
  out_ = prolog;
  out_ += '\n';
}

void XmlWriter::indent() { out_.append(2 * open_.size(), ' '); }

void XmlWriter::start_tag(std::string_view name, const XmlAttribute* attributes, size_t count) {
  indent();
  out_ += '<';
  out_ += name;
  for (size_t k = 0; k < count; ++k) {
    const XmlAttribute& a = attributes[k];
    out_ += ' ';
    out_ += a.first;
    out_ += "=\"";
    out_ += xml_escape_attribute(a.second);
    out_ += '"';
  }
}

void XmlWriter::open(std::string_view name, XmlAttributes attributes) {
  start_tag(name, attributes.begin(), attributes.size());
  out_ += ">\n";
  // Pushed only after the start tag is written, so that the tag stands at its parent's depth and
  // the children one step deeper.
  open_.emplace_back(name);
}

void XmlWriter::leaf(std::string_view name, XmlAttributes attributes) {
  start_tag(name, attributes.begin(), attributes.size());
  out_ += "/>\n";
}

void XmlWriter::text_element(std::string_view name, XmlAttributes attributes,
                             std::string_view text) {
  text_element(name, std::vector<XmlAttribute>(attributes), text);
}

void XmlWriter::text_element(std::string_view name, const std::vector<XmlAttribute>& attributes,
                             std::string_view text) {
  start_tag(name, attributes.data(), attributes.size());
  // No line break or indentation around the text, since a reader would take it as part of the
  // text.
  out_ += '>';
  out_ += xml_escape_text(text);
  out_ += "</";
  out_ += name;
  out_ += ">\n";
}

void XmlWriter::close() {
  GRELHA_CHECK(!open_.empty(), "close without an open element");
  // A copy, because pop_back destroys the string; popping before indent() puts the end tag in line
  // with its start tag.
  const std::string name = open_.back();
  open_.pop_back();
  indent();
  out_ += "</" + name + ">\n";
}

void XmlWriter::raw(std::string_view markup) {
  out_ += markup;
  // Ends the markup's last line so that the next tag starts on its own; empty markup adds nothing.
  if (!markup.empty() && markup.back() != '\n') out_ += '\n';
}

void XmlWriter::raw_element(std::string_view name, XmlAttributes attributes,
                            std::string_view content) {
  start_tag(name, attributes.begin(), attributes.size());
  out_ += '>';
  out_ += content;
  out_ += "</";
  out_ += name;
  out_ += ">\n";
}

const std::string& XmlWriter::document() const {
  GRELHA_CHECK(open_.empty(), "document asked for with elements still open");
  // A reference to the writer's own string: later writing changes it, and it lasts no longer than
  // the writer.
  return out_;
}

}  // namespace grelha
