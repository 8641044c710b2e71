// The start-up dialogue through a pipe, as a user meets it: the prompts,
// where the listing goes, the listing file name, the answers S, s and N,
// the time line at the end, no work file left behind, and the fatal
// diagnostics of a bad start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "tests/run_harness.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

TEST(Dialogue, ListingFileRunEndsWithTheTimeLineAndLeavesNoWorkFile) {
  ScratchDir dir;
  copy_case("cantilever.dat", "VIGA.DAT");
  RunResult r = run_grelha(answers("VIGA.DAT", "", "S", "N"));
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  // Prompts are shown without their line end: the next write starts with
  // the blank lines of its own layout.
  EXPECT_NE(r.console.find("     Nome do arquivo de dados > \r\n\r\n\r\n     Unidade de saida"),
            std::string::npos);
  EXPECT_NE(r.console.find("(S/N) > \r\n\r\n     Deseja anular"), std::string::npos);
  EXPECT_NE(r.console.find("     - Geracao dos dados da geometria \r\n"), std::string::npos);
  // The time line is the last thing written: hours and minutes in blank-
  // filled two-column fields, the seconds with two decimals.
  EXPECT_TRUE(std::regex_search(
      r.console,
      std::regex("\r\n\r\n     TEMPO TOTAL DE PROCESSAMENTO =  0: 0: [ 0-9]\\.[0-9]{2}\r\n$")))
      << r.console.substr(r.console.size() > 80 ? r.console.size() - 80 : 0);
  EXPECT_FALSE(work_files_left());
  ASSERT_TRUE(fs::exists("VIGA.L"));
  const std::string listing = read_file("VIGA.L");
  EXPECT_NE(listing.find("     PROJETO: PROJETO DE TESTE - BALANCO"), std::string::npos);
  EXPECT_EQ(r.console.find("PROJETO:"), std::string::npos);
}

TEST(Dialogue, AnswerOneSendsTheListingToTheScreenAndStillCreatesTheFile) {
  ScratchDir dir;
  copy_case("cantilever.dat", "VIGA");
  RunResult r = run_grelha(answers("VIGA", "1", "S", "N"));
  EXPECT_EQ(r.status, 0) << r.errors;
  ASSERT_TRUE(fs::exists("VIGA.L"));
  EXPECT_EQ(fs::file_size("VIGA.L"), 0u);
  EXPECT_NE(r.console.find("     PROJETO: PROJETO DE TESTE - BALANCO"), std::string::npos);
  // With the reports on the screen the progress line is not written.
  EXPECT_EQ(r.console.find("- Geracao dos dados da geometria"), std::string::npos);
}

TEST(Dialogue, SInEitherCaseAsksForTheConsistencyReports) {
  const struct {
    const char* answer;
    bool reports;
  } cases[] = {{"S", true}, {"s", true},   {"N", false},  {"n", false},
               {"", false}, {"Sim", true}, {"sim", true}, {"x", false}};
  for (const auto& c : cases) {
    ScratchDir dir;
    copy_case("cantilever.dat", "VIGA.DAT");
    RunResult r = run_grelha(answers("VIGA.DAT", "", c.answer, "N"));
    EXPECT_EQ(r.status, 0) << c.answer << r.errors;
    const std::string listing = read_file("VIGA.L");
    EXPECT_EQ(listing.find("PROGRAMA MURTE5") != std::string::npos, c.reports) << c.answer;
    EXPECT_EQ(listing.find("GERACAO DE COORDENADAS NODAIS") != std::string::npos, c.reports)
        << c.answer;
  }
}

TEST(Dialogue, ListingNameKeepsTheTailBeyondTheExtension) {
  ScratchDir dir;
  copy_case("cantilever.dat", "AB.DATAX1");
  RunResult r = run_grelha(answers("AB.DATAX1"));
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(fs::exists("AB.L  AX1"));
}

TEST(Dialogue, BadStartsEndWithOneLineOnStandardErrorAndStatusTwo) {
  const struct {
    const char* what;
    std::string input;
    const char* expected;  // a piece of the diagnostic
    const char* data_name = "VIGA.DAT";
  } cases[] = {
      {"missing file", answers("NADA.DAT"), "NADA.DAT (unit 6)"},
      {"empty name", answers(""), "no data file name"},
      {"name too long", answers("NOMEMUITOLONGO.DAT"), "longer than 12 characters"},
      {"unit not a number", answers("VIGA.DAT", "X"), "console input"},
      {"no answers", std::string("VIGA.DAT\n"), "end of file"},
      // A data file named as its own listing would be emptied before it
      // is read.
      {"data file is its listing", answers("VIGA.L"), "VIGA.L (unit 3)", "VIGA.L"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    copy_case("cantilever.dat", c.data_name);
    RunResult r = run_grelha(c.input);
    EXPECT_EQ(read_file(c.data_name), case_text("cantilever.dat")) << c.what;
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(r.errors.find(c.expected), std::string::npos) << c.what << ": " << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << c.what;
    EXPECT_FALSE(work_files_left()) << c.what;
    EXPECT_EQ(r.console.find("TEMPO TOTAL"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace grelha::testing
