// The inputs the fuzzers found faults with, kept in tests/cases and
// replayed through the same checks: crash_record_* through the record
// reader (the first byte picks the first layout), crash_run_* as whole
// runs, crash_envelope_* as grelha-envelope's input file, crash_side_* as
// a side file, listing or manifest of a run of VIGA3.DAT (the first byte
// says which), crash_deck_* as grelha-deck's deck file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/deck_check.h"
#include "tests/fuzz/envelope_check.h"
#include "tests/fuzz/record_check.h"
#include "tests/fuzz/run_check.h"
#include "tests/fuzz/side_files_check.h"
#include "tests/run_harness.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> cases_named(const std::string& prefix) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& e : fs::directory_iterator(GRELHA_CASES)) {
    if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(FuzzRegression, RecordReaderCrashers) {
  for (const fs::path& p : cases_named("crash_record_")) {
    const std::string input = read_file(p);
    EXPECT_EQ(fuzz::check_records(bytes(input), input.size()), "") << p;
  }
}

TEST(FuzzRegression, WholeRunCrashers) {
  for (const fs::path& p : cases_named("crash_run_")) {
    const std::string input = read_file(p);
    ScratchDir dir;
    EXPECT_EQ(fuzz::check_run(bytes(input), input.size()), "") << p;
  }
}

TEST(FuzzRegression, EnvelopeFileCrashers) {
  for (const fs::path& p : cases_named("crash_envelope_")) {
    const std::string input = read_file(p);
    EXPECT_EQ(fuzz::check_envelope_file(bytes(input), input.size()), "") << p;
  }
}

TEST(FuzzRegression, DeckFileCrashers) {
  for (const fs::path& p : cases_named("crash_deck_")) {
    const std::string input = read_file(p);
    EXPECT_EQ(fuzz::check_deck_file(bytes(input), input.size()), "") << p;
  }
}

TEST(FuzzRegression, SideFileCrashers) {
  ScratchDir dir;
  const fuzz::SideFileModel model =
      fuzz::make_side_file_model(fs::path(GRELHA_EXAMPLES) / "VIGA3.DAT", dir.path());
  ASSERT_FALSE(model.grid.case_names.empty());
  for (const fs::path& p : cases_named("crash_side_")) {
    const std::string input = read_file(p);
    EXPECT_EQ(fuzz::check_side_file(model, bytes(input), input.size()), "") << p;
  }
}

// The run fuzzer's bound admits large numbers (five-digit nodes, the band
// the program refuses unallocated) and keeps out what would take seconds:
// long series, tables times many cases, a band of millions of terms.
TEST(FuzzRegression, RunBoundAdmitsLargeNumbersButNotLongRuns) {
  const std::string head = "P\nC\nG\n";
  const std::string tail =
      "PROP\n        1    1      0.12    0.0016    0.0032       0.4\n"
      "MATL\n        1   2.0E+07   8.0E+06      25.0   1.0E-05\n"
      "RES\n        1    1    1    1\nFIMG\nCASO\nFIMC\nFIME\n";
  const auto beam = [&](const char* nodes, const char* bars) {
    return head + "NOGL\n" + nodes + "\nBARG\n" + bars + "\n" + tail;
  };
  const std::string long_beam = beam("        110500    1       0.0       0.0   10499.0       0.0",
                                     "        110499    1    1    1    2    1    1    0");
  std::string many_cases = long_beam;
  for (int k = 0; k < 40; ++k) many_cases += "CASO\nFIMC\n";
  const struct {
    const char* what;
    std::string text;
    bool admitted;
  } cases[] = {
      {"a beam of 10500 nodes", long_beam, true},
      {"a series of 99999 nodes",
       beam("        199999    1       0.0       0.0   99998.0       0.0",
            "        1    1    1    1    1    2    1    1    0"),
       false},
      {"a beam of 10500 nodes in 40 more cases", many_cases, false},
      // 3000 nodes and a bar from the second to the last (the first is
      // clamped, and a bar with a clamped end takes no part in the band):
      // a band of about 9000 x 9000 terms, within the machine's memory.
      {"a band of 80 million terms",
       head +
           "NOGL\n        1 3000    1       0.0       0.0    2999.0       0.0\nBAR\n"
           "        1    2 3000    1    0\n" +
           tail,
       false},
      // 49000 nodes and a bar from the second to the last: some 170 GB,
      // refused by the program before any of it is allocated.
      {"a band beyond the machine's memory",
       head +
           "NOGL\n        149000    1       0.0       0.0   48999.0       0.0\nBAR\n"
           "        1    249000    1    0\n" +
           tail,
       true},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    EXPECT_EQ(fuzz::small_model(c.text), c.admitted) << c.what;
  }
}

}  // namespace
}  // namespace grelha::testing
