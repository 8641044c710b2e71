// Side files checked against the manifest of their run: accepted as the
// run wrote them or without a manifest; refused, with one line, when the
// data file changed, the manifest is another data file's, or a side file
// is missing, changed or written by the run of another model.
#include "run_files/manifest_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "run/fatal_error.h"
#include "run/manifest.h"
#include "tests/support/directory_listing.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

// A manifest in dir for data file `data` naming the side files as they are now.
void record_run(const std::string& dir, const std::string& data,
                const std::vector<std::string>& sides) {
  Manifest m;
  m.data = {data, *digest_file(dir + "/" + data)};
  m.data_answer = data;
  // The listing VIGA.L as it is now, or on the screen when there is none.
  m.listing_name = "VIGA.L";
  if (fs::exists(dir + "/VIGA.L")) m.listing = *digest_file(dir + "/VIGA.L");
  ManifestCase c{1, "PESO", {}, {}};
  for (const std::string& s : sides) c.side_files.push_back({s, *digest_file(dir + "/" + s)});
  m.cases.push_back(c);
  m.date = "2026-12-25T00:00:00Z";
  std::ofstream out(manifest_path(dir + "/" + data), std::ios::binary);
  write_manifest(out, m);
}

std::string check(const std::string& data) {
  try {
    check_files_against_manifest(data, {{"PESO.REA", 12}, {"PESO.PLO", 11}});
  } catch (const FatalError& e) {
    return e.what();
  }
  return "accepted";
}

class ManifestCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("sub");
    write_file("sub/VIGA.DAT", "model one");
    write_file("sub/PESO.REA", "rea of one");
    write_file("sub/PESO.PLO", "plo of one");
    record_run("sub", "VIGA.DAT", {"PESO.REA", "PESO.PLO"});
  }
  ScratchDir dir_;
  const std::string again_ = "; run grelha on VIGA.DAT again";
};

TEST_F(ManifestCheck, SideFilesAsTheRunWroteThemPass) {
  EXPECT_EQ(check("sub/VIGA.DAT"), "accepted");
  fs::remove("sub/VIGA.MAN");
  EXPECT_EQ(check("sub/VIGA.DAT"), "accepted");  // an earlier grelha's run
}

TEST_F(ManifestCheck, AnotherModelsSideFilesAreNamedWithItsRun) {
  // The second model of the directory has a load case of the same name.
  write_file("sub/OUTRO.DAT", "model two");
  write_file("sub/PESO.REA", "rea of two");
  write_file("sub/PESO.PLO", "plo of two");
  record_run("sub", "OUTRO.DAT", {"PESO.REA", "PESO.PLO"});
  EXPECT_EQ(check("sub/VIGA.DAT"),
            "sub/PESO.REA (unit 12): written by the run of OUTRO.DAT (sub/OUTRO.MAN), not by "
            "the run of VIGA.DAT" +
                again_);
  EXPECT_EQ(check("sub/OUTRO.DAT"), "accepted");
}

TEST_F(ManifestCheck, ChangedOrMissingFilesAreRefused) {
  const struct {
    std::function<void()> change;
    std::string message;
  } cases[] = {
      {[] { write_file("sub/PESO.PLO", "plo edited"); },
       "sub/PESO.PLO (unit 11): changed since the run that sub/VIGA.MAN records"},
      {[] { fs::remove("sub/PESO.REA"); },
       "sub/PESO.REA (unit 12): missing, though sub/VIGA.MAN names it"},
      {[] { write_file("sub/VIGA.DAT", "model one, edited"); },
       "sub/VIGA.DAT (unit 6): changed since the run that sub/VIGA.MAN records"},
      {[] { record_run("sub", "VIGA.DAT", {"PESO.REA"}); },
       "sub/PESO.PLO (unit 11): not among the side files that sub/VIGA.MAN records"},
      {[] {
         write_file("sub/VIGA.TXT", "model three");
         record_run("sub", "VIGA.TXT", {});  // VIGA.TXT shares the manifest's name
       },
       "sub/VIGA.MAN: written by the run of VIGA.TXT, not of VIGA.DAT"},
      {[] { write_file("sub/VIGA.MAN", "grelha-manifest 1\ndata 9 x VIGA.DAT\n"); },
       "sub/VIGA.MAN, record 2: 'x' is not a SHA-256 hash"},
  };
  for (const auto& c : cases) {
    SetUp();
    c.change();
    const std::string expected =
        c.message + (c.message.find("record 2") == std::string::npos ? again_ : "");
    EXPECT_EQ(check("sub/VIGA.DAT"), expected);
    fs::remove_all("sub");
  }
}

TEST_F(ManifestCheck, TheReportsListingMustBeTheRunsOwn) {
  auto check_with_listing = [] {
    try {
      check_files_against_manifest("sub/VIGA.DAT", {}, std::string("sub/VIGA.L"));
    } catch (const FatalError& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(check_with_listing(),
            "sub/VIGA.L (unit 3): not written by the run that sub/VIGA.MAN records: its listing "
            "went to the screen; run grelha on VIGA.DAT with the listing to its file");
  write_file("sub/VIGA.L", "listing");
  record_run("sub", "VIGA.DAT", {"PESO.REA", "PESO.PLO"});
  EXPECT_EQ(check_with_listing(), "accepted");
  write_file("sub/VIGA.L", "an older listing");
  EXPECT_EQ(check_with_listing(),
            "sub/VIGA.L (unit 3): changed since the run that sub/VIGA.MAN records" + again_);
}

}  // namespace
}  // namespace grelha
