// The listing file name built in place and the elapsed time of a run.
#include "run/dialogue.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

// Compares listing names as whole blank-padded strings, then checks elapsed_time on fixed clock
// readings instead of read_clock(), so the results do not depend on when the test runs.
TEST(ListingFileName, IsBuiltInPlaceFromTheDataFileName) {
  const struct {
    const char* data;
    const char* listing;
  } cases[] = {
      {"VIGA.DAT", "VIGA.L        "},
      {"VIGA", "VIGA.L        "},
      {"LONGNAME1.DAT", "LONGNAME.L   "},  // cut to the 12 characters first
      {"AB.DATAX1", "AB.L  AX1     "},
      {"ABCDEFGH", "ABCDEFGH.L    "},
      {".DAT", ".L          "},
  };
  // In AB.DATAX1 the four characters .DAT become .L and two blanks, so AX1 keeps its columns.
  for (const auto& c : cases) {
    std::string name = std::string(c.data).substr(0, 12);
    name.resize(14, ' ');
    std::string expected = c.listing;
    // The literals .L and LONGNAME.L are shorter than 14 characters, and string equality counts
    // trailing blanks.
    expected.resize(14, ' ');
    EXPECT_EQ(listing_file_name(name), expected) << c.data;
  }
}

TEST(ElapsedTime, SplitsHoursMinutesAndSeconds) {
  ClockTime start{10, 0, 0, 0};
  ClockTime end{10, 1, 15, 50};
  // 36075.5 - 36000 leaves 75.5 seconds: one minute and 15.5.
  ElapsedTime e = elapsed_time(start, end);
  EXPECT_EQ(e.hours, 0);
  EXPECT_EQ(e.minutes, 1);
  EXPECT_FLOAT_EQ(e.seconds, 15.5f);
}

TEST(ElapsedTime, ARunAcrossMidnightAddsADay) {
  // 20 - 86390 is negative, so 86400 is added, giving 30.
  ElapsedTime e = elapsed_time(ClockTime{23, 59, 50, 0}, ClockTime{0, 0, 20, 0});
  EXPECT_EQ(e.hours, 0);
  EXPECT_EQ(e.minutes, 0);
  EXPECT_NEAR(e.seconds, 30.0f, 0.01f);
}

}  // namespace
}  // namespace grelha
