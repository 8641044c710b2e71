// The side files of a case read back for the pictures, and every way they
// can fail to belong to the data file: missing, left by a run that stopped
// early, or written for another grid.
#include "run_files/case_results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "run/fatal_error.h"
#include "tests/support/beam_plan.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

using testing::beam_plan;

constexpr Support F = Support::kFree;
constexpr Support X = Support::kFixed;

// A beam of 2 bars of 4 m (nodes 1 to 3) and the side files of a case as
// a finished run writes them.
class CaseResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write_rea("CASO1.REA", 3, 3, true);
    write_plo("CASO1.PLO", 2, kResultStationBytes, 4.0f);
  }
  static void write_rea(const std::string& name, int nodes, int resultants, bool in_order) {
    SequentialFile f(12, name);
    f.create();
    write_real_vector(f, std::vector<float>(static_cast<size_t>(3 * nodes), -1.0f));
    for (int n = 1; n <= resultants; ++n) {
      ResultantRecord r;
      r.node = in_order ? n : resultants + 1 - n;
      r.force_z = static_cast<float>(10 * n);
      r.moment_x = 0.5f;
      r.moment_y = -0.25f;
      write_resultant_record(f, r);
    }
    f.close();
  }
  // A new file: the analysis reuses an existing PLO file, so records
  // written into an old one leave its old length.
  static void write_plo(const std::string& name, int bars, size_t record, float length) {
    std::filesystem::remove(name);
    DirectFile f(11, name);
    f.open(record);
    for (int b = 1; b <= bars; ++b) {
      if (record == kResultStationBytes) {
        ResultStations s;
        s.length = b == 2 ? length : 4.0f;
        for (int k = 0; k < kStationCount; ++k) {
          s.shear[static_cast<size_t>(k)] = static_cast<float>(b);
          s.moment[static_cast<size_t>(k)] = static_cast<float>(k);
          s.torque[static_cast<size_t>(k)] = -static_cast<float>(k);
        }
        write_result_stations(f, b, s);
      } else {
        write_loading_stations(f, b, LoadingStations{});
      }
    }
    f.close();
  }
  // The fatal message of reading case CASO1, or "" when it reads.
  std::string failure() {
    try {
      read_case_results(dir.path(), "CASO1   ", plan);
    } catch (const FatalError& e) {
      return e.what();
    }
    return "";
  }

  ScratchDir dir;
  GridPlan plan = beam_plan(2, 8.0, {X, F, F}, {X, F, F});
};

TEST_F(CaseResultsTest, ReadsTheStationsAndTheResultantsOfEveryBarAndNode) {
  const CaseResults r = read_case_results(dir.path(), "CASO1   ", plan);
  EXPECT_EQ(r.case_name, "CASO1   ");
  EXPECT_EQ(r.base_name, "CASO1");
  ASSERT_EQ(r.stations.size(), 2u);
  EXPECT_EQ(r.stations[1].shear[0], 2.0f);
  EXPECT_EQ(r.stations[0].moment[10], 10.0f);
  EXPECT_EQ(r.stations[0].torque[3], -3.0f);
  ASSERT_EQ(r.resultants.size(), 3u);
  EXPECT_EQ(r.resultants[2].node, 3);
  EXPECT_EQ(r.resultants[2].force_z, 30.0f);
  EXPECT_EQ(r.resultants[0].moment_y, -0.25f);
}

TEST_F(CaseResultsTest, ALongerReusedPloFileIsReadUpToTheLastBar) {
  write_plo("CASO1.PLO", 5, kResultStationBytes, 4.0f);
  EXPECT_EQ(failure(), "");
}

TEST_F(CaseResultsTest, LoadingRecordsOverAnOldFinishedFileDoNotPassForResults) {
  // A run that stopped after the loading phase, over the PLO file of an
  // earlier finished run: the file keeps its length, but the first value
  // of record 1 is now a torque, not the length of bar 1.
  DirectFile f(11, "CASO1.PLO");
  f.open(kLoadingStationBytes);
  for (int b = 1; b <= 2; ++b) write_loading_stations(f, b, LoadingStations{});
  f.close();
  EXPECT_NE(failure().find("record 1: length 0.000 where bar 1 of the grid is 4.000 long"),
            std::string::npos)
      << failure();
}

TEST_F(CaseResultsTest, FilesThatDoNotBelongAreFatalWithAClearMessage) {
  struct Row {
    const char* what;
    std::function<void()> spoil;
    const char* message;
  };
  const Row rows[] = {
      {"no REA file", [] { std::filesystem::remove("CASO1.REA"); },
       "CASO1.REA (unit 12): the side file is missing: run grelha on the data file first"},
      {"no PLO file", [] { std::filesystem::remove("CASO1.PLO"); },
       "CASO1.PLO (unit 11): the side file is missing"},
      {"REA of a run stopped before the results", [] { write_rea("CASO1.REA", 3, 0, true); },
       "CASO1.REA (unit 12): holds the nodal loads only: the run of grelha stopped before "
       "the results"},
      {"REA of a grid of 4 nodes", [] { write_rea("CASO1.REA", 4, 4, true); },
       "CASO1.REA (unit 12): holds 152 bytes where the results of a grid of 3 nodes take 116"},
      {"REA nodes out of order", [] { write_rea("CASO1.REA", 3, 3, false); },
       "CASO1.REA (unit 12), record 2: node 3 where node 1 was expected"},
      {"PLO of a run stopped before the results",
       [] { write_plo("CASO1.PLO", 2, kLoadingStationBytes, 4.0f); },
       "CASO1.PLO (unit 11): holds 528-byte records of the loading phase"},
      {"PLO of a grid of one bar", [] { write_plo("CASO1.PLO", 1, kResultStationBytes, 4.0f); },
       "CASO1.PLO (unit 11): holds 544 bytes, fewer than the 2 records of 544 bytes"},
      {"PLO of another grid", [] { write_plo("CASO1.PLO", 2, kResultStationBytes, 5.0f); },
       "CASO1.PLO (unit 11), record 2: length 5.000 where bar 2 of the grid is 4.000 long: "
       "the side file does not belong to this data file"},
  };
  for (const Row& r : rows) {
    SetUp();
    r.spoil();
    const std::string message = failure();
    EXPECT_NE(message.find(r.message), std::string::npos) << r.what << ": " << message;
  }
}

TEST(CaseResultsNames, SideFilesAreNamedAsTheAnalysisNamesThem) {
  ScratchDir dir;
  GridPlan plan = beam_plan(1, 4.0, {X, F, F}, {X, F, F});
  // "CASO 1" ends its side-file name at the blank; "A/B" keeps the files in
  // the directory.
  for (const char* name : {"CASO 1  ", "A/B     "}) {
    const std::string base = std::string(name) == "CASO 1  " ? "CASO" : "A_B";
    {
      SequentialFile f(12, base + ".REA");
      f.create();
      write_real_vector(f, std::vector<float>(6, 0.0f));
      for (int n = 1; n <= 2; ++n) write_resultant_record(f, ResultantRecord{n, 0.0f, 0.0f, 0.0f});
      f.close();
      DirectFile p(11, base + ".PLO");
      p.open(kResultStationBytes);
      ResultStations s;
      s.length = 4.0f;
      write_result_stations(p, 1, s);
      p.close();
    }
    EXPECT_EQ(read_case_results(dir.path(), name, plan).base_name, base);
  }
}

}  // namespace
}  // namespace grelha
