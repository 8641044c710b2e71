// The geometry keyword table: the twelve keywords in their order, found by
// an exact comparison, and each pre-scan layout a leading part of its
// command's data-record layout, so that the pre-scan converts the same
// columns the command converts.
#include "geometry/geometry_keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/layout.h"

namespace grelha {
namespace {

const char* const kTwelve[] = {"NO  ", "NOGL", "NOGP", "BAR ", "BARG", "PROP",
                               "RESG", "RES ", "ROT ", "ROTG", "MATL", "FIMG"};

TEST(GeometryKeywords, TwelveRowsInTheirOrder) {
  const GeometryKeyword* previous = nullptr;
  for (const char* text : kTwelve) {
    const GeometryKeyword* row = find_geometry_keyword(text);
    ASSERT_NE(row, nullptr) << text;
    EXPECT_EQ(row->text, text);
    EXPECT_EQ(row->ends_reading(), std::string(text) == "FIMG") << text;
    if (previous != nullptr) {
      EXPECT_EQ(row, previous + 1) << text;
    }
    previous = row;
  }
}

TEST(GeometryKeywords, ComparisonIsExactOverFourColumns) {
  for (const char* title : {"no  ", "NO", "NO   ", " NO ", "RESX", "FIM ", "    "}) {
    EXPECT_EQ(find_geometry_keyword(title), nullptr) << '"' << title << '"';
  }
  // A title that is no keyword is scanned as a node section.
  EXPECT_EQ(&scanned_keyword("XYZW"), find_geometry_keyword("NO  "));
  EXPECT_EQ(&scanned_keyword("BARG"), find_geometry_keyword("BARG"));
}

// The fields of a layout one by one: kind, width and decimals.
std::vector<std::string> fields_of(std::string_view text) {
  std::vector<std::string> fields;
  for (const LayoutItem& item : parse_layout(text)) {
    EXPECT_NE(item.kind, LayoutItem::Kind::kGroup) << text;
    for (int k = 0; k < item.repeat; ++k) {
      fields.push_back(std::to_string(static_cast<int>(item.kind)) + ":" +
                       std::to_string(item.width) + "." + std::to_string(item.decimals));
    }
  }
  return fields;
}

TEST(GeometryKeywords, ScanLayoutIsALeadingPartOfTheDataLayout) {
  for (const char* text : kTwelve) {
    const GeometryKeyword& row = *find_geometry_keyword(text);
    if (row.ends_reading()) continue;
    const std::vector<std::string> data = fields_of(row.layout);
    const std::vector<std::string> scan = fields_of(row.scan.layout);
    ASSERT_LE(scan.size(), data.size()) << text;
    EXPECT_EQ(scan, std::vector<std::string>(data.begin(), data.begin() + scan.size())) << text;
    // The counted fields are integers of the scan layout, after the label.
    ASSERT_LT(static_cast<size_t>(row.scan.fields), scan.size()) << text;
    EXPECT_EQ(scan[0], fields_of("(A4)")[0]) << text;
    for (int k = 1; k <= row.scan.fields; ++k) {
      EXPECT_EQ(scan[static_cast<size_t>(k)], fields_of("(I5)")[0]) << text;
    }
  }
}

}  // namespace
}  // namespace grelha
