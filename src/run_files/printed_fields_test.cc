// Fields cut at the columns of their layout: the same texts whether the
// line is rendered here or read from a listing, for the layouts of the
// result reports, with repeats, literals and several records.
#include "run_files/printed_fields.h"

#include <gtest/gtest.h>

#include "results/report_layouts.h"

namespace grelha {
namespace {

TEST(LayoutFieldColumns, EditsOfEachRecordWithSkipsLiteralsAndRepeats) {
  const auto station = layout_field_columns(kStationLine);
  ASSERT_EQ(station.size(), 1u);
  // 5X,I4,9X,I2,'/10',7X,F11.3,9X,F11.3,8X,F11.3
  const size_t first[] = {5, 18, 30, 50, 69};
  const size_t width[] = {4, 2, 11, 11, 11};
  ASSERT_EQ(station[0].size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(station[0][k].first, first[k]) << k;
    EXPECT_EQ(station[0][k].width, width[k]) << k;
    EXPECT_EQ(station[0][k].integer, k < 2) << k;
  }
  // Two lines and a blank one per bar.
  const auto ends = layout_field_columns(kEndForcesLines);
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[0].size(), 5u);
  EXPECT_EQ(ends[1].size(), 4u);
  EXPECT_EQ(ends[2].size(), 0u);
  // 2(7X,E10.5) repeats its group.
  const auto property = layout_field_columns("(5X,I2,8X,I2,5X,E10.5,2(7X,E10.5),7X,F7.2)");
  ASSERT_EQ(property[0].size(), 6u);
  EXPECT_EQ(property[0][3].first, 5u + 2 + 8 + 2 + 5 + 10 + 7);
  EXPECT_EQ(property[0][4].first, 5u + 2 + 8 + 2 + 5 + 10 + 7 + 10 + 7);
}

TEST(PrintedFields, TheListingsTextsOfTheValues) {
  EXPECT_EQ(printed_fields(kStationLine, {4, 0, -8.426f, 19.722f, 0.0f}),
            (std::vector<std::string>{"4", "0", "-8.426", "19.722", "0.000"}));
  // A negative value that rounds to zero keeps its sign, as in the listing.
  EXPECT_EQ(printed_fields(kResultantLine, {1, -0.0002f, 21.574f, 0.0f})[1], "-0.000");
  // Too wide for its field: asterisks, as the listing prints them.
  EXPECT_EQ(printed_fields(kDisplacementLine, {7, 1234.0f, 0.0f, 0.0f})[1], "***********");
  EXPECT_EQ(printed_fields(kEndForcesLines, {1, 1, 1.0f, 2.0f, 3.0f, 2, 4.0f, 5.0f, 6.0f}),
            (std::vector<std::string>{"1", "1", "1.000", "2.000", "3.000", "2", "4.000", "5.000",
                                      "6.000"}));
  EXPECT_EQ(printed_real("(E10.5)", 0.0054f), ".54000E-02");
  EXPECT_EQ(printed_real("(F11.7)", -0.0009547f), "-0.0009547");
}

TEST(LineFields, ALineReadBackGivesTheTextsItWasWrittenWith) {
  const std::vector<Value> values{12, 1.5f, -2.25f, 1.0e-4f};
  const std::string line = render_layout(kResultantLine, values).at(0);
  EXPECT_EQ(line_fields(line, layout_field_columns(kResultantLine)[0]),
            printed_fields(kResultantLine, values));
  // A short line reads as blanks past its end.
  EXPECT_EQ(line_fields("    12", layout_field_columns(kResultantLine)[0]),
            (std::vector<std::string>{"12", "", "", ""}));
}

}  // namespace
}  // namespace grelha
