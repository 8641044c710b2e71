// The manifest read back as it was written, odd names included; damaged
// or foreign files refused (or passed over in a directory scan); the
// manifest's name beside the data file.
#include "run/manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run/fatal_error.h"
#include "run/sha256.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

// Checks how manifests are written, read, named and found in a directory, and how files are
// digested. Most tests write sample() to a string, then read it back and compare with
// expect_same(), or alter the text first and see what the reader makes of it. The alterations
// search for literal pieces such as "unit 3", so the values in sample() and those searches must
// change together. Digests here are mostly one character repeated 64 times, which has the form of
// a SHA-256 hash.
FileDigest digest(uint64_t size, char fill) { return {size, std::string(64, fill)}; }

// Each digest has its own size and letter, so one read into the wrong place shows as a difference.
// The program stays empty, which makes the text 16 lines long; the record numbers expected of
// damaged texts count on that.
Manifest sample() {
  Manifest m;
  m.data = {"VIGA.DAT", digest(812, 'a')};
  m.data_answer = "sub/VIGA.DAT";
  m.listing_unit = 3;
  m.consistency_reports = true;
  m.listing_name = "VIGA.L";
  m.listing = digest(5678, 'b');
  m.cases.push_back(
      {1, "PESO", {{"PESO.REA", digest(104, 'c')}, {"PESO.PLO", digest(1088, 'd')}}, {}});
  // Written raw, the blank and the tab would split this name into several fields, so it tries the
  // escapes. The side file's size of 0 must be read as a valid size.
  m.cases.push_back({2, "A B\\\"\t\x7f\xc3\xa7", {{"A.REA", digest(0, 'e')}}, {}});
  m.cases.push_back({3, "", {}, {}});
  m.exit_status = 0;
  m.date = "2025-01-31T12:34:56Z";
  return m;
}

// Compares field by field, as Manifest has no operator==: a field added there needs a line here,
// or its loss goes unnoticed. The counts use ASSERT so that the indexing after them stays in
// range; a failed one leaves only this function, and the calling test goes on.
void expect_same(const Manifest& a, const Manifest& b) {
  EXPECT_EQ(a.data.name, b.data.name);
  EXPECT_EQ(a.data.digest, b.data.digest);
  EXPECT_EQ(a.data_answer, b.data_answer);
  EXPECT_EQ(a.listing_unit, b.listing_unit);
  EXPECT_EQ(a.consistency_reports, b.consistency_reports);
  EXPECT_EQ(a.diagrams_annulled, b.diagrams_annulled);
  EXPECT_EQ(a.listing_name, b.listing_name);
  EXPECT_EQ(a.listing, b.listing);
  ASSERT_EQ(a.cases.size(), b.cases.size());
  for (size_t k = 0; k < a.cases.size(); ++k) {
    EXPECT_EQ(a.cases[k].number, b.cases[k].number);
    EXPECT_EQ(a.cases[k].name, b.cases[k].name);
    ASSERT_EQ(a.cases[k].side_files.size(), b.cases[k].side_files.size());
    for (size_t j = 0; j < a.cases[k].side_files.size(); ++j) {
      EXPECT_EQ(a.cases[k].side_files[j].name, b.cases[k].side_files[j].name);
      EXPECT_EQ(a.cases[k].side_files[j].digest, b.cases[k].side_files[j].digest);
    }
    ASSERT_EQ(a.cases[k].tables.size(), b.cases[k].tables.size());
    for (size_t j = 0; j < a.cases[k].tables.size(); ++j) {
      EXPECT_EQ(a.cases[k].tables[j].name, b.cases[k].tables[j].name);
      EXPECT_EQ(a.cases[k].tables[j].digest, b.cases[k].tables[j].digest);
    }
  }
  EXPECT_EQ(a.exit_status, b.exit_status);
  EXPECT_EQ(a.program, b.program);
  EXPECT_EQ(a.program_version, b.program_version);
  EXPECT_EQ(a.date, b.date);
}

