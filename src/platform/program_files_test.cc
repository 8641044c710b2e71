// Where the program finds itself, the names of executables, whether a
// process runs, and private directories that are new each time.
#include "platform/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace grelha::platform {
namespace {

namespace fs = std::filesystem;

// Runs against the real system: the first test looks up its own executable, the second makes two
// directories and removes them again. The expected name ties the first to a test binary called
// grelha_platform_tests.
TEST(ProgramFiles, ThisProgramIsTheTestExecutable) {
  std::string failure;
  const std::optional<fs::path> self = this_program(failure);
  ASSERT_TRUE(self) << failure;
  EXPECT_TRUE(self->is_absolute());
  EXPECT_TRUE(fs::is_regular_file(*self));
  EXPECT_EQ(self->filename().string(), executable_name("grelha_platform_tests"));
  EXPECT_GT(process_id(), 0);
}

// The owners of temporaries are told apart by whether they run: this
// process does; no process has a number beyond the systems' ranges (an
// odd one on Windows, whose numbers are multiples of 4), nor 0 or less.
TEST(ProgramFiles, ARunningProcessIsToldFromNone) {
  EXPECT_TRUE(process_running(process_id()));
  for (long none : {0L, -1L, 1073741809L}) EXPECT_FALSE(process_running(none)) << none;
}

TEST(ProgramFiles, PrivateDirectoriesAreNewAndAbsolute) {
  std::string failure;
  const std::optional<fs::path> a = make_private_directory("grelha-test-", failure);
  const std::optional<fs::path> b = make_private_directory("grelha-test-", failure);
  ASSERT_TRUE(a && b) << failure;
  // The same prefix was passed twice, so only the random part can differ.
  EXPECT_NE(*a, *b);
  for (const fs::path& p : {*a, *b}) {
    EXPECT_TRUE(p.is_absolute());
    EXPECT_TRUE(fs::is_directory(p));
    EXPECT_TRUE(fs::is_empty(p));
    // Searching backwards from 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(p.filename().string().rfind("grelha-test-", 0), 0u);
    fs::remove(p);
  }
}

}  // namespace
}  // namespace grelha::platform
