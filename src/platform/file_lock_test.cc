// The lock file: one open of it holds the lock at a time, in this process
// or another, and the others are turned away at once; the holder's text
// stays readable to them; the lock goes with the open that held it; a
// lock file removed by its holder is no longer reached by its name.
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "platform/streams.h"
#include "tests/support/scratch_dir.h"

namespace grelha::platform {
namespace {

namespace fs = std::filesystem;

TEST(FileLock, OneHolderAtATimeAndItsTextReadableToTheOthers) {
  ScratchDir dir;
  std::string reason;
  LockFile first;
  ASSERT_TRUE(first.open("GRELHA.LCK", reason)) << reason;
  ASSERT_EQ(first.try_take(reason), LockFile::Take::kTaken) << reason;
  first.write_text("4242\n");
  EXPECT_TRUE(first.reached_by("GRELHA.LCK"));

  LockFile second;
  ASSERT_TRUE(second.open("GRELHA.LCK", reason)) << reason;
  EXPECT_EQ(second.try_take(reason), LockFile::Take::kHeldElsewhere);
  EXPECT_EQ(second.text(), "4242\n");
  first.write_text("77\n");  // replaced, not overwritten in part
  EXPECT_EQ(second.text(), "77\n");

  first.close();  // as when its process ends
  EXPECT_EQ(second.try_take(reason), LockFile::Take::kTaken) << reason;
}

TEST(FileLock, ALockFileRemovedByItsHolderIsNoLongerReached) {
  ScratchDir dir;
  std::string reason;
  LockFile holder;
  ASSERT_TRUE(holder.open("GRELHA.LCK", reason)) << reason;
  ASSERT_EQ(holder.try_take(reason), LockFile::Take::kTaken);
  EXPECT_TRUE(remove_file("GRELHA.LCK"));
  holder.close();
  EXPECT_FALSE(fs::exists("GRELHA.LCK"));

  LockFile next;
  ASSERT_TRUE(next.open("GRELHA.LCK", reason)) << reason;
  EXPECT_EQ(next.try_take(reason), LockFile::Take::kTaken);
#ifndef _WIN32
  // On Windows a removed file keeps its name while an open of it lasts, so
  // no newer file can be made under the name meanwhile.
  LockFile stale;  // an open made before the file was removed
  ASSERT_TRUE(stale.open("GRELHA.LCK", reason)) << reason;
  next.close();
  EXPECT_TRUE(remove_file("GRELHA.LCK"));
  LockFile newer;
  ASSERT_TRUE(newer.open("GRELHA.LCK", reason)) << reason;
  EXPECT_FALSE(stale.reached_by("GRELHA.LCK"));
  EXPECT_TRUE(newer.reached_by("GRELHA.LCK"));
#endif
}

// A lock file that is a link would have the holder's text written into
// the file it leads to: refused, and that file keeps its bytes.
TEST(FileLock, ALinkUnderTheLockFilesNameIsRefused) {
  ScratchDir dir;
  write_file("notes.txt", "the victim's notes");
  fs::create_hard_link("notes.txt", "GRELHA.LCK");
  std::string reason;
  LockFile lock;
  EXPECT_FALSE(lock.open("GRELHA.LCK", reason));
  EXPECT_EQ(reason, kOtherNames);
  fs::remove("GRELHA.LCK");
  std::error_code no_symlink;
  fs::create_symlink("notes.txt", "GRELHA.LCK", no_symlink);
  if (!no_symlink) {
    EXPECT_FALSE(lock.open("GRELHA.LCK", reason));
    EXPECT_EQ(reason, kLinkNotFollowed);
  }
  EXPECT_EQ(read_file("notes.txt"), "the victim's notes");
  if (no_symlink) GTEST_SKIP() << "no symbolic link can be made here: " << no_symlink.message();
}

TEST(FileLock, AFileThatCannotBeMadeSaysWhy) {
  ScratchDir dir;
  std::string reason;
  LockFile lock;
  EXPECT_FALSE(lock.open("NADA/GRELHA.LCK", reason));
  EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
}  // namespace grelha::platform
