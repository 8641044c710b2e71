// The files of a finished run checked against its manifest, each from the
// bytes read: accepted as the run wrote them or without a manifest;
// refused, with one line, when the data file changed, the manifest is
// another data file's or no regular file, or a side file is missing,
// changed or written by the run of another model; and the bytes handed
// on are the ones checked, even when the file is replaced at once.
#include "run_files/finished_run.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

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
    const FinishedRun run(data);
    for (const auto& [name, unit] : {std::pair("PESO.REA", 12), std::pair("PESO.PLO", 11)}) {
      const SideFileBytes f = run.side_file(name, unit, 1000);
      if (f.bytes != read_file("sub/" + std::string(name))) return std::string("bytes of ") + name;
    }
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
      const FinishedRun run("sub/VIGA.DAT");
      if (run.listing("sub/VIGA.L") != read_file("sub/VIGA.L")) return std::string("bytes");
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

// The data file's text is the one checked; the side file's bytes are the
// ones checked, also those of a file longer than what is kept.
TEST_F(ManifestCheck, TheBytesHandedOnAreTheOnesChecked) {
  const FinishedRun run("sub/VIGA.DAT");
  ASSERT_TRUE(run.has_manifest());
  EXPECT_EQ(run.data_text(), std::optional<std::string>("model one"));
  // The file replaced (as a run renames over it) once the manifest and
  // the data file were read: the new bytes are not the run's.
  write_file("sub/PESO.NEW", "rea of two");
  fs::rename("sub/PESO.NEW", "sub/PESO.REA");
  try {
    run.side_file("PESO.REA", 12, 1000);
    ADD_FAILURE() << "a replaced side file accepted";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()),
              "sub/PESO.REA (unit 12): changed since the run that sub/VIGA.MAN records" + again_);
  }
  const SideFileBytes part = run.side_file("PESO.PLO", 11, 3);
  EXPECT_EQ(part.bytes, "plo");  // checked whole, three bytes kept
  EXPECT_EQ(part.size, 10u);
  fs::remove("sub/VIGA.MAN");
  const FinishedRun earlier("sub/VIGA.DAT");
  EXPECT_FALSE(earlier.data_text());
  EXPECT_EQ(earlier.side_file("PESO.REA", 12, 1000).bytes, "rea of two");
}

#ifndef _WIN32
// A manifest, a side file or a listing that is a FIFO is refused by its
// kind, never opened (opening a FIFO for reading waits for a writer).
TEST_F(ManifestCheck, AFifoIsRefusedWithoutWaitingOnIt) {
  const struct {
    const char* fifo;
    std::function<void()> read;
    std::string message;
  } cases[] = {
      {"sub/VIGA.MAN", [] { FinishedRun run("sub/VIGA.DAT"); },
       "sub/VIGA.MAN: the manifest is a FIFO, not a regular file"},
      {"sub/PESO.PLO", [] { FinishedRun("sub/VIGA.DAT").side_file("PESO.PLO", 11, 100); },
       "sub/PESO.PLO (unit 11): the side file is a FIFO, not a regular file"},
      {"sub/VIGA.L", [] { FinishedRun("sub/VIGA.DAT").listing("sub/VIGA.L"); },
       "sub/VIGA.L (unit 3): the listing is a FIFO, not a regular file"},
  };
  for (const auto& c : cases) {
    SetUp();
    write_file("sub/VIGA.L", "listing");
    record_run("sub", "VIGA.DAT", {"PESO.REA", "PESO.PLO"});
    fs::remove(c.fifo);
    ASSERT_EQ(::mkfifo(c.fifo, 0644), 0) << c.fifo;
    try {
      c.read();
      ADD_FAILURE() << c.fifo << " read";
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    fs::remove_all("sub");
  }
}
#endif

}  // namespace
}  // namespace grelha
