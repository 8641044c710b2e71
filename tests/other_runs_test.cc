// One folder, several data files, as engineers keep a project: a run never
// replaces, unless told to, the listing and manifest that another data
// file's run wrote (two long names alike in their first 8 characters), and
// with --case-prefix two variants with the same case names keep their side
// files apart, the pictures tool following the manifest to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/run_harness.h"
#include "tests/support/directory_listing.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// The bridge deck of the examples with heavier wheels, so that a run of
// it leaves other bytes than a run of the example.
std::string heavier_deck() {
  std::string text = read_file(fs::path(GRELHA_EXAMPLES) / "PONTE.DAT");
  for (size_t at; (at = text.find("-75.0")) != std::string::npos;) text.replace(at, 5, "-80.0");
  return text;
}

const char* const kRefusal =
    "grelha: tabuleir.L and tabuleir.MAN: the listing and the manifest of the run of "
    "tabuleiro_v1.dat; run tabuleiro_v2.dat in another folder to keep them, or replace them "
    "with grelha --replace tabuleiro_v2.dat\n";

TEST(OtherRuns, AListingOfAnotherDataFileIsNotReplacedUnlessAsked) {
  ScratchDir dir;
  copy_example("PONTE.DAT");
  fs::rename("PONTE.DAT", "tabuleiro_v1.dat");
  write_file("tabuleiro_v2.dat", heavier_deck());
  ASSERT_EQ(run_grelha_args({"--csv", "tabuleiro_v1.dat"}).status, 0);
  ASSERT_TRUE(fs::exists("tabuleir.L"));
  const std::string before = directory_state(".");

  // From the command line and from the dialogue: nothing of the first
  // run touched, and the dialogue asks nothing after the data file.
  const RunResult refused = run_grelha_args({"--csv", "tabuleiro_v2.dat"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.errors, kRefusal);
  EXPECT_EQ(refused.console, "");
  EXPECT_EQ(directory_state("."), before);
  {
    ScratchDir dialogue;
    copy_example("PONTE.DAT");
    fs::rename("PONTE.DAT", "TABULEIRO1");
    write_file("TABULEIRO2", heavier_deck());
    ASSERT_EQ(run_grelha(answers("TABULEIRO1")).status, 0);
    const std::string first = directory_state(".");
    const RunResult asked = run_grelha(answers("TABULEIRO2"));
    EXPECT_EQ(asked.status, 2);
    EXPECT_EQ(asked.errors,
              "grelha: TABULEIR.L and TABULEIR.MAN: the listing and the manifest of the run of "
              "TABULEIRO1; run TABULEIRO2 in another folder to keep them, or replace them with "
              "grelha --replace TABULEIRO2\n");
    EXPECT_EQ(asked.console.find("Unidade de saida"), std::string::npos) << asked.console;
    EXPECT_EQ(directory_state("."), first);
  }

  // --replace replaces all of it: the listing, the manifest and the side
  // files are those of a run of tabuleiro_v2.dat alone; the first model's
  // tables, named after it, stay.
  const RunResult replaced = run_grelha_args({"--replace", "--csv", "tabuleiro_v2.dat"});
  EXPECT_EQ(replaced.status, 0) << replaced.errors;
  EXPECT_EQ(replaced.errors.rfind("grelha: this run replaces PESO.REA, PESO.PLO, TREM.REA", 0), 0u)
      << replaced.errors;
  ScratchDir alone;
  write_file("tabuleiro_v2.dat", heavier_deck());
  ASSERT_EQ(run_grelha_args({"--csv", "tabuleiro_v2.dat"}).status, 0);
  for (const char* f : {"tabuleir.L", "PESO.REA", "PESO.PLO", "TREM.REA", "TREM.PLO", "TEMP.REA",
                        "TEMP.PLO", "tabuleiro_v2-TREM-displacements.csv"}) {
    EXPECT_EQ(read_file(dir.path() / f), read_file(f)) << f;
  }
  const std::string manifest = read_file(dir.path() / "tabuleir.MAN");
  EXPECT_NE(manifest.find(" tabuleiro_v2.dat\n"), std::string::npos) << manifest;
  EXPECT_TRUE(fs::exists(dir.path() / "tabuleiro_v1-TREM-displacements.csv"));
}

// Two variants of a deck with the same case names in one folder.
class Variants : public ::testing::Test {
 protected:
  void SetUp() override {
    copy_example("PONTE.DAT");
    write_file("PONTE2.DAT", heavier_deck());
  }
  ScratchDir dir_;
};

TEST_F(Variants, WithoutCasePrefixTheSecondTakesTheFirstsReportAway) {
  ASSERT_EQ(run_grelha_args({"PONTE.DAT"}).status, 0);
  const RunResult second = run_grelha_args({"PONTE2.DAT"});
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.errors,
            "grelha: this run replaces PESO.REA, PESO.PLO, TREM.REA, TREM.PLO, TEMP.REA, "
            "TEMP.PLO, side files of the run of PONTE.DAT (PONTE.MAN), whose pictures and report "
            "cannot be made until it is run again; --case-prefix keeps the side files of each data "
            "file apart\n");
  // The dead load is the same in both: the moving load's files tell.
  const RunResult svg = run_svg("PONTE.DAT --out p");
  EXPECT_EQ(svg.status, 2);
  EXPECT_EQ(svg.errors,
            "grelha-svg: TREM.REA (unit 12): written by the run of PONTE2.DAT (PONTE2.MAN), not by "
            "the run of PONTE.DAT; run grelha on PONTE.DAT again\n");
}

