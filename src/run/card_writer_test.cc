#include "run/card_writer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "run/record_reader.h"

namespace grelha {
namespace {

TEST(CardReal, FitsTenColumnsAndReadsBackAsTheSame4ByteReal) {
  for (double v : {75.0, -37.5, -112.5, 0.1, -1.0 / 3.0, 123456.789, -9876543.2, 1.5e-7, -2.5e12,
                   3.4e38, 0.0, -0.0}) {
    const std::string text = card_real(v);
    EXPECT_LE(text.size(), 10u) << v << " " << text;
    const Fields f =
        decode_record("    " + std::string(10 - text.size(), ' ') + text, "(A4,F10.0)", 6, "T", 1);
    const float expected = static_cast<float>(v);
    const float got = f.r(1);
    // Exact when the shortest text fits, else to the digits that fit.
    EXPECT_LE(std::fabs(static_cast<double>(got) - static_cast<double>(expected)),
              1e-7 * std::fabs(static_cast<double>(expected)))
        << v << " " << text;
  }
  EXPECT_EQ(card_real(-75.0), "-75.0");
  EXPECT_EQ(card_real(-1.0 / 3.0), "-.33333334");
  EXPECT_EQ(card_real(1.25e-7), "1.25e-07");
  EXPECT_EQ(card_real(1.2345678e-7), "1.23457E-7");
}

TEST(CardRecord, IsReadBackByItsLayoutFieldForField) {
  const std::string record = card_record(
      "(A4,3I5,4F10.0)", {CardValue::of_text("NOGP"), 1, 99999, -3, 0.0, 2.5, -1.0 / 3.0, 2.0e7});
  // Each real in nine columns, a blank before it, where they hold its
  // 4-byte value; in ten where the shortest exact text needs them.
  EXPECT_EQ(record, "NOGP    199999   -3       0.0       2.5-.33333334     2e+07");
  const Fields f = decode_record(record, "(A4,3I5,4F10.0)", 6, "T", 1);
  EXPECT_EQ(f.a(0), "NOGP");
  EXPECT_EQ(f.i(1), 1);
  EXPECT_EQ(f.i(2), 99999);
  EXPECT_EQ(f.i(3), -3);
  EXPECT_EQ(f.r(5), 2.5f);
  EXPECT_EQ(f.r(6), static_cast<float>(-1.0 / 3.0));
  EXPECT_EQ(f.r(7), 2.0e7f);
  // A blank label, a short text cut to its field, the trailing blanks of
  // a record dropped.
  EXPECT_EQ(card_record("(A4,I5)", {CardValue::of_text(""), 7}), "        7");
  EXPECT_EQ(card_record("(A1,A1)", {CardValue::of_text("PESO"), CardValue::of_text("X")}), "PX");
  EXPECT_EQ(card_record("(A8)", {CardValue::of_text("TOOLONGNAME")}), "TOOLONGN");
}

TEST(CardRecordDeathTest, AValueThatDoesNotFitItsFieldIsAProgrammingError) {
  EXPECT_DEATH(card_record("(A4,I5)", {CardValue::of_text(""), 100000}), "too wide");
  EXPECT_DEATH(card_record("(A4,I5)", {CardValue::of_text(""), 1.5}), "not an integer");
  EXPECT_DEATH(card_record("(A4,I5)", {CardValue::of_text("")}), "fewer values");
}

}  // namespace
}  // namespace grelha
