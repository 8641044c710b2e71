// The version the build writes into run/version.h from CMakeLists.txt.
#include "run/version.h"

#include <gtest/gtest.h>

#include <regex>

namespace grelha {
namespace {

TEST(Version, IsMajorMinorPatchFromTheProject) {
  EXPECT_TRUE(std::regex_match(kVersion, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << kVersion;
}

}  // namespace
}  // namespace grelha
