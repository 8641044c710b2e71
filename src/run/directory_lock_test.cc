// One run per directory: a second lock on a held directory fails at once
// with one line naming the holder, the lock of a killed run is free again,
// and a directory that cannot be written is named with the reason.
// POSIX only: processes, signals, modes and links; the Windows build
// checks its lock and its replacements in platform/ and in the whole runs
// that tests/windows/compare.sh compares.
#ifndef _WIN32
#include "run/directory_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "run/fatal_error.h"
#include "tests/support/directory_listing.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;
using namespace grelha::testing;

const std::string kBusy = " is using this directory; run one analysis per directory at a time";

TEST(DirectoryLock, ASecondLockFailsAtOnceAndTheFileGoesWithTheLock) {
  ScratchDir dir;
  fs::create_directory("sub");
  const std::string here = dir.path().string();
  {
    DirectoryLock lock("sub");
    EXPECT_EQ(lock.path(), "sub/GRELHA.LCK");
    const std::string pid = std::to_string(::getpid());
    EXPECT_EQ(read_file("sub/GRELHA.LCK"), pid + "\n");
    EXPECT_EQ(fatal_text([] { DirectoryLock again("sub"); }),
              here + "/sub: another grelha run (process " + pid + ")" + kBusy);
    EXPECT_EQ(fatal_text([] { DirectoryLock again("./sub/"); }),
              here + "/sub: another grelha run (process " + pid + ")" + kBusy);
    EXPECT_EQ(read_file("sub/GRELHA.LCK"), pid + "\n");  // the holder's file untouched
    DirectoryLock other("");                             // another directory is free
    EXPECT_TRUE(fs::exists("GRELHA.LCK"));
  }
  EXPECT_FALSE(fs::exists("sub/GRELHA.LCK"));
  EXPECT_FALSE(fs::exists("GRELHA.LCK"));
  DirectoryLock later("sub");
}

TEST(DirectoryLock, TheLockOfAKilledRunIsFree) {
  ScratchDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DirectoryLock lock("");
    const char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) std::_Exit(3);
    ::pause();
    std::_Exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_NE(fatal_text([] {
              DirectoryLock mine("");
            }).find("another grelha run (process " + std::to_string(child) + ")"),
            std::string::npos);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(fs::exists("GRELHA.LCK"));  // left by the killed run
  DirectoryLock mine("");
  EXPECT_EQ(read_file("GRELHA.LCK"), std::to_string(::getpid()) + "\n");
}

TEST(DirectoryLock, ADirectoryThatCannotBeWrittenIsNamedWithTheReason) {
  ScratchDir dir;
  const std::string here = dir.path().string();
  std::ofstream("FILE") << "x";
  std::ofstream("GRELHA.LCK") << "the user's data";
  EXPECT_EQ(fatal_text([] { DirectoryLock lock("missing"); }),
            here + "/missing: cannot write in the directory: No such file or directory");
  EXPECT_EQ(fatal_text([] { DirectoryLock lock("FILE"); }),
            here + "/FILE: cannot write in the directory: not a directory");
  EXPECT_EQ(fatal_text([] { DirectoryLock lock("", identity_of("GRELHA.LCK")); }),
            "GRELHA.LCK: the lock file would overwrite the data file");
  EXPECT_EQ(read_file("GRELHA.LCK"), "the user's data");

  // Without the right to write (as an ordinary user: root writes anything).
  if (const std::string why = why_others_cannot_reach(dir.path()); !why.empty()) {
    GTEST_SKIP() << "run as root, the rest acts as the user nobody, who cannot reach the "
                    "scratch directory: "
                 << why << " (set TMPDIR to a directory others can enter)";
  }
  fs::create_directory("ro");
  ::chmod(".", 0755);
  ::chmod("ro", 0555);
  EXPECT_EXIT(
      {
        become_an_ordinary_user();
        const std::string text = fatal_text([] { DirectoryLock lock("ro"); });
        std::_Exit(text == here + "/ro: cannot write in the directory: Permission denied" ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(fs::is_empty("ro"));
}

}  // namespace
}  // namespace grelha

#endif  // _WIN32