// The program and its version go between the status and the date; a
// manifest of a grelha that did not record them reads with both empty.
TEST(Manifest, NamesTheProgramThatRanWhenItIsKnown) {
  Manifest m = sample();
  m.program = "grelha";
  m.program_version = "1.0.0";
  std::ostringstream out;
  write_manifest(out, m);
  EXPECT_NE(out.str().find("\nstatus 0\nprogram grelha 1.0.0\ndate "), std::string::npos);
  std::istringstream in(out.str());
  expect_same(read_manifest(in, "VIGA.MAN"), m);

  std::ostringstream earlier;
  write_manifest(earlier, sample());
  // With no program recorded the line is left out altogether, not written with empty fields.
  EXPECT_EQ(earlier.str().find("program"), std::string::npos);
  std::istringstream earlier_in(earlier.str());
  EXPECT_EQ(read_manifest(earlier_in, "VIGA.MAN").program, "");
}

TEST(Manifest, ReadsBackWhatWasWritten) {
  Manifest m = sample();
  m.cases[0].tables = {{"VIGA-PESO-displacements.csv", digest(90, 'f')},
                       {"VIGA-PESO-end-forces.csv", digest(200, '0')}};
  std::ostringstream out;
  write_manifest(out, m);
  const std::string text = out.str();
  // One item a line, names escaped into one field.
  EXPECT_EQ(text.substr(0, text.find("answer-data")),
            "grelha-manifest 1\ndata 812 " + std::string(64, 'a') + " VIGA.DAT\n");
  // The tables of a case after its side files.
  EXPECT_NE(text.find(" PESO.PLO\ntable 90 " + std::string(64, 'f') +
                      " VIGA-PESO-displacements.csv\ntable 200 "),
            std::string::npos);
  EXPECT_NE(text.find("\ncase 2 A\\x20B\\x5c\\x22\\x09\\x7f\xc3\xa7\n"), std::string::npos);
  EXPECT_NE(text.find("\ncase 3 \"\"\nstatus 0\ndate 2025-01-31T12:34:56Z\nend\n"),
            std::string::npos);
  std::istringstream in(text);
  expect_same(read_manifest(in, "VIGA.MAN"), m);

  // The screen: no listing file of this run.
  m.listing_unit = 1;
  // The listing's name stays set although its digest is gone, and both must survive the reading.
  m.listing.reset();
  std::ostringstream screen;
  write_manifest(screen, m);
  EXPECT_NE(screen.str().find("\nlisting screen VIGA.L\n"), std::string::npos);
  std::istringstream screen_in(screen.str());
  expect_same(read_manifest(screen_in, "VIGA.MAN"), m);
}

TEST(Manifest, LinesOfOtherToolsArePassedOver) {
  std::ostringstream out;
  write_manifest(out, sample());
  std::string text = out.str();
  // An unknown keyword and an empty line, put just before the status, must change nothing in what
  // is read.
  text.insert(text.find("status"), "csv 12 " + std::string(64, 'f') + " PESO.CSV\n\n");
  std::istringstream in(text);
  expect_same(read_manifest(in, "VIGA.MAN"), sample());
}

