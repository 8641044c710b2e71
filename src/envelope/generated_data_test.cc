/*
 * These tests pin the text handed to grelha for the generated load cases. Force records are
 * decoded again with the Fortran format, so a shifted column shows as a wrong value. The spliced
 * file is compared whole, which fixes both the place of the cases and the untouched bytes around
 * them. The namer is tried against names that already take its first choices.
 */
#include "envelope/generated_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "run/record_reader.h"

namespace grelha {
namespace {

TEST(BarForceRecord, IsACbrRecordOfTheProgramsLayout) {
  // The load is -45 and the second ratio is rounded to eight decimals, 0.12345679.
  const std::string record = bar_force_record({12, -0.6 * 75.0, 0.0, 0.123456789});
  EXPECT_EQ(record.size(), 44u);
  const Fields f = decode_record(record, "(A4,2I5,3F10.0)", 6, "T", 1);
  EXPECT_EQ(f.a(0), "    ");
  EXPECT_EQ(f.i(1), 12);
  EXPECT_EQ(f.i(2), 1);
  EXPECT_EQ(f.r(3), static_cast<float>(-45.0));
  EXPECT_EQ(f.r(4), 0.0f);
  EXPECT_EQ(f.r(5), 0.12345679f);
  // Ratios stay within 0 to 1.
  const Fields g = decode_record(bar_force_record({1, -5.0, 1.0000000001, -1e-17}),
                                 "(A4,2I5,3F10.0)", 6, "T", 1);
  EXPECT_EQ(g.r(4), 1.0f);
  EXPECT_EQ(g.r(5), 0.0f);
}

TEST(GeneratedData, CasesGoBeforeTheFimeRecordWithEverythingElseKept) {
  // FIME is the sixth record. The original lines keep their CR LF while the added ones end in LF
  // alone.
  const std::string original = "A\r\nB\r\nFIMG\r\nPESO\r\nFIMC\r\nFIME\r\nafter\r\n";
  GeneratedData data(original, 6);
  data.add_case("#0000001", {{3, -10.0, 0.0, 0.5}});
  data.add_case("#0000002", {});
  EXPECT_EQ(data.finish(),
            "A\r\nB\r\nFIMG\r\nPESO\r\nFIMC\r\n"
            "#0000001\nCBR\n" +
                bar_force_record({3, -10.0, 0.0, 0.5}) +
                "\nFIMC\n"
                "#0000002\nFIMC\n"
                "FIME\r\nafter\r\n");
}

TEST(CaseNamer, PicksAPrefixNoCaseOfTheDataFileUses) {
  EXPECT_EQ(CaseNamer({"PESO", "TREM"}).name(12), "#0000012");
  // "#" and "$" are both taken by names of the full form, so "%" is next. "%00001  " has only five
  // digits and is not owned.
  const CaseNamer namer({"PESO", "#0000003", "$1234567"});
  EXPECT_EQ(namer.name(1), "%0000001");
  EXPECT_TRUE(namer.owns("%0000001"));
  EXPECT_FALSE(namer.owns("#0000001"));
  EXPECT_FALSE(namer.owns("%00001  "));
}

}  // namespace
}  // namespace grelha
