// The unit of every printed quantity from a force and a length, none
// without them; the forms of the pages and of the tables' headings.
#include "kit/units.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

// For the pages (UTF-8: kN·m, m²), and in plain characters for the
// headings of CSV tables, which a spreadsheet may read in another encoding.
TEST(Units, EachQuantityFromTheForceAndTheLength) {
  std::string problem;
  const std::optional<Units> u = parse_units("kN,m", problem);
  ASSERT_TRUE(u) << problem;
  const struct {
    Dimension q;
    const char* unit;
    const char* plain;
  } rows[] = {
      {Dimension::kForce, "kN", "kN"},
      {Dimension::kMoment, "kN\xC2\xB7m", "kN.m"},
      {Dimension::kLength, "m", "m"},
      {Dimension::kRotation, "rad", "rad"},
      {Dimension::kArea, "m\xC2\xB2", "m2"},
      {Dimension::kInertia, "m\xE2\x81\xB4", "m4"},
      {Dimension::kModulus, "kN/m\xC2\xB2", "kN/m2"},
      {Dimension::kUnitWeight, "kN/m\xC2\xB3", "kN/m3"},
      {Dimension::kTranslationSpring, "kN/m", "kN/m"},
      {Dimension::kRotationSpring, "kN\xC2\xB7m/rad", "kN.m/rad"},
      {Dimension::kRatio, "", ""},
      {Dimension::kNumber, "", ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(u->of(r.q), r.unit);
    EXPECT_EQ(u->plain_of(r.q), r.plain);
    EXPECT_EQ(Units{}.of(r.q), "") << r.unit;
    EXPECT_EQ(Units{}.plain_of(r.q), "") << r.unit;
  }
  EXPECT_EQ(u->bracketed(Dimension::kForce), " [kN]");
  EXPECT_EQ(u->after_value(Dimension::kLength), " m");
  EXPECT_EQ(Units{}.bracketed(Dimension::kForce), "");
  EXPECT_EQ(Units{}.after_value(Dimension::kForce), "");
  EXPECT_EQ(u->column("bending_moment", Dimension::kMoment), "bending_moment [kN.m]");
  EXPECT_EQ(u->column("node", Dimension::kNumber), "node");
  EXPECT_EQ(Units{}.column("w", Dimension::kLength), "w");
}

}  // namespace
}  // namespace grelha
