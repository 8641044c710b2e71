// The files of one run: staged in the directory of the data file and
// replaced together with the manifest at the end, told when they replace
// another model's side files, discarded when the run fails, and written
// straight to their names when no run was started (a phase tested alone).
#include "run/run_outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run/fatal_error.h"
#include "tests/support/directory_listing.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;
using namespace grelha::testing;

// One run of `data` in sub/ with a case PESO; returns what it told.
std::string one_run(const std::string& data, const std::string& rea_text) {
  RunOutputs run;
  run.start("sub/" + data, "sub/" + data.substr(0, data.find('.')) + ".L", {{"CG1.ARQ", 7}});
  EXPECT_TRUE(fs::exists("sub/GRELHA.LCK"));
  write_file(run.stage_listing("sub/" + data.substr(0, data.find('.')) + ".L", false), "listing");
  write_file(run.stage_side_file(1, "PESO    ", "PESO.REA", 12), rea_text);
  write_file(run.stage_side_file(1, "PESO    ", "PESO.PLO", 11), "plo of " + data);
  EXPECT_EQ(run.work_file_path("CG1.ARQ"), "sub/CG1.ARQ");
  run.work_files_deleted();
  std::string told;
  for (const std::string& line : run.finish(RunAnswers{3, true, false}, 0)) told += line + "\n";
  return told;
}

TEST(RunOutputs, ARunsOutputsStandTogetherWithItsManifest) {
  ScratchDir dir;
  fs::create_directory("sub");
  write_file("sub/VIGA.DAT", "model one");
  EXPECT_EQ(one_run("VIGA.DAT", "rea one"), "");
  EXPECT_EQ(directory_names("sub"), "PESO.PLO PESO.REA VIGA.DAT VIGA.L VIGA.MAN ");
  std::ifstream in("sub/VIGA.MAN");
  const Manifest m = read_manifest(in, "VIGA.MAN");
  EXPECT_EQ(m.data.name, "VIGA.DAT");
  EXPECT_EQ(m.data.digest, *digest_file("sub/VIGA.DAT"));
  EXPECT_EQ(m.data_answer, "sub/VIGA.DAT");
  EXPECT_EQ(m.listing_name, "VIGA.L");
  EXPECT_EQ(*m.listing, *digest_file("sub/VIGA.L"));
  ASSERT_EQ(m.cases.size(), 1u);
  EXPECT_EQ(m.cases[0].name, "PESO");
  ASSERT_EQ(m.cases[0].side_files.size(), 2u);
  EXPECT_EQ(m.cases[0].side_files[0].name, "PESO.REA");
  EXPECT_EQ(m.cases[0].side_files[0].digest, *digest_file("sub/PESO.REA"));
  EXPECT_TRUE(m.consistency_reports);

  // A second model of the directory with a case of the same name.
  write_file("sub/OUTRO.DAT", "model two");
  EXPECT_EQ(one_run("OUTRO.DAT", "rea two"),
            "grelha: this run replaces PESO.REA, PESO.PLO, side files of the run of VIGA.DAT "
            "(sub/VIGA.MAN), whose pictures and report cannot be made until it is run again; "
            "--case-prefix keeps the side files of each data file apart\n");
  EXPECT_EQ(read_file("sub/PESO.REA"), "rea two");
  EXPECT_EQ(one_run("OUTRO.DAT", "rea two"), "");  // its own side files: nothing to tell
}

TEST(RunOutputs, AFailedRunLeavesTheOldFiles) {
  ScratchDir dir;
  write_file("VIGA.DAT", "model");
  write_file("VIGA.L", "old listing");
  {
    RunOutputs run;
    run.start("VIGA.DAT", "VIGA.L", {});
    write_file(run.stage_listing("VIGA.L", false), "partial");
    write_file(run.stage_side_file(1, "PESO", "PESO.REA", 12), "partial");
    EXPECT_EQ(run.side_file_path("PESO.REA"), run.stage_side_file(1, "PESO", "PESO.REA", 12));
  }
  EXPECT_EQ(directory_names("."), "VIGA.DAT VIGA.L ");
  EXPECT_EQ(read_file("VIGA.L"), "old listing");

  // The screen: the old listing stays, the rest is replaced.
  {
    RunOutputs run;
    run.start("VIGA.DAT", "VIGA.L", {});
    run.stage_listing("VIGA.L", true);
    write_file(run.stage_side_file(1, "PESO", "PESO.REA", 12), "new");
    EXPECT_TRUE(run.finish(RunAnswers{1, false, false}, 0).empty());
  }
  EXPECT_EQ(directory_names("."), "PESO.REA VIGA.DAT VIGA.L VIGA.MAN ");
  EXPECT_EQ(read_file("VIGA.L"), "old listing");
  EXPECT_NE(read_file("VIGA.MAN").find("\nlisting screen VIGA.L\n"), std::string::npos);
}