TEST(Manifest, DamagedManifestsAreRefusedWithTheirLine) {
  std::ostringstream out;
  write_manifest(out, sample());
  const std::string good = out.str();
  // Changes the first occurrence only, in a fresh copy of the good text. The piece must occur
  // there: otherwise find() gives npos and replace() throws std::out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Records are lines counted from 1. Dropping the last 4 characters removes "end" and its line
  // feed, so the text ends at record 16; without its status line the date moves up to record 14,
  // where the status is due. The two large numbers would look valid if cut to 32 bits: 4294967299
  // is 2^32 + 3 and would become 3, and -4294967295 would become 1.
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "VIGA.MAN, record 1: not a grelha manifest"},
      {"grelha-manifest 2\n", "VIGA.MAN, record 1: not a grelha manifest"},
      {good.substr(0, good.size() - 4),
       "VIGA.MAN, record 16: the manifest ends before its 'end' line"},
      {replaced("data 812", "data 8x2"), "VIGA.MAN, record 2: '8x2' is not a number"},
      {replaced(std::string(64, 'b'), "bb"), "VIGA.MAN, record 7: 'bb' is not a SHA-256 hash"},
      {replaced("reports S", "reports s"), "VIGA.MAN, record 5: 's' is neither S nor N"},
      {replaced("A\\x20B", "A\\xg0B"),
       "VIGA.MAN, record 11: damaged name 'A\\xg0B\\x5c\\x22\\x09\\x7f\xc3\xa7'"},
      {replaced("status 0\n", ""), "VIGA.MAN, record 14: 'status' expected"},
      {replaced(" PESO.PLO", ""), "VIGA.MAN, record 10: wrong number of fields"},
      // A sign alone, a sign on a size, a number beyond its field: refused,
      // not thrown past the reader or cut down to another number.
      {replaced("unit 3", "unit -"), "VIGA.MAN, record 4: '-' is not a number"},
      {replaced("data 812", "data -812"), "VIGA.MAN, record 2: '-812' is not a number"},
      {replaced("unit 3", "unit 4294967299"),
       "VIGA.MAN, record 4: '4294967299' is not a number from -2147483648 to 2147483647"},
      {replaced("case 1 ", "case -4294967295 "),
       "VIGA.MAN, record 8: '-4294967295' is not a number from -2147483648 to 2147483647"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    try {
      read_manifest(in, "VIGA.MAN");
      ADD_FAILURE() << c.message;
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// An input that counts what is taken from it: a line without end, as a
// manifest of another model might hold.
class EndlessLine : public std::streambuf {
 public:
  explicit EndlessLine(std::string start) : start_(std::move(start)) {}
  size_t taken() const { return taken_; }

 protected:
  // Called when the current chunk is used up. It gives the start text in one piece, then blocks of
  // 'x' with neither a line feed nor an end of file, so only a limit in the reader can stop it.
  int_type underflow() override {
    if (taken_ < start_.size()) {
      chunk_ = start_.substr(taken_);
    } else {
      chunk_.assign(4096, 'x');
    }
    taken_ += chunk_.size();
    setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    // The conversion keeps a byte of 0xff from being mistaken for the end of file where char is
    // signed.
    return traits_type::to_int_type(chunk_[0]);
  }

 private:
  std::string start_;
  std::string chunk_;
  size_t taken_ = 0;
};

TEST(Manifest, ALineBeyondTheLongestIsRefusedAsSoonAsItPassesIt) {
  std::ostringstream out;
  write_manifest(out, sample());
  const std::string good = out.str();
  std::string longest = good;
  // Exactly at the limit: "note " is 5 characters and 65531 follow, 65536 in all, so the line must
  // still be accepted.
  longest.insert(good.find('\n') + 1, "note " + std::string(kLongestManifestLine - 5, 'x') + "\n");
  std::istringstream in(longest);
  expect_same(read_manifest(in, "VIGA.MAN"), sample());

  for (const std::string& start : {std::string(), good.substr(0, good.find("status"))}) {
    EndlessLine endless(start.empty() ? "grelha-manifest 1\nnote " : start + "note ");
    std::istream in_endless(&endless);
    try {
      read_manifest(in_endless, "VIGA.MAN");
      ADD_FAILURE() << "an endless line was read";
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(": a line longer than 65536 characters"),
                std::string::npos)
          << e.what();
    }
    // Input is counted in whole chunks of 4096, so the bound leaves 8192 characters of room beyond
    // the limit, which also covers the few characters put before the endless part.
    EXPECT_LT(endless.taken(), start.size() + kLongestManifestLine + 8192);
  }
  std::istringstream endless_header("grelha-manifest 1" + std::string(1 << 20, 'x'));
  EXPECT_FALSE(looks_like_manifest(endless_header));
}

TEST(Manifest, IsNamedAfterTheDataFileInItsDirectory) {
  // Only the base name is cut, so the full stop in a.b/ has no effect; LONGNAME1 loses its ninth
  // character, and "P Q" ends at its blank.
  const struct {
    const char* data;
    const char* manifest;
  } cases[] = {{"VIGA.DAT", "VIGA.MAN"},         {"VIGA", "VIGA.MAN"},
               {"sub/VIGA.DAT", "sub/VIGA.MAN"}, {"LONGNAME1.DAT", "LONGNAME.MAN"},
               {"AB.DATAX1", "AB.MAN"},          {"/tmp/x/P Q.DAT", "/tmp/x/P.MAN"},
               {"a.b/VIGA.DAT", "a.b/VIGA.MAN"}};
  for (const auto& c : cases) EXPECT_EQ(manifest_path(c.data), c.manifest) << c.data;
}

TEST(Manifest, FileDigestsAndTheManifestsOfADirectory) {
  ScratchDir dir;
  const std::string contents(70000, 'q');  // more than one read buffer
  std::ofstream("PESO.REA", std::ios::binary) << contents;
  const std::optional<FileDigest> d = digest_file("PESO.REA");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->size, 70000u);
  EXPECT_EQ(d->sha256, sha256_hex(contents));
  EXPECT_FALSE(digest_file("MISSING.REA"));
  std::ofstream("EMPTY.PLO", std::ios::binary);
  // Results must stand in the order of the paths: the repeated path is answered twice, and the
  // missing one leaves an empty place without shifting the rest.
  const auto several = digest_files({"PESO.REA", "MISSING.REA", "EMPTY.PLO", "PESO.REA"});
  ASSERT_EQ(several.size(), 4u);
  EXPECT_EQ(several[0], d);
  EXPECT_FALSE(several[1]);
  // The parentheses keep the comma inside the braces from splitting the macro's arguments. An
  // empty file has a digest, unlike a missing one.
  EXPECT_EQ(several[2], (FileDigest{0, sha256_hex("")}));
  EXPECT_EQ(several[3], d);

  {
    // The inner scope closes the stream, so the manifest is complete on disk before the scan.
    std::ofstream out("VIGA.MAN", std::ios::binary);
    write_manifest(out, sample());
  }
  std::filesystem::remove("EMPTY.PLO");
  std::ofstream("NOTES.MAN") << "my own notes\n";
  // The header is right but the data line lacks fields, so this one fails later in the reading
  // than NOTES.MAN.
  std::ofstream("HALF.MAN") << "grelha-manifest 1\ndata 1\n";
  {
    // Damaged by hand: a sign alone, once thrown past the reader (and out
    // of every run of grelha in the directory).
    std::ostringstream text;
    write_manifest(text, sample());
    std::string damaged = text.str();
    damaged.replace(damaged.find("unit 3"), 6, "unit -");
    std::ofstream("SIGN.MAN", std::ios::binary) << damaged;
  }
  std::filesystem::create_directory("DIR.MAN");
  const std::vector<ManifestInDirectory> found = manifests_in("");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, "VIGA.MAN");
  ASSERT_NE(find_side_file(found[0].manifest, "PESO.PLO"), nullptr);
  EXPECT_EQ(find_side_file(found[0].manifest, "PESO.PLO")->digest.size, 1088u);
  // The data file is held apart in Manifest::data, so a search of the side files does not find it.
  EXPECT_EQ(find_side_file(found[0].manifest, "VIGA.DAT"), nullptr);
}

TEST(Manifest, DateIsUtcInIsoForm) {
  const std::string date = utc_date_now();
  // The form has 20 characters; the size is asserted before fixed positions are read.
  ASSERT_EQ(date.size(), 20u) << date;
  EXPECT_EQ(date[4], '-');
  EXPECT_EQ(date[10], 'T');
  EXPECT_EQ(date[19], 'Z');
}

}  // namespace
}  // namespace grelha
