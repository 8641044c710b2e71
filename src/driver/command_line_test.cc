// The command line: the forms, every option, and the mistakes.
#include "driver/command_line.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

// Checks parse_command_line from outside, by the CommandLine it returns or the text of the
// UsageError it throws. The forms and the mistakes are tables of rows run through one loop, so a
// new case is usually one more row. The help text is checked apart, from the same command table
// the parser reads. Nothing here opens a data file; the paths are only compared as text.
CommandLine parsed(const std::vector<std::string>& args) { return parse_command_line(args); }

TEST(CommandLine, NoArgumentsAsksTheQuestions) {
  const CommandLine cl = parsed({});
  EXPECT_EQ(cl.action, CommandLine::Action::kDialogue);
  EXPECT_EQ(cl.data_path, "");
}

TEST(CommandLine, OptionsInAnyOrderAroundTheDataFile) {
  // The rows put options before, after and on both sides of the file, and give the thread count
  // both as a separate argument and after '='. 1024 is the largest count accepted; the mistakes
  // below refuse 1025.
  const struct {
    std::vector<std::string> args;
    bool screen, reports, no_diagrams, csv;
    int32_t threads;
  } rows[] = {
      {{"VIGA.DAT"}, false, false, false, false, 0},
      {{"--screen", "VIGA.DAT"}, true, false, false, false, 0},
      {{"VIGA.DAT", "--reports"}, false, true, false, false, 0},
      {{"--no-diagrams", "VIGA.DAT", "--csv"}, false, false, true, true, 0},
      {{"--threads", "4", "VIGA.DAT"}, false, false, false, false, 4},
      {{"VIGA.DAT", "--threads=1024", "--screen", "--reports", "--no-diagrams", "--csv"},
       true,
       true,
       true,
       true,
       1024},
  };
  for (const auto& r : rows) {
    const CommandLine cl = parsed(r.args);
    const std::string what = r.args.back();
    EXPECT_EQ(cl.action, CommandLine::Action::kRun) << what;
    EXPECT_EQ(cl.data_path, "VIGA.DAT") << what;
    EXPECT_EQ(cl.screen, r.screen) << what;
    EXPECT_EQ(cl.reports, r.reports) << what;
    EXPECT_EQ(cl.no_diagrams, r.no_diagrams) << what;
    EXPECT_EQ(cl.csv, r.csv) << what;
    EXPECT_EQ(cl.threads, r.threads) << what;
  }
}

TEST(CommandLine, AnyPathIsADataFileAndDoubleDashEndsTheOptions) {
  EXPECT_EQ(parsed({"obras/ponte 2024/tabuleiro-principal.dat"}).data_path,
            "obras/ponte 2024/tabuleiro-principal.dat");
  EXPECT_EQ(parsed({"--", "-VIGA.DAT"}).data_path, "-VIGA.DAT");
  EXPECT_EQ(parsed({"--csv", "--", "--screen"}).data_path, "--screen");
  // Checked as well as the path: the word after "--" must become the file name and must not also
  // set the flag.
  EXPECT_FALSE(parsed({"--csv", "--", "--screen"}).screen);
  // A lone '-' is a name, not an option.
  EXPECT_EQ(parsed({"-"}).data_path, "-");
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(parsed({"-h"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(parsed({"VIGA.DAT", "--help"}).action, CommandLine::Action::kHelp);
  // The unknown option goes unreported because the version was asked for.
  EXPECT_EQ(parsed({"--version", "--bogus"}).action, CommandLine::Action::kVersion);
}

TEST(CommandLine, MistakesAreOneLine) {
  // Messages are compared whole, so a change of wording in the parser needs the same change here.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } rows[] = {
      {{"--bogus", "VIGA.DAT"}, "unknown option '--bogus'"},
      {{"VIGA.DAT", "-s"}, "unknown option '-s'"},
      {{"--csv=yes", "VIGA.DAT"}, "--csv takes no value"},
      {{"A.DAT", "B.DAT"}, "more than one data file: 'A.DAT' and 'B.DAT'"},
      {{"--csv"}, "the options need a data file"},
      {{""}, "an empty data file name"},
      {{"VIGA.DAT", "--threads"}, "--threads needs a number of threads"},
      {{"--threads", "0", "VIGA.DAT"}, "--threads needs a whole number from 1 to 1024: '0'"},
      {{"--threads", "1025", "VIGA.DAT"}, "--threads needs a whole number from 1 to 1024: '1025'"},
      {{"--threads=99999999999", "VIGA.DAT"},
       "--threads needs a whole number from 1 to 1024: '99999999999'"},
      {{"--threads", "-2", "VIGA.DAT"}, "--threads needs a whole number from 1 to 1024: '-2'"},
      {{"--threads=", "VIGA.DAT"}, "--threads needs a number of threads"},
      {{"--threads", "VIGA.DAT"}, "--threads needs a whole number from 1 to 1024: 'VIGA.DAT'"},
  };
  for (const auto& r : rows) {
    try {
      parsed(r.args);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining rows still run.
      ADD_FAILURE() << r.message << ": no mistake found";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndEveryExitStatus) {
  // The exit statuses are looked for with two spaces on either side, so that a digit elsewhere in
  // the text does not count as one.
  const std::string text = usage_text(kGrelhaCommand);
  for (const char* option : {"--screen", "--reports", "--no-diagrams", "--csv", "--threads N",
                             "-h, --help", "--version", "  0  ", "  1  ", "  2  "}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
  // Lines that fit a terminal.
  size_t start = 0;
  while (start < text.size()) {
    // Each pass takes one line up to its newline, so the text has to end with one. The newline is
    // not counted: a line of exactly 80 characters passes.
    const size_t end = text.find('\n', start);
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace
}  // namespace grelha
