// An old file kept under a second name across the rename that replaces
// it: the new file takes the name, the old one's contents stay under the
// second name until it is removed; a taken name is never overwritten.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_system.h"
#include "tests/support/scratch_dir.h"

namespace grelha::platform {
namespace {

namespace fs = std::filesystem;

std::string contents_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FileReplacement, AFileReplacedUnderItsSecondNameKeepsItsContentsThere) {
  ScratchDir dir;
  std::ofstream("PESO.PLO", std::ios::binary) << "old contents";
  std::ofstream("PESO.PLO.new", std::ios::binary) << "new";
  const bool linked = link_file("PESO.PLO", "PESO.PLO.old");
  std::string reason;
  ASSERT_TRUE(replace_file("PESO.PLO.new", "PESO.PLO", reason)) << reason;
  EXPECT_EQ(contents_of("PESO.PLO"), "new");
  EXPECT_FALSE(fs::exists("PESO.PLO.new"));
#ifndef _WIN32
  ASSERT_TRUE(linked);
  EXPECT_EQ(contents_of("PESO.PLO.old"), "old contents");
  EXPECT_TRUE(remove_file("PESO.PLO.old"));
#else
  EXPECT_FALSE(linked);
  EXPECT_FALSE(fs::exists("PESO.PLO.old"));
#endif
  EXPECT_EQ(contents_of("PESO.PLO"), "new");
}

TEST(FileReplacement, ASecondNameIsNeverTakenNorMadeThroughALink) {
  ScratchDir dir;
  std::ofstream("PESO.REA") << "x";
  std::ofstream("taken") << "y";
  EXPECT_FALSE(link_file("PESO.REA", "taken"));
  EXPECT_EQ(contents_of("taken"), "y");
  EXPECT_FALSE(link_file("missing", "other"));
  EXPECT_FALSE(fs::exists("other"));
#ifndef _WIN32
  // A symbolic link gets a second name of its own, never its target.
  fs::create_symlink("PESO.REA", "link");
  ASSERT_TRUE(link_file("link", "second"));
  EXPECT_TRUE(fs::is_symlink("second"));
#endif
}

}  // namespace
}  // namespace grelha::platform
