// The XML writer: escaping of texts and attribute values, texts of the data
// file made valid UTF-8, numbers, and documents that a strict reader takes
// back unchanged.
#include "pictures/xml_writer.h"

#include <gtest/gtest.h>

#include "tests/support/xml_reader.h"

namespace grelha {
namespace {

using testing::XmlNode;
using testing::XmlReader;

TEST(XmlEscaping, TextAndAttributeValues) {
  struct Row {
    const char* in;
    const char* text;
    const char* attribute;
  };
  const Row rows[] = {
      {"A & B", "A &amp; B", "A &amp; B"},
      {"<b>", "&lt;b&gt;", "&lt;b&gt;"},
      {"say \"x\"", "say \"x\"", "say &quot;x&quot;"},
      {"it's", "it's", "it's"},
      {"a\tb\nc", "a\tb\nc", "a&#9;b&#10;c"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(xml_escape_text(r.in), r.text) << r.in;
    EXPECT_EQ(xml_escape_attribute(r.in), r.attribute) << r.in;
  }
}

TEST(XmlEscaping, DataFileBytesBecomeValidUtf8) {
  // An old data file written in Latin-1: A-tilde is the single byte C3.
  EXPECT_EQ(xml_clean_text("PONTE S\xC3O JOAO"), "PONTE S\xC3\x83O JOAO");
  // Text that is already UTF-8 stays as it is.
  EXPECT_EQ(xml_clean_text("PONTE S\xC3\x83O"), "PONTE S\xC3\x83O");
  // A sequence cut short at the end, an overlong form and a surrogate.
  EXPECT_EQ(xml_clean_text("X\xE2\x82"), "X\xC3\xA2\xC2\x82");
  EXPECT_EQ(xml_clean_text("\xC0\xAF"), "\xC3\x80\xC2\xAF");
  EXPECT_EQ(xml_clean_text("\xED\xA0\x80").size(), 6u);
  // Control characters that XML 1.0 forbids.
  EXPECT_EQ(xml_clean_text(std::string("A\0B\x1B", 4)), "A?B?");
}

TEST(XmlNumber, ShortestFixedForm) {
  struct Row {
    double v;
    int decimals;
    const char* text;
  };
  const Row rows[] = {{0.0, 2, "0"},     {-0.001, 2, "0"},     {12.5, 2, "12.5"},
                      {3.0, 2, "3"},     {-2.254, 2, "-2.25"}, {1.0e6, 2, "1000000"},
                      {812.0, 0, "812"}, {0.125, 3, "0.125"},  {-7.0, 1, "-7"}};
  for (const Row& r : rows) EXPECT_EQ(xml_number(r.v, r.decimals), r.text) << r.v;
}

TEST(XmlWriterDocument, HostileTextsReadBackUnchanged) {
  XmlWriter w;
  const std::string hostile = "R&D <PONTE> \"A\" 'B' -- \xC3O";
  w.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"}, {"data-name", hostile}});
  w.open("g", {{"class", "bars"}});
  w.leaf("path", {{"d", "M 0 0 L 1 1"}});
  w.text_element("text", {{"x", "1"}}, hostile);
  w.close();
  w.close();
  EXPECT_EQ(w.depth(), 0u);
  XmlReader reader(w.document());
  std::optional<XmlNode> root = reader.parse();
  ASSERT_TRUE(root) << reader.error() << "\n" << w.document();
  const std::string utf8 = "R&D <PONTE> \"A\" 'B' -- \xC3\x83O";
  EXPECT_EQ(root->attribute("data-name"), utf8);
  ASSERT_EQ(root->children.size(), 1u);
  ASSERT_EQ(root->children[0].children.size(), 2u);
  EXPECT_EQ(root->children[0].children[1].text, utf8);
}

TEST(XmlReaderSelfCheck, RejectsMalformedDocuments) {
  // The reader the picture tests rely on must itself catch these faults.
  const char* bad[] = {
      "<svg><g></svg>", "<svg a=\"1\" a=\"2\"/>",     "<svg>A & B</svg>", "<svg a=1/>",
      "<svg/><svg/>",   "<svg><!-- a -- b --></svg>", "<svg a=\"<\"/>",   "<svg>&nbsp;</svg>",
  };
  for (const char* text : bad) {
    const std::string s(text);
    XmlReader reader(s);
    EXPECT_FALSE(reader.parse()) << text;
  }
}

}  // namespace
}  // namespace grelha
