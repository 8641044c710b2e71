// An old file held across the rename that replaces it: the new file takes
// the name at once, the old one's contents stay readable through the hold
// until it is let go; nothing is held that is not a regular file.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/scratch_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace grelha::platform {
namespace {

namespace fs = std::filesystem;

std::string contents_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FileReplacement, AHeldFileIsReplacedByNameAndKeptUntilLetGo) {
  ScratchDir dir;
  std::ofstream("PESO.PLO", std::ios::binary) << "old contents";
  std::ofstream("PESO.PLO.new", std::ios::binary) << "new";
  const int held = hold_file("PESO.PLO");
  std::string reason;
  ASSERT_TRUE(replace_file("PESO.PLO.new", "PESO.PLO", reason)) << reason;
  EXPECT_EQ(contents_of("PESO.PLO"), "new");
  EXPECT_FALSE(fs::exists("PESO.PLO.new"));
#ifndef _WIN32
  // The old file has no name left, and its bytes are still there.
  ASSERT_GE(held, 0);
  struct stat info {};
  ASSERT_EQ(::fstat(held, &info), 0);
  EXPECT_EQ(info.st_nlink, 0u);
  char bytes[32] = {};
  EXPECT_EQ(::pread(held, bytes, sizeof bytes, 0), 12);
  EXPECT_EQ(std::string(bytes), "old contents");
#else
  EXPECT_EQ(held, -1);
#endif
  let_go(held);
  EXPECT_EQ(contents_of("PESO.PLO"), "new");
}

TEST(FileReplacement, NothingButARegularFileIsHeld) {
  ScratchDir dir;
  fs::create_directory("sub");
  EXPECT_EQ(hold_file("sub"), -1);
  EXPECT_EQ(hold_file("missing"), -1);
#ifndef _WIN32
  // A FIFO is neither waited on nor held.
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  EXPECT_EQ(hold_file("pipe"), -1);
  // A link is not followed.
  std::ofstream("target") << "x";
  fs::create_symlink("target", "link");
  EXPECT_EQ(hold_file("link"), -1);
#endif
  let_go(-1);  // nothing to let go of
}

}  // namespace
}  // namespace grelha::platform
