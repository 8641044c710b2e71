// The inputs the fuzzers found faults with, kept in tests/cases and
// replayed through the same checks: crash_record_* through the record
// reader (the first byte picks the first layout), crash_run_* as whole
// runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/record_check.h"
#include "tests/fuzz/run_check.h"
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

}  // namespace
}  // namespace grelha::testing
