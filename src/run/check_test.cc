// The check of programming errors stays in every build (the default build
// defines NDEBUG, which removes assert), names where it failed and builds
// its message only when it fails.
#include "run/check.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

TEST(CheckDeathTest, AFailedCheckNamesTheFileTheLineAndWhatFailed) {
  const int index = 7;
  EXPECT_DEATH(GRELHA_CHECK(index >= 1 && index <= 5, "index beyond the table"),
               "check_test\\.cc:.+: index beyond the table");
}

TEST(Check, AHoldingCheckDoesNotBuildItsMessage) {
  int built = 0;
  auto message = [&built] {
    ++built;
    return "never";
  };
  GRELHA_CHECK(true, message());
  EXPECT_EQ(built, 0);
}

}  // namespace
}  // namespace grelha