TEST_F(Variants, WithCasePrefixBothKeepTheirSideFilesAndReports) {
  for (const char* data : {"PONTE.DAT", "PONTE2.DAT"}) {
    const RunResult r = run_grelha_args({"--case-prefix", data});
    EXPECT_EQ(r.status, 0) << data << r.errors;
    EXPECT_EQ(r.errors, "") << data;
  }
  for (const char* f : {"PONTE-PESO.REA", "PONTE-TREM.PLO", "PONTE2-PESO.REA", "PONTE2-TEMP.PLO"}) {
    EXPECT_TRUE(fs::exists(f)) << f;
  }
  EXPECT_FALSE(fs::exists("PESO.REA"));
  const std::string manifest = read_file("PONTE2.MAN");
  EXPECT_NE(manifest.find(" PONTE2-TREM.PLO\n"), std::string::npos) << manifest;

  // The pictures and the report of each, from its own side files: the
  // same bytes as from a run of that model alone without the prefix.
  for (const char* data : {"PONTE.DAT", "PONTE2.DAT"}) {
    SCOPED_TRACE(data);
    const std::string stem = fs::path(data).stem().string();
    const RunResult pictures = run_svg(std::string(data) + " --out p");
    EXPECT_EQ(pictures.status, 0) << pictures.errors;
    const RunResult page = run_svg(std::string(data) + " --html --out p");
    EXPECT_EQ(page.status, 0) << page.errors;

    ScratchDir alone;
    write_file(data, read_file(dir_.path() / data));
    ASSERT_EQ(run_grelha_args({data}).status, 0);
    ASSERT_EQ(run_svg(std::string(data) + " --out p").status, 0);
    ASSERT_EQ(run_svg(std::string(data) + " --html --out p").status, 0);
    // The page names the date of its run, the one thing the two differ in.
    const auto undated = [](const std::string& text) {
      static const std::regex kDate("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z");
      return std::regex_replace(text, kDate, "DATE");
    };
    for (const std::string& f : {stem + "-TREM-M.svg", stem + "-PESO-V.svg", stem + ".html"}) {
      EXPECT_EQ(undated(read_file(dir_.path() / "p" / f)), undated(read_file(fs::path("p") / f)))
          << f;
    }
  }
}

}  // namespace
}  // namespace grelha::testing
