// A run replaces all of its outputs or none.  Each test makes an earlier
// run's files, then a second run that fails (the dialogue ending early, a
// signal at a prompt or during the reduction of a large grid, a full disk,
// a file-size limit, a data file named like one of the run's files, a
// directory that cannot be written) and compares the directory byte for
// byte with what it held before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/disk_limits.h"
#include "tests/grid_data.h"
#include "tests/process_harness.h"
#include "tests/support/ordinary_user.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

// The cantilever of tests/cases with another tip load.
std::string cantilever(const std::string& load) {
  std::string text = case_text("cantilever.dat");
  text.replace(text.find("-10.0"), 5, load);
  return text;
}

// An earlier run of VIGA.DAT in w/, then the model changed, so that a
// second run that replaced anything would leave other bytes.
class EarlierRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(w_);
    write_file(w_ / "VIGA.DAT", cantilever("-10.0"));
    const Finished first = run("VIGA.DAT\n\nS\nN\n");
    ASSERT_EQ(first.ended.exit_status, 0) << first.errors;
    ASSERT_TRUE(fs::exists(w_ / "PONTA.PLO"));
    write_file(w_ / "VIGA.DAT", cantilever("-20.0"));
    before_ = directory_state(w_);
  }
  Finished run(const std::string& input, void (*setup)() = nullptr) {
    return run_to_end(w_, root_.path() / "log", input, GRELHA_EXE, {}, setup);
  }

  ScratchDir root_;
  const fs::path w_ = root_.path() / "w";
  std::string before_;
};

TEST_F(EarlierRun, TheDialogueEndingAtEachQuestionChangesNothing) {
  const char* inputs[] = {"", "VIGA.DAT\n", "VIGA.DAT\n\n", "VIGA.DAT\n\nS\n"};
  for (int k = 0; k < 4; ++k) {
    const Finished f = run(inputs[k]);
    EXPECT_EQ(f.ended.exit_status, 2) << k;
    EXPECT_EQ(f.errors, "grelha: console input (unit 5), record " + std::to_string(k + 1) +
                            ": end of file\n");
    EXPECT_EQ(directory_state(w_), before_) << "answers: " << k;
  }
}

TEST_F(EarlierRun, TheScreenAnswerLeavesTheListingFileAlone) {
  const std::string listing = read_file(w_ / "VIGA.L");
  const std::string rea = read_file(w_ / "PONTA.REA");
  const Finished f = run("VIGA.DAT\n1\nS\nN\n");
  EXPECT_EQ(f.ended.exit_status, 0) << f.errors;
  EXPECT_NE(f.console.find("PROJETO: PROJETO DE TESTE - BALANCO"), std::string::npos);
  EXPECT_EQ(read_file(w_ / "VIGA.L"), listing);
  // The run's other outputs are its own.
  EXPECT_NE(read_file(w_ / "PONTA.REA"), rea);
  EXPECT_NE(read_file(w_ / "VIGA.MAN").find("\nlisting screen VIGA.L\n"), std::string::npos);
}

// Prompt k is on the screen once k answers are typed.
const char* const kPrompts[] = {"Nome do arquivo de dados > ", "arquivo  .L     ) > ",
                                "consistencia ? (S/N) > ", "diagramas ? (S/N) > "};
const char* const kAnswers[] = {"VIGA.DAT\n", "\n", "S\n", "N\n"};

TEST_F(EarlierRun, EachSignalAtEachPromptChangesNothing) {
  for (int s : kSignals) {
    for (int k = 0; k < 4; ++k) {
      RunningProgram p(GRELHA_EXE, {}, w_, root_.path() / "log");
      for (int j = 0; j < k; ++j) p.type(kAnswers[j]);
      ASSERT_TRUE(p.wait_for_console(kPrompts[k])) << p.console();
      p.send(s);
      EXPECT_EQ(p.wait().signal, s) << strsignal(s) << " at prompt " << k + 1 << p.errors();
      EXPECT_EQ(directory_state(w_), before_)
          << strsignal(s) << " at prompt " << k + 1 << ": " << directory_names(w_);
    }
  }
}

