// The driver over whole data files, in-process: what each phase returned,
// which phases ran after an error stop, and the fatal path.
#include "driver/run_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run_summary.h"
#include "tests/support/case_files.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

// A clamped-clamped beam (nodes 1 and 3 fixed) whose first case loads the
// fixed node 1, a warning, and whose second loads the undefined bar 7, an
// error: the second is the last, so the run stops after the loading.
std::string warning_then_error() {
  std::string text = case_text("stop_last_case.dat");
  // The load line goes in directly after these two lines, so it belongs to case BOM, the first.
  // The case file must hold them exactly: find's npos plus the 8 characters here would wrap round
  // to 7 and insert near the top of the file without any failure.
  const std::string first = "BOM\nCNO\n";
  text.insert(text.find(first) + first.size(), "        1      -5.0       0.0       0.0\n");
  return text;
}

// What one data file should lead to. An absent optional means that the phase must not have run,
// which differs from a phase that ran and found nothing: singular false is a matrix that was
// solved.
struct OutcomeRow {
  const char* name;
  std::string data;
  int32_t geometry_errors;
  int32_t geometry_warnings;
  // Per case: errors, warnings.  Empty and loading_ran false: no loading.
  bool loading_ran;
  std::vector<std::pair<int32_t, int32_t>> cases;
  std::optional<bool> singular;          // absent: no solution phase
  std::optional<int32_t> results_cases;  // absent: no results phase
  int status;
  std::vector<std::string> summary;  // the end-of-run lines, reports off
};

// googletest calls this to print the parameter; without it a failing row would be shown as the raw
// bytes of the struct.
void PrintTo(const OutcomeRow& row, std::ostream* os) { *os << row.name; }

class RunOutcomes : public ::testing::TestWithParam<OutcomeRow> {};

TEST_P(RunOutcomes, CountsStatusAndSummary) {
  const OutcomeRow& row = GetParam();
  ScratchDir dir;
  // The unnamed stream closes at the end of the statement, so the data are written out before the
  // run opens them.
  std::ofstream("DADOS.DAT", std::ios::binary) << row.data;
  // One line for each of the four questions. The empty second line leaves the listing's name to be
  // derived from the data file's.
  std::istringstream answers("DADOS.DAT\n\nN\nN\n");
  RunIo io(answers);
  const RunOutcome run = run_analysis(io);

  // Padded with blanks to 14 characters: 7 of name and 7 blanks.
  EXPECT_EQ(run.settings.listing_name, "DADOS.L       ");
  EXPECT_EQ(run.settings.listing_unit, 3);
  EXPECT_EQ(run.settings.report_unit, 0);
  EXPECT_EQ(run.geometry.error_count, row.geometry_errors);
  EXPECT_EQ(run.geometry.warning_count, row.geometry_warnings);
  // ASSERT, not EXPECT, where a mismatch would make the later lines index past the end of
  // row.cases or read an empty optional.
  ASSERT_EQ(run.loading.has_value(), row.loading_ran);
  if (run.loading) {
    ASSERT_EQ(run.loading->cases.size(), row.cases.size());
    for (size_t k = 0; k < row.cases.size(); ++k) {
      EXPECT_EQ(run.loading->cases[k].case_number, static_cast<int32_t>(k + 1));
      EXPECT_EQ(run.loading->cases[k].error_count, row.cases[k].first) << "case " << k + 1;
      EXPECT_EQ(run.loading->cases[k].warning_count, row.cases[k].second) << "case " << k + 1;
    }
  }
  ASSERT_EQ(run.solution.has_value(), row.singular.has_value());
  if (run.solution) {
    // A singular matrix solves no case; otherwise all are solved, a case with refused loads
    // included: ErrorInTheFirstCase expects 2.
    EXPECT_EQ(run.solution->singular, *row.singular);
    EXPECT_EQ(run.solution->solved_case_count,
              *row.singular ? 0 : static_cast<int32_t>(row.cases.size()));
  }
  ASSERT_EQ(run.results.has_value(), row.results_cases.has_value());
  if (run.results) {
    EXPECT_EQ(run.results->case_count, *row.results_cases);
  }
  EXPECT_EQ(exit_status(run), row.status);
  // Ties the status to the count behind it: 1 exactly when data errors were counted, also when
  // they come from the solution alone, as in ZeroDiagonal.
  EXPECT_EQ(data_error_count(run) > 0, row.status == 1);
  EXPECT_EQ(run_summary(run, "answer S"), row.summary);
  EXPECT_FALSE(work_files_left());
}

INSTANTIATE_TEST_SUITE_P(
    Driver, RunOutcomes,
    ::testing::Values(
        OutcomeRow{"Clean", case_text("cantilever.dat"), 0, 0, true, {{0, 0}}, false, 1, 0, {}},
        OutcomeRow{"GeometryErrors",
                   case_text("geometry_errors.dat"),
                   3,
                   1,
                   false,
                   {},
                   {},
                   {},
                   1,
                   {"3 errors in the geometry; the run stopped after the geometry and analysed "
                    "no load case; answer S to see the messages",
                    "1 warning in the geometry; answer S to see them"}},
        // An error in an earlier case does not stop the run, but the case
        // was analysed without the load that was refused.
        OutcomeRow{"ErrorInTheFirstCase",
                   case_text("early_case_error.dat"),
                   0,
                   0,
                   true,
                   {{1, 0}, {0, 0}},
                   false,
                   2,
                   1,
                   {"1 error in load case 1 (RUIM); load case 1 (RUIM) was analysed from "
                    "incomplete data; answer S to see the messages"}},
        OutcomeRow{"WarningThenErrorInTheLastCase",
                   warning_then_error(),
                   0,
                   0,
                   true,
                   {{0, 1}, {1, 0}},
                   {},
                   {},
                   1,
                   {"1 error in load case 2 (RUIM); the run stopped after the load cases, the "
                    "last one having errors, and analysed no load case; answer S to see the "
                    "messages",
                    "1 warning in load case 1 (BOM); answer S to see them"}},
        OutcomeRow{"ZeroDiagonal",
                   case_text("zero_diagonal.dat"),
                   0,
                   0,
                   true,
                   {{0, 0}},
                   true,
                   {},
                   1,
                   {"1 error: the stiffness matrix could not be solved: nothing holds direction Y "
                    "of node 2 (and 3 more directions, named on the console); the run analysed "
                    "no load case"}}),
    [](const ::testing::TestParamInfo<OutcomeRow>& row_info) {
      // Becomes the last part of the test's name, so each row needs a unique name of letters and
      // digits.
      return std::string(row_info.param.name);
    });

// The dialogue fails before the work files are opened. run_program turns the FatalError into the
// diagnostic, and dialogue_start's empty usage hint adds no second line.
TEST(RunProgram, AMissingDataFileIsOneLineOnTheErrorStreamAndStatusTwo) {
  ScratchDir dir;
  std::istringstream answers("NADA.DAT\n\nS\nN\n");
  RunIo io(answers);
  std::ostringstream err;
  EXPECT_EQ(run_program(io, err), 2);
  const std::string line = err.str();
  // rfind from position 0 can match only at the start, so this tests the line's beginning.
  EXPECT_EQ(line.rfind("grelha: NADA.DAT (unit 6): cannot open the data file", 0), 0u) << line;
  // The first line end is the last character, hence exactly one line.
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
  // The time line is written only after the outputs are replaced, so a failed run must not show
  // it.
  EXPECT_EQ(io.console.contents().find("TEMPO TOTAL"), std::string::npos);
  EXPECT_FALSE(work_files_left());
}

}  // namespace
}  // namespace grelha
