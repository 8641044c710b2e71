// The unit of every printed quantity from a force and a length, none
// without them; the forms of the pages and of the tables' headings.
#include "kit/units.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

TEST(Units, EachQuantityFromTheForceAndTheLength) {
  std::string problem;
  const std::optional<Units> u = parse_units("kN,m", problem);
  ASSERT_TRUE(u) << problem;
  const struct {
    Dimension q;
    const char* unit;
  } rows[] = {
      {Dimension::kForce, "kN"},
      {Dimension::kMoment, "kN\xC2\xB7m"},
      {Dimension::kLength, "m"},
      {Dimension::kRotation, "rad"},
      {Dimension::kArea, "m\xC2\xB2"},
      {Dimension::kInertia, "m\xE2\x81\xB4"},
      {Dimension::kModulus, "kN/m\xC2\xB2"},
      {Dimension::kUnitWeight, "kN/m\xC2\xB3"},
      {Dimension::kTranslationSpring, "kN/m"},
      {Dimension::kRotationSpring, "kN\xC2\xB7m/rad"},
      {Dimension::kRatio, ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(u->of(r.q), r.unit);
    EXPECT_EQ(Units{}.of(r.q), "") << r.unit;
  }
  EXPECT_EQ(u->bracketed(Dimension::kForce), " [kN]");
  EXPECT_EQ(u->after_value(Dimension::kLength), " m");
  EXPECT_EQ(Units{}.bracketed(Dimension::kForce), "");
  EXPECT_EQ(Units{}.after_value(Dimension::kForce), "");
}

// In plain characters for the headings of CSV tables, which a spreadsheet
// may read in another encoding than UTF-8.
TEST(Units, PlainUnitsForTheHeadingsOfTables) {
  std::string problem;
  const std::optional<Units> u = parse_units("kN,m", problem);
  ASSERT_TRUE(u) << problem;
  const struct {
    Dimension q;
    const char* unit;
  } rows[] = {
      {Dimension::kForce, "kN"},
      {Dimension::kMoment, "kN.m"},
      {Dimension::kLength, "m"},
      {Dimension::kRotation, "rad"},
      {Dimension::kArea, "m2"},
      {Dimension::kInertia, "m4"},
      {Dimension::kModulus, "kN/m2"},
      {Dimension::kUnitWeight, "kN/m3"},
      {Dimension::kTranslationSpring, "kN/m"},
      {Dimension::kRotationSpring, "kN.m/rad"},
      {Dimension::kRatio, ""},
      {Dimension::kNumber, ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(u->plain_of(r.q), r.unit);
    EXPECT_EQ(Units{}.plain_of(r.q), "") << r.unit;
  }
  EXPECT_EQ(u->column("bending_moment", Dimension::kMoment), "bending_moment [kN.m]");
  EXPECT_EQ(u->column("node", Dimension::kNumber), "node");
  EXPECT_EQ(Units{}.column("w", Dimension::kLength), "w");
}

TEST(Units, AForceAndALengthOfPlainCharactersOnly) {
  for (const char* bad :
       {"kN", "kN,", ",m", "kN,m,s", "k N,m", "kN,<m>", "kN,m&", "", "ABCDEFGHIJKLM,m"}) {
    std::string problem;
    EXPECT_FALSE(parse_units(bad, problem)) << bad;
    EXPECT_NE(problem.find("--units wants a force and a length"), std::string::npos) << bad;
  }
  std::string problem;
  EXPECT_TRUE(parse_units("tf,cm", problem));
  EXPECT_TRUE(parse_units("kip,ft", problem));
}

}  // namespace
}  // namespace grelha