TEST(RunOutputs, NamesOfTheDataFileAreRefused) {
  ScratchDir dir;
  write_file("CAR.ARQ", "model");
  write_file("VIGA.MAN", "model");
  EXPECT_EQ(fatal_text([] {
              RunOutputs run;
              run.start("CAR.ARQ", "CAR.L", {{"CG1.ARQ", 7}, {"CAR.ARQ", 8}});
            }),
            "CAR.ARQ (unit 8): the work file would overwrite the data file");
  EXPECT_EQ(fatal_text([] {
              RunOutputs run;
              run.start("VIGA.MAN", "VIGA.L", {});
            }),
            "VIGA.MAN: the manifest would overwrite the data file");
  write_file("VIGA.L", "model");
  EXPECT_EQ(fatal_text([] {
              RunOutputs run;
              run.start("VIGA.L", "VIGA.L", {});
            }),
            "VIGA.L (unit 3): the listing file would overwrite the data file");
  // Nothing was written, not even the lock file.
  EXPECT_EQ(directory_names("."), "CAR.ARQ VIGA.L VIGA.MAN ");
}

// Two data files whose listing and manifest share their names (the first 8
// characters): the second run stops before it writes anything, unless told
// to replace them.  A listing the first run sent to the screen is not its.
TEST(RunOutputs, AnotherDataFilesListingAndManifestAreReplacedOnlyWhenAsked) {
  ScratchDir dir;
  write_file("TABULEIRO1.DAT", "model one");
  write_file("TABULEIRO2.DAT", "model two");
  const auto first_run = [](bool on_screen) {
    RunOutputs run;
    run.start("TABULEIRO1.DAT", "TABULEIR.L", {});
    write_file(run.stage_listing("TABULEIR.L", on_screen), "listing of v1");
    run.finish(RunAnswers{on_screen ? 1 : 3, false, false}, 0);
  };
  const auto second_run = [](bool replace) {
    RunOutputs run;
    run.start("TABULEIRO2.DAT", "TABULEIR.L", {}, replace);
    write_file(run.stage_listing("TABULEIR.L", false), "listing of v2");
    run.finish(RunAnswers{}, 0);
  };
  first_run(false);
  const std::string before = directory_state(".");
  EXPECT_EQ(
      fatal_text([&] { second_run(false); }),
      "TABULEIR.L and TABULEIR.MAN: the listing and the manifest of the run of TABULEIRO1.DAT; "
      "run TABULEIRO2.DAT in another folder to keep them, or replace them with grelha "
      "--replace TABULEIRO2.DAT");
  EXPECT_EQ(directory_state("."), before);

  fs::remove("TABULEIR.L");
  first_run(true);  // an empty listing was never written: the file is missing
  EXPECT_EQ(
      fatal_text([&] { second_run(false); }),
      "TABULEIR.MAN: the manifest of the run of TABULEIRO1.DAT; run TABULEIRO2.DAT in another "
      "folder to keep them, or replace them with grelha --replace TABULEIRO2.DAT");

  second_run(true);
  EXPECT_EQ(read_file("TABULEIR.L"), "listing of v2");
  {
    // Closed before the next run: Windows replaces no open file.
    std::ifstream in("TABULEIR.MAN");
    EXPECT_EQ(read_manifest(in, "TABULEIR.MAN").data.name, "TABULEIRO2.DAT");
  }
  second_run(false);  // its own files now
}

TEST(RunOutputs, NotStartedWritesStraightToTheNames) {
  ScratchDir dir;
  RunOutputs run;
  EXPECT_EQ(run.stage_listing("VIGA.L", false), "VIGA.L");
  EXPECT_EQ(run.stage_side_file(1, "PESO", "PESO.REA", 12), "PESO.REA");
  EXPECT_EQ(run.side_file_path("PESO.REA"), "PESO.REA");
  EXPECT_EQ(run.work_file_path("CG1.ARQ"), "CG1.ARQ");
  EXPECT_TRUE(run.finish(RunAnswers{}, 0).empty());
  EXPECT_EQ(directory_names("."), "");
}

}  // namespace
}  // namespace grelha
