// The number form of the CSV tables: every 4-byte value reads back to its
// own bits through the C library (as a spreadsheet or a script reads it),
// in the fewest digits that do so.
#include "kit/csv_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include "tests/support/results_test_files.h"

namespace grelha {
namespace {

using testing::float_bits;

float float_of(uint32_t b) {
  float v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

TEST(CsvReal, WritesTheShortestTextOfTheValue) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {-0.25f, "-0.25"},
      {0.1f, "0.1"},
      {3.0f, "3"},
      {100.0f, "100"},
      {-4.0000005f, "-4.0000005"},
      {1.0000001f, "1.0000001"},  // the last station ratio of a bar
      {2.1e7f, "2.1e+07"},
      {1.0e37f, "1e+37"},  // a rigid direction beside a spring
      {3.0e-7f, "3e-07"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(csv_real(c.value), c.text) << c.text;
}

TEST(CsvReal, EveryValueReadsBackToItsOwnBits) {
  // A stride through all finite floats, both signs, normal and subnormal.
  for (uint64_t b = 0; b < 0x100000000ull; b += 9973) {
    const float v = float_of(static_cast<uint32_t>(b));
    if (!std::isfinite(v)) continue;
    const std::string text = csv_real(v);
    const float back = std::strtof(text.c_str(), nullptr);
    ASSERT_EQ(float_bits(back), float_bits(v)) << text;
    // One digit fewer would not do: the text has no trailing zero in its
    // digits, and cutting its last significant digit changes the value.
    const size_t e = text.find('e');
    const std::string digits = text.substr(0, e);
    if (digits.find('.') != std::string::npos) {
      ASSERT_NE(digits.back(), '0') << text;
      std::string shorter = digits.substr(0, digits.size() - 1);
      if (e != std::string::npos) shorter += text.substr(e);
      ASSERT_NE(float_bits(std::strtof(shorter.c_str(), nullptr)), float_bits(v)) << text;
    }
  }
}

TEST(CsvReal, AnEightByteValueKeepsItsOwnDigits) {
  EXPECT_EQ(csv_real(0.30000000000000004), "0.30000000000000004");
  EXPECT_EQ(csv_real(0.1), "0.1");
  EXPECT_EQ(csv_real(0.1f), "0.1");
  EXPECT_EQ(csv_real(static_cast<double>(0.1f)), "0.10000000149011612");
  EXPECT_EQ(csv_real(-0.0), "-0");
}

TEST(CsvRow, FieldsAreSeparatedByCommasAndTheRowEndsWithLf) {
  std::ostringstream out;
  write_csv_row(out, {"node", "w"});
  write_csv_row(out, {int32_t{12}, -0.5f, 2.5e-8f, "yes"});
  write_csv_row(out, {int32_t{-3}, size_t{7}, 1.5});
  EXPECT_EQ(out.str(), "node,w\n12,-0.5,2.5e-08,yes\n-3,7,1.5\n");
}

// Names from the user's input: quoted only when they hold a comma, a quote
// or a line end, the quotes doubled, as a spreadsheet reads them back.
TEST(CsvRow, TextsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"ELU TREM@3", "ELU TREM@3"},     {"A,B", "\"A,B\""},   {"say \"x\"", "\"say \"\"x\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""}, {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(csv_row({c.text, std::string(c.text)}), std::string(c.field) + "," + c.field + "\n")
        << c.text;
  }
}

// With --csv-comma: a semicolon between fields and a decimal comma in the
// reals (the integers and the texts as they are), texts quoted when they
// hold the semicolon, no longer for a comma.
TEST(CsvRow, TheDecimalCommaFormatForEuropeanSpreadsheets) {
  std::ostringstream out;
  write_csv_row(out, {"node", "w [m]", "x/L"}, kCsvComma);
  write_csv_row(out, {int32_t{12}, -0.5f, 2.5e-8f, "yes", 1229.9974f, 45.625}, kCsvComma);
  write_csv_row(out, {"A,B", "A;B", "TREM@3.5"}, kCsvComma);
  EXPECT_EQ(out.str(),
            "node;w [m];x/L\n12;-0,5;2,5e-08;yes;1229,9974;45,625\nA,B;\"A;B\";TREM@3.5\n");
  EXPECT_EQ(csv_real(12.5, kCsvComma), "12,5");
  EXPECT_EQ(csv_real(12.5, kCsvPoint), "12.5");
}

}  // namespace
}  // namespace grelha