TEST(LargeGrid, EachSignalDuringTheReductionChangesNothing) {
  ScratchDir root;
  const fs::path w = root.path() / "w";
  fs::create_directory(w);
  write_file(w / "G.DAT", grid_data(10, 10));
  const Finished first = run_to_end(w, root.path() / "log", "G.DAT\n\nN\nN\n");
  ASSERT_EQ(first.ended.exit_status, 0) << first.errors;
  write_file(w / "G.DAT", grid_data(150, 150));
  const std::string before = directory_state(w);
  for (int s : kSignals) {
    RunningProgram p(GRELHA_EXE, {}, w, root.path() / "log");
    p.type("G.DAT\n\nN\nN\n");
    ASSERT_TRUE(p.wait_for_console("- Triangularizacao da matriz de rigidez")) << p.console();
    p.send(s);
    EXPECT_EQ(p.wait().signal, s) << strsignal(s) << p.errors();
    EXPECT_EQ(directory_state(w), before) << strsignal(s) << ": " << directory_names(w);
  }
}

// A small tmpfs filled to several depths, so that the disk runs full in
// different files of the second run.  Needs the right to mount.
TEST(FullDisk, ASecondRunThatFillsTheDiskChangesNothing) {
  ScratchDir root;
  const fs::path w = root.path() / "w";
  SmallDisk disk(w, "3m");
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here; FileSizeLimit covers it";
  write_file(w / "G.DAT", grid_data(10, 10));
  const Finished first = run_to_end(w, root.path() / "log", "G.DAT\n\nS\nN\n");
  ASSERT_EQ(first.ended.exit_status, 0) << first.errors;
  write_file(w / "G.DAT", grid_data(20, 20));
  const std::string before = directory_state(w);
  for (uint64_t left : {8u << 10, 64u << 10, 256u << 10, 700u << 10, 1200u << 10}) {
    const uint64_t free_now = disk.free_bytes();
    ASSERT_GT(free_now, left);
    {
      std::ofstream filler(w / "FILLER", std::ios::binary);
      filler << std::string(free_now - left, 'x');
    }
    const Finished f = run_to_end(w, root.path() / "log", "G.DAT\n\nS\nN\n");
    fs::remove(w / "FILLER");
    EXPECT_EQ(f.ended.exit_status, 2) << left << " bytes left: " << f.errors;
    EXPECT_NE(f.errors.find("No space left on device"), std::string::npos) << f.errors;
    EXPECT_EQ(directory_state(w), before) << left << " bytes left: " << directory_names(w);
  }
}

// The same without a mount: a file-size limit makes a write fail part way
// (SIGXFSZ ignored: the write reports EFBIG) or raises SIGXFSZ.
TEST_F(EarlierRun, AFileSizeLimitChangesNothing) {
  for (rlim_t limit : {300, 2000, 6000}) {
    g_file_size_limit = limit;
    const Finished ignored = run("VIGA.DAT\n\nS\nN\n", limit_file_size_ignoring_sigxfsz);
    EXPECT_EQ(ignored.ended.exit_status, 2) << limit;
    EXPECT_EQ(directory_state(w_), before_) << limit << ": " << directory_names(w_);
    const Finished signalled = run("VIGA.DAT\n\nS\nN\n", limit_file_size);
    EXPECT_EQ(signalled.ended.signal, SIGXFSZ) << limit;
    EXPECT_EQ(directory_state(w_), before_) << limit << ": " << directory_names(w_);
  }
}

