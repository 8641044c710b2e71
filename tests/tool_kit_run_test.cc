// The kit of the executables run as a user runs them: one output of
// a companion tool blocked by a directory of its name ends the run with
// status 2 and one line, every earlier output as it was and no temporary
// left; a folder another run holds is not written; and the same option
// spellings (--opt VALUE and --opt=VALUE, -h and --help, --version, an
// unknown option) give the same results and messages in all of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "run/directory_lock.h"
#include "tests/run_harness.h"
#include "tests/support/directory_listing.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// PONTE.DAT analysed, with the vehicle input of the examples beside it.
class ToolKitRun : public ::testing::Test {
 protected:
  void SetUp() override {
    copy_example("PONTE.DAT");
    copy_example("PONTE.ENV");
    copy_example("OBLIQUA.DECK");
    ASSERT_EQ(run_grelha_args({"PONTE.DAT"}).status, 0);
  }
  ScratchDir dir;
};

struct BlockedOutput {
  const char* what;
  const char* program;
  RunResult (*run)(const std::string& arguments);
  const char* arguments;
  const char* blocked;  // the output made a directory
};

RunResult svg(const std::string& arguments) { return run_svg(arguments); }
RunResult envelope(const std::string& arguments) { return run_envelope(arguments); }
RunResult deck(const std::string& arguments) {
  return run_captured(shell_quoted(GRELHA_DECK_EXE) + " " + arguments);
}

const BlockedOutput kBlocked[] = {
    {"a picture", "grelha-svg", svg, "PONTE.DAT --out out", "PONTE-TEMP-M.svg"},
    {"the report page", "grelha-svg", svg, "PONTE.DAT --html --out=out", "PONTE.html"},
    {"an envelope CSV table", "grelha-envelope", envelope, "PONTE.DAT PONTE.ENV --html --out out",
     "PONTE-ELU-reactions.csv"},
    {"an envelope picture", "grelha-envelope", envelope, "--out=out PONTE.DAT PONTE.ENV",
     "PONTE-ELUB-V.svg"},
    {"a generated data file", "grelha-deck", deck, "--out out/OBLIQUA.DAT OBLIQUA.DECK",
     "OBLIQUA.DAT"},
};

TEST_F(ToolKitRun, AnOutputThatCannotBeWrittenLeavesEveryEarlierOneAsItWas) {
  // The folder keeps what the rows before wrote: the report page's row has
  // the pictures beside it.
  for (const BlockedOutput& b : kBlocked) {
    SCOPED_TRACE(b.what);
    for (const BlockedOutput& earlier : kBlocked) fs::remove(fs::path("out") / earlier.blocked);
    const RunResult first = b.run(b.arguments);
    ASSERT_EQ(first.status, 0) << first.errors;
    // The earlier outputs marked, so that a replacement would show.
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator("out")) {
      const std::string name = e.path().filename().string();
      names.push_back(name);
      write_file(e.path(), "earlier " + name + "\n");
    }
    ASSERT_GE(names.size(), 2u);  // the blocked one and at least one more
    fs::remove(fs::path("out") / b.blocked);
    fs::create_directory(fs::path("out") / b.blocked);
    const std::string before = directory_state("out");

    const RunResult r = b.run(b.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, std::string(b.program) + ": out/" + b.blocked +
                            ": cannot create the file: Is a directory\n");
    EXPECT_EQ(r.console, "");
    // Byte for byte, names included: no temporary and no lock file left.
    EXPECT_EQ(directory_state("out"), before);
    if (b.run == envelope) {
      EXPECT_TRUE(fs::is_empty("tmp"));
    }
  }
}

// A folder that a run holds (its lock file, as grelha's runs take it) is
// not written: one line, nothing of the other run touched.
TEST_F(ToolKitRun, AFolderAnotherRunHoldsIsNotWritten) {
  fs::create_directory("out");
  const std::string before = directory_state("out");
  {
    const DirectoryLock held("out");
    const std::string locked = directory_state("out");
    for (const BlockedOutput& b : {kBlocked[0], kBlocked[2], kBlocked[4]}) {
      SCOPED_TRACE(b.what);
      const RunResult r = b.run(b.arguments);
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.errors.find("another grelha run (process "), std::string::npos) << r.errors;
      EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
      EXPECT_EQ(directory_state("out"), locked);
    }
  }
  EXPECT_EQ(directory_state("out"), before);
}

// The command lines of the executables, one table: each tool with
// the operands of a run, and the option it takes a value with.
struct Tool {
  const char* program;
  RunResult (*run)(const std::string& arguments);
  const char* synopsis;  // of the usage hint
  const char* operands;
  const char* value_option;  // an option with a value that changes no output
  const char* value;
};

RunResult grelha_tool(const std::string& arguments) {
  return run_captured(shell_quoted(GRELHA_EXE) + " " + arguments + " < /dev/null");
}

