// grelha-envelope ended by signals and sharing its output folder: the
// private directory of its analysis goes on every way out (an interrupt, a
// closed pipe, the file size limit), its outputs are written all or none,
// and two runs into one folder never leave a mixed set.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/run_harness.h"
#include "tests/support/directory_listing.h"

#ifdef GRELHA_ENVELOPE_EXE

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

class EnvelopeSignals : public ::testing::Test {
 protected:
  static std::string write_and_return(const std::string& name) {
    write_file(name, "");
    return name;
  }
  void SetUp() override {
    copy_case("G30X30.DAT", "G.DAT");
    fs::create_directories("tmp");
  }
  // The tool in the background, with the shell line `then` run after it
  // has started; its exit status as the shell sees it.
  int run_with(const std::string& arguments, const std::string& then,
               const std::string& before = "") {
    const std::string tool = "TMPDIR=\"$PWD/tmp\" '" + std::string(GRELHA_ENVELOPE_EXE) + "' ";
    const RunResult r =
        run_captured("sh -c '" + before + tool_escape(tool) + arguments + " 2>err.txt & p=$!; " +
                     then + "; wait $p; echo $? >status.txt'");
    (void)r;
    return std::stoi(read_file("status.txt"));
  }
  static std::string tool_escape(const std::string& s) {
    std::string e;
    for (char c : s) e += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return e;
  }
  ScratchDir dir;
};

// A vehicle over the 30 x 30 grid by steps of 2 mm, and across a lane 3 m
// wide by 2 cm (51 lines): long enough a search for a signal to come in
// the middle of it.
constexpr const char* kLongLane =
    "VEHICLE V\nWHEEL 0 -1 75\nWHEEL 0 1 75\nWHEEL 1.5 -1 75\nWHEEL 1.5 1 75\n"
    "LANE L START 7.1 -1.6 DIRECTION 0 1 FROM 0 TO 17.7 STEP 0.002 WIDTH 3 STEP 0.02\n"
    "MOVING M VEHICLE V LANE L\nENVELOPE E M PESO\n";

TEST_F(EnvelopeSignals, AnInterruptRemovesThePrivateDirectoryAndWritesNothing) {
  write_file("L.ENV", kLongLane);
  const int status = run_with("G.DAT L.ENV --out out", "sleep 0.4; kill -TERM $p");
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(read_file("err.txt"), "grelha-envelope: interrupted; nothing written\n");
  EXPECT_FALSE(fs::exists("out"));
  EXPECT_TRUE(fs::is_empty("tmp")) << directory_names("tmp");
}

TEST_F(EnvelopeSignals, AFileSizeLimitEndsTheRunWithoutAPrivateDirectoryLeft) {
  write_file("L.ENV", kLongLane);
  // The analysis of the data file's cases writes a listing of megabytes;
  // a limit of 256 KiB stops it there.
  const int status = run_with("G.DAT L.ENV --out out", "true", "ulimit -f 256; ");
  EXPECT_EQ(status, 128 + SIGXFSZ) << read_file("err.txt");
  EXPECT_NE(read_file("err.txt").find("File too large"), std::string::npos) << read_file("err.txt");
  EXPECT_FALSE(fs::exists("out"));
  EXPECT_TRUE(fs::is_empty("tmp")) << directory_names("tmp");
}

TEST_F(EnvelopeSignals, AClosedPipeForItsMessagesLeavesNoPrivateDirectory) {
  // A bad line in INPUT: the tool's one line goes to a pipe already closed.
  write_file("B.ENV", "VEHICLE V\nWHEEL 0 0 x\n");
  const std::string tool = "TMPDIR=\"$PWD/tmp\" '" + std::string(GRELHA_ENVELOPE_EXE) + "' ";
  run_captured("sh -c '" + tool_escape(tool) +
               "G.DAT B.ENV --out out 2>&1 | (exec 0<&-; sleep 0.2); true'");
  EXPECT_FALSE(fs::exists("out"));
  EXPECT_TRUE(fs::is_empty("tmp")) << directory_names("tmp");
  // And one that runs to its end with its notes to a closed pipe: every
  // output written, the private directory gone.
  write_file(
      "N.ENV",
      "VEHICLE V\nWHEEL 0 0 10\nWHEEL 0 20 10\nLANE L START 1 0 DIRECTION 0 1 FROM 0 TO 10 STEP 1\n"
      "MOVING M VEHICLE V LANE L\nENVELOPE E M PESO\n");
  run_captured("sh -c '" + tool_escape(tool) + "G.DAT N.ENV --out out 2>&1 | true'");
  EXPECT_TRUE(fs::exists("out/N-envelope.L"));
  EXPECT_TRUE(fs::is_empty("tmp")) << directory_names("tmp");
}

