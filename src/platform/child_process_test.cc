// Running another program: its arguments arrive as they were given, blanks,
// quotes and backslashes included; it reads and writes the files named and
// works in the directory named; its exit status comes back; a program that
// is not there is a failure with the system's reason.
#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_dir.h"

namespace grelha::platform {
namespace {

namespace fs = std::filesystem;

TEST(ChildProcess, ArgumentsFilesDirectoryAndStatus) {
  ScratchDir dir;
  fs::create_directory("run");
  write_file("run/in.txt", "VIGA.DAT\n\nS\n");
  HeldInterrupts interrupts;
  ChildRun run{GRELHA_CHILD_ECHO,
               {"3", "two words", "a \"quoted\" word", "C:\\dir\\", "back\\\\\"slash", ""},
               dir.path() / "run",
               "in.txt",
               "out.txt",
               "err.txt"};
  std::string failure;
  const std::optional<int> status = run_child(run, interrupts, failure);
  ASSERT_TRUE(status) << failure;
  EXPECT_EQ(*status, 3);
  EXPECT_EQ(read_file("run/out.txt"),
            "[3]\n[two words]\n[a \"quoted\" "
            "word]\n[C:\\dir\\]\n[back\\\\\"slash]\n[]\n"
            "VIGA.DAT\n\nS\n");
  EXPECT_EQ(read_file("run/err.txt").substr(0, 5), "error");
  EXPECT_FALSE(interrupts.pending());
}

TEST(ChildProcess, AProgramThatIsNotThereIsAFailure) {
  ScratchDir dir;
  write_file("in.txt", "");
  HeldInterrupts interrupts;
  const ChildRun run{dir.path() / "nothing-here", {}, dir.path(), "in.txt", "out.txt", "err.txt"};
  std::string failure;
  EXPECT_FALSE(run_child(run, interrupts, failure));
  EXPECT_EQ(failure, "No such file or directory");
}

}  // namespace
}  // namespace grelha::platform
