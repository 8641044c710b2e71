// Files by name: removal that spares directories, the characters a name
// can hold, and names compared as the file system compares them.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_dir.h"

namespace grelha::platform {
namespace {

namespace fs = std::filesystem;

// The bare names here and below land in the scratch directory, which is the current one while
// `dir` lives.
TEST(FileSystem, RemoveFileTakesAFileAndLeavesADirectory) {
  ScratchDir dir;
  std::ofstream("CG1.ARQ") << "x";
  fs::create_directory("CAR.ARQ");
  EXPECT_TRUE(remove_file("CG1.ARQ"));
  EXPECT_FALSE(fs::exists("CG1.ARQ"));
  // The directory is empty, so a removal that accepts empty directories, as
  // std::filesystem::remove does, would succeed here.
  EXPECT_FALSE(remove_file("CAR.ARQ"));
  EXPECT_TRUE(fs::is_directory("CAR.ARQ"));
  EXPECT_FALSE(remove_file("ESF.ARQ"));
}

TEST(FileSystem, CharactersANameCanHold) {
  struct Row {
    char c;
    bool posix;
    bool windows;
  };
  // The bytes 0x01, 0x1f and tab are refused on Windows only, while 0x7f passes on both systems,
  // so the refused control bytes are those below the space (0x20).
  const Row rows[] = {
      {'A', true, true},     {'z', true, true},     {'.', true, true},   {'-', true, true},
      {' ', true, true},     {'\x7f', true, true},  {'/', false, false}, {'\0', false, false},
      {'\\', true, false},   {':', true, false},    {'*', true, false},  {'?', true, false},
      {'"', true, false},    {'<', true, false},    {'>', true, false},  {'|', true, false},
      {'\x01', true, false}, {'\x1f', true, false}, {'\t', true, false},
  };
  for (const Row& row : rows) {
#ifdef _WIN32
    EXPECT_EQ(can_stand_in_file_name(row.c), row.windows) << static_cast<int>(row.c);
#else
    EXPECT_EQ(can_stand_in_file_name(row.c), row.posix) << static_cast<int>(row.c);
#endif
  }
}

TEST(FileSystem, NamesComparedAsTheFileSystemDoes) {
  EXPECT_TRUE(same_file_name("CASO1.REA", "CASO1.REA"));
  EXPECT_FALSE(same_file_name("CASO1.REA", "CASO2.REA"));
  // A trailing space counts: names are compared at their full length, untrimmed.
  EXPECT_FALSE(same_file_name("CASO1.REA", "CASO1.REA "));
#ifdef _WIN32
  EXPECT_TRUE(same_file_name("CASO1.REA", "caso1.rea"));
  // 0xC7 and 0xE7 are one letter's two cases, so folding ASCII alone would fail here. The literals
  // are split because A and a are hex digits, which the escapes would otherwise take in.
  EXPECT_TRUE(
      same_file_name("\xC7"
                     "AO.REA",
                     "\xE7"
                     "ao.REA"));  // Windows-1252
#else
  EXPECT_FALSE(same_file_name("CASO1.REA", "caso1.rea"));
#endif
}

TEST(FileSystem, NarrowNameOfAPathIsTheNameFopenTakes) {
  ScratchDir dir;
  // 0xC7 followed by '.' is not valid UTF-8, so the name survives only if its bytes pass through
  // unconverted.
  const std::string name =
      "PONTE"
      "\xC7"
      ".DAT";  // a letter outside ASCII
  std::FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // Relies on the file just made being the directory's only entry.
  const fs::path found = fs::directory_iterator(".")->path().filename();
  EXPECT_EQ(narrow_name(found), name);
  EXPECT_EQ(narrow_name(fs::path(name)), name);
}

}  // namespace
}  // namespace grelha::platform
