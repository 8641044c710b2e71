// A table of values in a page: an HTML table with its headings, open or
// folded with its number of rows, its texts escaped; a long one as text in
// columns, the units on a line of their own.
#include "pictures/value_table.h"

#include <gtest/gtest.h>

#include "tests/support/xml_reader.h"

namespace grelha {
namespace {

using testing::named;
using testing::XmlNode;

XmlNode parsed(const XmlWriter& page) {
  std::string text = page.document();
  text.erase(0, text.find('\n') + 1);  // the prolog
  return testing::parsed(text);
}

ValueTable sample(size_t rows) {
  ValueTable t;
  t.id = "t1";
  t.caption = "RESULTANTES <NODAIS> & CIA";
  t.columns = {{"NO", true}, {"FORCA Z [kN]", true}, {"NOTA", false}};
  for (size_t k = 0; k < rows; ++k) {
    t.rows.push_back({std::to_string(k + 1), k == 0 ? "-0.000" : "12.500", "A&B"});
  }
  t.notes = {"UMA NOTA"};
  return t;
}

TEST(ValueTable, AnOpenTableWithItsHeadingsAndEscapedTexts) {
  XmlWriter page("<!DOCTYPE html>");
  page.open("body");
  write_table_section(page, sample(2), Fold::kOpen);
  page.close();
  const XmlNode root = parsed(page);
  const auto sections = named(root, "section");
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0]->attribute("id"), "t1");
  EXPECT_EQ(named(root, "h3").at(0)->text, "RESULTANTES <NODAIS> & CIA");
  const auto th = named(root, "th");
  ASSERT_EQ(th.size(), 3u);
  EXPECT_EQ(th[1]->text, "FORCA Z [kN]");
  const auto td = named(root, "td");
  ASSERT_EQ(td.size(), 6u);
  EXPECT_EQ(td[1]->text, "-0.000");
  EXPECT_EQ(td[1]->attribute("class"), "num");
  EXPECT_EQ(td[2]->text, "A&B");
  EXPECT_EQ(td[2]->attribute("class"), "text");
  EXPECT_EQ(named(root, "p").at(0)->text, "UMA NOTA");
  EXPECT_TRUE(named(root, "details").empty());
}

TEST(ValueTable, FoldedInADetailsThatSaysHowManyRows) {
  XmlWriter page("<!DOCTYPE html>");
  page.open("body");
  write_table_section(page, sample(1), Fold::kFolded);
  write_table_section(page, sample(3), Fold::kFolded);
  page.close();
  const XmlNode root = parsed(page);
  const auto summaries = named(root, "summary");
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_EQ(summaries[0]->text, "RESULTANTES <NODAIS> & CIA (1 linha)");
  EXPECT_EQ(summaries[1]->text, "RESULTANTES <NODAIS> & CIA (3 linhas)");
  EXPECT_EQ(named(root, "details").at(0)->attribute("open"), "");
}

TEST(ValueTable, ALongTableIsTextInColumns) {
  XmlWriter page("<!DOCTYPE html>");
  page.open("body");
  write_table_section(page, sample(kTextTableRows + 1), Fold::kFolded);
  page.close();
  const XmlNode root = parsed(page);
  EXPECT_TRUE(named(root, "table").empty());
  const auto pre = named(root, "pre");
  ASSERT_EQ(pre.size(), 2u);
  // The names, then the units, each column as wide as its widest text,
  // numbers to the right, texts to the left.
  EXPECT_EQ(pre[0]->text, "  NO  FORCA Z  NOTA\n         [kN]\n");
  const std::string& body = pre[1]->text;
  EXPECT_EQ(body.substr(0, body.find('\n')), "   1   -0.000  A&B");
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), static_cast<long>(kTextTableRows + 1));
}

}  // namespace
}  // namespace grelha