TEST_F(EnvelopeSignals, TwoRunsIntoOneFolderNeverLeaveAMixedSet) {
  // One input name, two contents: 3 and 5 positions.
  fs::create_directories("a");
  fs::create_directories("b");
  const std::string common =
      "VEHICLE V\nWHEEL 0 0 10\nMOVING M VEHICLE V LANE L\nENVELOPE E M PESO\n";
  write_file("a/T.ENV", common + "LANE L START 1 0 DIRECTION 0 1 FROM 0 TO 10 STEP 5\n");
  write_file("b/T.ENV", common + "LANE L START 1 0 DIRECTION 0 1 FROM 0 TO 10 STEP 2.5\n");
  const std::string tool = "TMPDIR=\"$PWD/tmp\" '" + std::string(GRELHA_ENVELOPE_EXE) + "' ";
  // Each run alone: the sets the shared folder may hold.
  run_captured("sh -c '" + tool_escape(tool) + "G.DAT a/T.ENV --out ra; " + tool_escape(tool) +
               "G.DAT b/T.ENV --out rb'");
  ASSERT_TRUE(fs::exists("ra/T-envelope.L") && fs::exists("rb/T-envelope.L"));
  for (int trial = 0; trial < 4; ++trial) {
    run_captured("sh -c '" + tool_escape(tool) + "G.DAT a/T.ENV --out out 2>ea.txt & " +
                 tool_escape(tool) + "G.DAT b/T.ENV --out out 2>eb.txt; wait'");
    // Every file of the folder is that of one run, the same one.
    const bool from_a = read_file("out/T-envelope.L") == read_file("ra/T-envelope.L");
    EXPECT_TRUE(from_a || read_file("out/T-envelope.L") == read_file("rb/T-envelope.L"));
    EXPECT_EQ(directory_names("out"), directory_names(from_a ? "ra" : "rb"));
    for (const auto& f : fs::directory_iterator(from_a ? "ra" : "rb")) {
      EXPECT_EQ(read_file(fs::path("out") / f.path().filename()), read_file(f.path()))
          << f.path() << " trial " << trial;
    }
    EXPECT_TRUE(fs::is_empty("tmp")) << directory_names("tmp");
    // A run that found the folder held by the other says so and writes
    // nothing; otherwise both wrote, one after the other.
    for (const char* e : {"ea.txt", "eb.txt"}) {
      const std::string text = read_file(e);
      EXPECT_TRUE(text.empty() || text.find("another") != std::string::npos) << text;
    }
  }
}

// INPUT that is no regular file is refused by its kind before it is opened
// (nothing waits on a FIFO), and one too large before it is read whole.
TEST_F(EnvelopeSignals, AnInputThatIsNoTextFileIsRefusedByItsKindAndSize) {
  ASSERT_EQ(run_captured("mkfifo pipe.env").status, 0);
  fs::resize_file(write_and_return("big.env"), std::uintmax_t{3} << 30);  // sparse
  const struct {
    const char* input;
    const char* line;
  } cases[] = {
      {"pipe.env", "grelha-envelope: pipe.env: is a FIFO, not a regular file\n"},
      {"/dev/zero", "grelha-envelope: /dev/zero: is a device, not a regular file\n"},
      {"big.env",
       "grelha-envelope: big.env: larger than 64 MiB: no input file of grelha-envelope\n"},
      {".", "grelha-envelope: .: is a directory\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = run_envelope(std::string("G.DAT ") + c.input + " --out out");
    EXPECT_EQ(r.status, 2) << c.input;
    EXPECT_EQ(r.errors, c.line);
    EXPECT_FALSE(fs::exists("out"));
    EXPECT_TRUE(fs::is_empty("tmp")) << directory_names("tmp");
  }
  fs::remove("big.env");
}

}  // namespace
}  // namespace grelha::testing

#endif
