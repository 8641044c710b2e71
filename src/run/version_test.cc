// The version the build writes into run/version.h from CMakeLists.txt.
#include "run/version.h"

#include <gtest/gtest.h>

#include <string>

namespace grelha {
namespace {

// Three numbers joined by two full stops, as project(... VERSION ...) has it.
TEST(Version, IsMajorMinorPatchFromTheProject) {
  const std::string v = kVersion;
  int numbers = 0;
  bool in_number = false;
  for (char c : v) {
    if (c >= '0' && c <= '9') {
      if (!in_number) ++numbers;
      in_number = true;
    } else {
      EXPECT_EQ(c, '.') << v;
      EXPECT_TRUE(in_number) << v;
      in_number = false;
    }
  }
  EXPECT_TRUE(in_number) << v;
  EXPECT_EQ(numbers, 3) << v;
}

}  // namespace
}  // namespace grelha