// The data file is never written, whatever output or work file it would be.
TEST(DataFileNames, ADataFileNamedLikeAFileOfTheRunIsRefusedUntouched) {
  const struct {
    const char* data;
    const char* link;  // another name of the data file: a symbolic link, or a hard link "=NAME"
    const char* message;
  } cases[] = {
      {"PONTA.REA", "", "PONTA.REA (unit 12): the side file would overwrite the data file"},
      {"CAR.ARQ", "", "CAR.ARQ (unit 8): the work file would overwrite the data file"},
      {"VIGA.DAT", "PONTA.PLO", "PONTA.PLO (unit 11): the side file would overwrite the data file"},
      {"VIGA.DAT", "=CG1.ARQ", "CG1.ARQ (unit 7): the work file would overwrite the data file"},
      {"VIGA.MAN", "", "VIGA.MAN: the manifest would overwrite the data file"},
      {"GRELHA.LCK", "", "GRELHA.LCK: the lock file would overwrite the data file"},
  };
  for (const auto& c : cases) {
    ScratchDir root;
    const fs::path w = root.path() / "w";
    fs::create_directory(w);
    write_file(w / c.data, case_text("cantilever.dat"));
    const std::string link = c.link;
    if (!link.empty() && link[0] == '=') {
      fs::create_hard_link(w / c.data, w / link.substr(1));
    } else if (!link.empty()) {
      fs::create_symlink(c.data, w / link);
    }
    const std::string before = directory_state(w);
    const Finished f = run_to_end(w, root.path() / "log", std::string(c.data) + "\n\nS\nN\n");
    EXPECT_EQ(f.ended.exit_status, 2) << c.data;
    EXPECT_EQ(f.errors, std::string("grelha: ") + c.message + "\n");
    EXPECT_EQ(directory_state(w), before) << c.data << ": " << directory_names(w);
  }
}

void close_standard_output() { ::close(1); }

TEST(ClosedStandardOutput, TheRunWritesTheSameFilesAndNothingElse) {
  ScratchDir root;
  for (const char* d : {"a", "b"}) {
    fs::create_directory(root.path() / d);
    write_file(root.path() / d / "VIGA.DAT", case_text("cantilever.dat"));
  }
  const Finished normal = run_to_end(root.path() / "a", root.path() / "log", "VIGA.DAT\n\nS\nN\n");
  const Finished closed = run_to_end(root.path() / "b", root.path() / "log", "VIGA.DAT\n\nS\nN\n",
                                     GRELHA_EXE, {}, close_standard_output);
  EXPECT_EQ(normal.ended.exit_status, 0) << normal.errors;
  EXPECT_EQ(closed.ended.exit_status, 0) << closed.errors;
  EXPECT_EQ(closed.errors, "");
  EXPECT_EQ(directory_names(root.path() / "b"), directory_names(root.path() / "a"));
  for (const char* f : {"VIGA.L", "PONTA.REA", "PONTA.PLO"}) {
    EXPECT_EQ(read_file(root.path() / "b" / f), read_file(root.path() / "a" / f)) << f;
  }
}

// As an ordinary user (root writes anything), who runs a copy of the
// program in the scratch directory: the build tree may lie where that
// user cannot go.
TEST(UnwritableDirectory, IsNamedWithTheReasonBeforeTheOtherQuestions) {
  ScratchDir root;
  if (const std::string why = why_others_cannot_reach(root.path()); !why.empty()) {
    GTEST_SKIP() << "run as root, the test acts as the user nobody, who cannot reach its "
                    "scratch directory: "
                 << why << " (set TMPDIR to a directory others can enter)";
  }
  ::chmod(root.path().c_str(), 0755);
  const fs::path program = copy_for_others(GRELHA_EXE, root.path());
  const fs::path w = root.path() / "w";
  fs::create_directory(w);
  write_file(w / "VIGA.DAT", case_text("cantilever.dat"));
  ::chmod(w.c_str(), 0555);
  const std::string before = directory_state(w);
  const Finished f = run_to_end(w, root.path() / "log", "VIGA.DAT\n\nS\nN\n", program.c_str(), {},
                                become_an_ordinary_user);
  EXPECT_EQ(f.ended.exit_status, 2);
  EXPECT_EQ(f.errors,
            "grelha: " + w.string() + ": cannot write in the directory: Permission denied\n");
  EXPECT_EQ(f.console.find("Unidade de saida"), std::string::npos);
  EXPECT_EQ(directory_state(w), before);
  ::chmod(w.c_str(), 0755);
}

}  // namespace
}  // namespace grelha::testing