const Tool kTools[] = {
    {"grelha", grelha_tool, "[options] DATAFILE, or grelha alone", "PONTE.DAT", "--threads", "2"},
    {"grelha-svg", svg, "[options] DATAFILE", "PONTE.DAT", "--units", "kN,m"},
    {"grelha-envelope", envelope, "[options] DATAFILE INPUT", "PONTE.DAT PONTE.ENV", "--units",
     "kN,m"},
    {"grelha-deck", deck, "[options] DECK", "OBLIQUA.DECK", "--out", "X.DAT"},
};

TEST_F(ToolKitRun, TheSameSpellingsWorkAlikeInEveryTool) {
  for (const Tool& t : kTools) {
    SCOPED_TRACE(t.program);
    const std::string hint = std::string("Usage: ") + t.program + " " + t.synopsis + "; " +
                             t.program + " --help lists the options.\n";
    const std::string synopsis(t.synopsis);
    const std::string usage =
        std::string("Usage: ") + t.program + " " + synopsis.substr(0, synopsis.find(','));
    const struct {
      std::string arguments;
      int status;
      std::string console_start;  // of standard output
      std::string errors;
    } rows[] = {
        {"--help", 0, usage, ""},
        {"-h", 0, usage, ""},
        {"--version", 0, std::string(t.program) + " 1.0.0\n", ""},
        {std::string(t.operands) + " --version", 0, std::string(t.program) + " 1.0.0\n", ""},
        {std::string("--bogus ") + t.operands, 2, "",
         std::string(t.program) + ": unknown option '--bogus'\n" + hint},
        {std::string(t.operands) + " -x", 2, "",
         std::string(t.program) + ": unknown option '-x'\n" + hint},
        {std::string(t.operands) + " " + t.value_option, 2, "", ""},
        {std::string(t.operands) + " " + t.value_option + "=", 2, "", ""},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.arguments);
      const RunResult r = t.run(row.arguments);
      EXPECT_EQ(r.status, row.status) << r.errors;
      EXPECT_EQ(r.console.rfind(row.console_start, 0), 0u) << r.console;
      if (row.status == 0) {
        EXPECT_EQ(r.errors, "");
      }
      if (!row.errors.empty()) {
        EXPECT_EQ(r.errors, row.errors);
      }
      if (row.status == 2 && row.errors.empty()) {
        // A value missing or empty: the line names the option, then the hint.
        EXPECT_EQ(r.errors.rfind(std::string(t.program) + ": " + t.value_option + " needs ", 0), 0u)
            << r.errors;
        EXPECT_EQ(r.errors.substr(r.errors.find('\n') + 1), hint);
      }
    }
  }
}

// --opt VALUE and --opt=VALUE, before or after the operands and after a
// --, give the same outputs byte for byte.
TEST_F(ToolKitRun, AValueAfterABlankOrAnEqualsSignIsTheSame) {
  // grelha writes beside its data file: each spelling in a folder of its own.
  const std::string grelha_forms[] = {"--threads 2 --csv", "--csv --threads=2",
                                      "--threads=2 --csv --"};
  std::string first_state;
  for (const std::string& form : grelha_forms) {
    SCOPED_TRACE(form);
    fs::remove_all("run");
    fs::create_directory("run");
    fs::copy_file("PONTE.DAT", "run/PONTE.DAT");
    const RunResult r = grelha_tool(form + " run/PONTE.DAT");
    ASSERT_EQ(r.status, 0) << r.errors;
    fs::remove("run/PONTE.MAN");  // its date changes from run to run
    const std::string state = directory_state("run");
    if (first_state.empty()) first_state = state;
    EXPECT_EQ(state, first_state);
  }
  for (const Tool& t : {kTools[1], kTools[2]}) {
    SCOPED_TRACE(t.program);
    const std::string operands = t.operands;
    const std::string forms[] = {
        "--units kN,m --html --out a " + operands,
        operands + " --html --units=kN,m --out=b",
        "--out=c --units=kN,m --html -- " + operands,
    };
    for (const std::string& form : forms) {
      const RunResult r = t.run(form);
      ASSERT_EQ(r.status, 0) << form << ": " << r.errors;
    }
    // The date a report page names (grelha-envelope's: when it ran) aside.
    const auto state = [](const char* folder) {
      static const std::regex kDate("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z");
      return std::regex_replace(directory_state(folder), kDate, "DATE");
    };
    EXPECT_FALSE(state("a").empty());
    EXPECT_EQ(state("a"), state("b"));
    EXPECT_EQ(state("a"), state("c"));
    fs::remove_all("a");
    fs::remove_all("b");
    fs::remove_all("c");
  }
  // grelha-deck's --out names the data file itself.
  for (const std::string& form :
       {std::string("--out a/O.DAT OBLIQUA.DECK"), std::string("OBLIQUA.DECK --out=b/O.DAT"),
        std::string("--out=c/O.DAT -- OBLIQUA.DECK")}) {
    const RunResult r = deck(form);
    ASSERT_EQ(r.status, 0) << form << ": " << r.errors;
  }
  EXPECT_FALSE(directory_state("a").empty());
  EXPECT_EQ(directory_state("a"), directory_state("b"));
  EXPECT_EQ(directory_state("a"), directory_state("c"));
}

}  // namespace
}  // namespace grelha::testing
