// C streams: what opening tells of a directory or a device in the way,
// a write never through a link planted under the name, a new file made
// anew, positions past 4 GiB, and cutting a file.
#include "platform/streams.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_replacement.h"
#include "tests/support/scratch_dir.h"

namespace grelha::platform {
namespace {

namespace fs = std::filesystem;

TEST(Streams, OpeningSaysWhyItFailed) {
  ScratchDir dir;
  fs::create_directory("CASO1.REA");
  std::string reason;
  EXPECT_EQ(open_file("CASO1.REA", "w+b", reason), nullptr);
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_EQ(open_file("NADA/CASO1.REA", "rb", reason), nullptr);
  EXPECT_EQ(reason, "No such file or directory");
#ifdef _WIN32
  for (const char* device : {"NUL", "nul.plo", "AUX.REA", "COM1.PLO"}) {
    reason.clear();
    EXPECT_EQ(open_file(device, "w+b", reason), nullptr) << device;
    EXPECT_EQ(reason, "the name of a device, not of a file") << device;
  }
  // The console device cannot even be opened where there is no console.
  reason.clear();
  EXPECT_EQ(open_file("CON.REA", "w+b", reason), nullptr);
  EXPECT_NE(reason, "");
#endif
  std::FILE* f = open_file("CASO2.REA", "w+b", reason);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

// The file another user would have written: a link under an output's
// name, symbolic (Windows: where the user may make one) or hard.
TEST(Streams, AWriteNeverGoesThroughALinkUnderTheName) {
  ScratchDir dir;
  write_file("notes.txt", "the victim's notes");
  std::error_code no_symlink;
  fs::create_symlink("notes.txt", "CASO1.REA", no_symlink);
  fs::create_hard_link("notes.txt", "CASO1.PLO");
  for (const char* mode : {"wb", "w+b", "r+b"}) {
    std::string reason;
    if (!no_symlink) {
      EXPECT_TRUE(is_symbolic_link("CASO1.REA"));
      EXPECT_EQ(open_file("CASO1.REA", mode, reason), nullptr) << mode;
      EXPECT_EQ(reason, kLinkNotFollowed) << mode;
    }
    EXPECT_EQ(open_file("CASO1.PLO", mode, reason), nullptr) << mode;
    EXPECT_EQ(reason, kOtherNames) << mode;
  }
  EXPECT_EQ(read_file("notes.txt"), "the victim's notes");
  EXPECT_FALSE(is_symbolic_link("CASO1.PLO"));
  EXPECT_FALSE(is_symbolic_link("NADA"));

  // Made anew: the link's name goes, and what it led to stays.
  for (const char* name : {"CASO1.REA", "CASO1.PLO", "CG1.ARQ"}) {
    std::string reason;
    std::FILE* f = open_new_file(name, reason);
    ASSERT_NE(f, nullptr) << name << ": " << reason;
    ASSERT_EQ(std::fwrite("work", 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_FALSE(is_symbolic_link(name)) << name;
    EXPECT_EQ(read_file(name), "work") << name;
  }
  EXPECT_EQ(read_file("notes.txt"), "the victim's notes");
  fs::create_directory("DES.ARQ");
  std::string reason;
  EXPECT_EQ(open_new_file("DES.ARQ", reason), nullptr);
  EXPECT_EQ(reason, "Is a directory");
  if (no_symlink) GTEST_SKIP() << "no symbolic link can be made here: " << no_symlink.message();
}

TEST(Streams, PositionsPastFourGibibytesAndTruncation) {
  ScratchDir dir;
  std::string reason;
  std::FILE* f = open_file("CASO1.PLO", "w+b", reason);
  ASSERT_NE(f, nullptr) << reason;
  const int64_t far = int64_t{5} << 30;  // only seeking: nothing is written there
  ASSERT_TRUE(seek_stream(f, far));
  EXPECT_EQ(stream_position(f), far);
  ASSERT_TRUE(seek_stream(f, 0));
  ASSERT_EQ(std::fwrite("0123456789", 1, 10, f), 10u);
  EXPECT_EQ(stream_position(f), 10);
  ASSERT_EQ(std::fflush(f), 0);
  EXPECT_TRUE(truncate_stream(f, 4));
  EXPECT_EQ(stream_size(f), 4);
  std::fclose(f);
  EXPECT_EQ(fs::file_size("CASO1.PLO"), 4u);
}

// The size of the file opened, even once its name reaches another one.
TEST(Streams, TheSizeIsTheOpenFilesWhateverItsNameReachesNow) {
  ScratchDir dir;
  std::string reason;
  std::FILE* f = open_file("CASO1.REA", "w+b", reason);
  ASSERT_NE(f, nullptr) << reason;
  ASSERT_EQ(std::fwrite("0123456789", 1, 10, f), 10u);
  ASSERT_EQ(std::fflush(f), 0);
  std::fclose(f);
  std::FILE* opened = open_regular_file("CASO1.REA");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(stream_size(opened), 10);
#ifndef _WIN32  // a file open there cannot be renamed over
  std::FILE* other = open_file("OUTRO.REA", "w+b", reason);
  ASSERT_NE(other, nullptr) << reason;
  std::fclose(other);
  fs::rename("OUTRO.REA", "CASO1.REA");
  EXPECT_EQ(stream_size(opened), 10);
#endif
  std::fclose(opened);
}

}  // namespace
}  // namespace grelha::platform
