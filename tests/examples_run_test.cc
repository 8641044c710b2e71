// The bundled examples run as a user runs them: every one ends normally
// with clean consistency boxes, balances its loads in every case, and
// leaves per case an REA and a PLO file whose sizes and contents agree
// with their layouts and with the listing; no work file stays behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/run_harness.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

struct ExampleCase {
  const char* name;
  bool balances;  // prints the equilibrium check (has transverse forces)
};

struct Example {
  const char* data;
  const char* listing;
  int nodes;
  int bars;
  std::vector<ExampleCase> cases;
};

// Node and bar counts as the data files build them: the beam has nodes
// every metre over 20 m; the floor grid 5 x 5 nodes with 4 bars in each
// of its 5 rows and 5 columns; the deck 3 girders of 5 bars and 6 lines
// of 2 cross beams over 6 x 3 nodes; the skew deck that grelha-deck
// generated 4 girders of 12 bars and 13 transverse lines of 5 bars over
// 13 x 6 nodes (the free edges too).  Only the deck's temperature case has
// no transverse force, so no equilibrium check.
const std::vector<Example>& examples() {
  static const std::vector<Example> all = {
      {"VIGA3.DAT", "VIGA3.L", 21, 20, {{"UNIFORME", true}, {"CONCENTR", true}}},
      {"LAJE.DAT", "LAJE.L", 25, 40, {{"PESOLAJE", true}, {"PARCIAL", true}}},
      {"PONTE.DAT", "PONTE.L", 18, 27, {{"PESO", true}, {"TREM", true}, {"TEMP", false}}},
      {"OBLIQUA.DAT",
       "OBLIQUA.L",
       78,
       113,
       {{"PPROPRIO", true}, {"PAVIM", true}, {"BARREIRA", true}, {"MULTID", true}}},
  };
  return all;
}

constexpr size_t kPloRecord = 544;  // 136 reals of 4 bytes

int32_t int_at(const std::string& bytes, size_t at) {
  int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}
float real_at(const std::string& bytes, size_t at) {
  float v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// The numbers after the first `skip` fields of a listing line.
std::vector<double> numbers_of(const std::string& line, size_t skip = 0) {
  std::vector<double> values;
  size_t at = 0;
  while (at < line.size()) {
    size_t start = line.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    values.push_back(std::atof(line.substr(start, end - start).c_str()));
    at = end;
  }
  if (skip >= values.size()) return {};
  return std::vector<double>(values.begin() + static_cast<long>(skip), values.end());
}

// The lines of one case's results, from its heading to the next one.
std::vector<std::string> results_of(const std::vector<std::string>& lines,
                                    const std::string& case_name) {
  const std::string heading = "     CARREGAMENTO: " + case_name;
  auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.compare(0, heading.size(), heading) == 0;
  });
  std::vector<std::string> out;
  for (auto l = at; l != lines.end(); ++l) {
    if (l != at && l->compare(0, 19, "     CARREGAMENTO: ") == 0) break;
    out.push_back(*l);
  }
  return out;
}

// The data lines of a report: from the line after the blank one that
// follows the rule under its column names, up to the next blank line.
std::vector<std::string> report_rows(const std::vector<std::string>& lines,
                                     const std::string& title) {
  std::vector<std::string> rows;
  auto at = std::find(lines.begin(), lines.end(), "     " + title);
  at = std::find_if(at, lines.end(),
                    [](const std::string& l) { return l.compare(0, 10, "     =====") == 0; });
  if (at == lines.end() || ++at == lines.end()) return rows;
  for (++at; at != lines.end() && !at->empty(); ++at) rows.push_back(*at);
  return rows;
}

class ExampleRun : public ::testing::TestWithParam<size_t> {
 protected:
  const Example& example() const { return examples()[GetParam()]; }
};

TEST_P(ExampleRun, EndsCleanAndBalancesEveryCase) {
  const Example& ex = example();
  ScratchDir dir;
  copy_example(ex.data);
  RunResult r = run_grelha(answers(ex.data, "", "S", "N"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_FALSE(work_files_left());

  const std::vector<std::string> lines = lines_of(read_file(ex.listing));
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find("***ERRO"), std::string::npos) << l;
    EXPECT_EQ(l.find("ATENCAO"), std::string::npos) << l;
  }
  EXPECT_EQ(r.console.find("***ERRO"), std::string::npos);
  // One geometry box and one box per case, all without errors or warnings.
  const auto boxes = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("ACONTECERAM:") != std::string::npos;
  });
  EXPECT_EQ(boxes, static_cast<long>(1 + ex.cases.size()));
  for (const std::string& l : lines) {
    if (l.find("ACONTECERAM:") != std::string::npos) {
      EXPECT_NE(l.find("ACONTECERAM:   0 ERROS E   0 ADVERTENCIAS"), std::string::npos) << l;
    }
  }
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "     - Analise completa - fim do processamento "),
      lines.end());

  for (const ExampleCase& c : ex.cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> results = results_of(lines, c.name);
    ASSERT_FALSE(results.empty());
    auto check = std::find_if(results.begin(), results.end(), [](const std::string& l) {
      return l.compare(0, 20, "     ERRO PERCENTUAL") == 0;
    });
    ASSERT_EQ(check != results.end(), c.balances);
    if (c.balances) {
      const std::vector<double> e = numbers_of(check->substr(67, 11));
      ASSERT_EQ(e.size(), 1u) << *check;
      EXPECT_LT(std::fabs(e[0]), 1e-3) << *check;
      // The two sums above it are equal and opposite.
      const double reactions = numbers_of((check - 2)->substr(67))[0];
      const double acting = numbers_of((check - 1)->substr(67))[0];
      EXPECT_NEAR(reactions, -acting, 0.002);
      EXPECT_GT(std::fabs(acting), 1.0);
    }
  }
}

// The side files of every case: REA framed records (3 NN reals, then one
// record per node) holding the resultants the listing prints; PLO one
// 544-byte record per bar with its length, then shear, moment and torque
// at the 11 stations, zeros after them, equal to the listing's stations.
TEST_P(ExampleRun, SideFilesFollowTheirLayoutsAndMatchTheListing) {
  const Example& ex = example();
  ScratchDir dir;
  copy_example(ex.data);
  RunResult r = run_grelha(answers(ex.data, "", "S", "N"));
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::vector<std::string> lines = lines_of(read_file(ex.listing));
  const size_t nn = static_cast<size_t>(ex.nodes);
  const size_t nb = static_cast<size_t>(ex.bars);

  // Bar lengths as the final bar report prints them.
  const std::vector<std::string> bar_rows = report_rows(lines, "CARACTERISTICAS DAS BARRAS");
  ASSERT_EQ(bar_rows.size(), nb);

  for (const ExampleCase& c : ex.cases) {
    SCOPED_TRACE(c.name);
    const std::string rea = read_file(std::string(c.name) + ".REA");
    const std::string plo = read_file(std::string(c.name) + ".PLO");
    ASSERT_EQ(rea.size(), (8 + 12 * nn) + nn * (8 + 16));
    ASSERT_EQ(plo.size(), nb * kPloRecord);

    const std::vector<std::string> results = results_of(lines, c.name);
    const std::vector<std::string> resultants = report_rows(results, "RESULTANTES NODAIS");
    ASSERT_EQ(resultants.size(), nn);
    EXPECT_EQ(int_at(rea, 0), static_cast<int32_t>(12 * nn));
    EXPECT_EQ(int_at(rea, 4 + 12 * nn), static_cast<int32_t>(12 * nn));
    for (size_t n = 1; n <= nn; ++n) {
      const size_t at = (8 + 12 * nn) + (n - 1) * 24;
      EXPECT_EQ(int_at(rea, at), 16);
      EXPECT_EQ(int_at(rea, at + 20), 16);
      EXPECT_EQ(int_at(rea, at + 4), static_cast<int32_t>(n));
      const std::vector<double> printed = numbers_of(resultants[n - 1], 1);
      ASSERT_EQ(printed.size(), 3u);
      for (size_t d = 0; d < 3; ++d) {
        EXPECT_NEAR(real_at(rea, at + 8 + 4 * d), printed[d], 0.0006) << "node " << n;
      }
    }

    for (size_t b = 1; b <= nb; ++b) {
      const size_t at = (b - 1) * kPloRecord;
      EXPECT_NEAR(real_at(plo, at), numbers_of(bar_rows[b - 1])[6], 0.0006) << "bar " << b;
      EXPECT_TRUE(std::all_of(plo.begin() + static_cast<long>(at + 136),
                              plo.begin() + static_cast<long>(at + kPloRecord),
                              [](char ch) { return ch == 0; }))
          << "bar " << b;
    }
    // Station lines: bar, k/10, shear, moment, torque.
    size_t stations = 0;
    auto title = std::find(results.begin(), results.end(), "     ESFORCOS AO LONGO DAS BARRAS");
    for (auto l = title; l != results.end(); ++l) {
      if (l->size() < 20 || l->compare(20, 3, "/10") != 0) continue;
      const size_t b = static_cast<size_t>(std::atoi(l->substr(5, 4).c_str()));
      const size_t k = static_cast<size_t>(std::atoi(l->substr(18, 2).c_str()));
      const std::vector<double> v = numbers_of(l->substr(23));
      ASSERT_EQ(v.size(), 3u) << *l;
      const size_t at = (b - 1) * kPloRecord;
      EXPECT_NEAR(real_at(plo, at + 4 * (1 + k)), v[0], 0.0006) << *l;
      EXPECT_NEAR(real_at(plo, at + 4 * (12 + k)), v[1], 0.0006) << *l;
      EXPECT_NEAR(real_at(plo, at + 4 * (23 + k)), v[2], 0.0006) << *l;
      ++stations;
    }
    // Every example asks for the diagrams of some bars.
    EXPECT_GT(stations, 0u);
    EXPECT_EQ(stations % 11, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRun, ::testing::Range<size_t>(0, 4),
                         [](const ::testing::TestParamInfo<size_t>& param) {
                           std::string name = examples()[param.param].data;
                           return name.substr(0, name.find('.'));
                         });

// The README's run copies every example into one directory.  A PLO file is
// rewritten record by record, not cut, so two examples with a case of the
// same name would leave the larger grid's tail in the smaller one's file:
// their case names differ, and each side file keeps its own size.
TEST(ExamplesTogether, RunInOneDirectoryLeaveSideFilesOfTheirOwnSize) {
  ScratchDir dir;
  std::vector<std::string> names;
  for (const Example& ex : examples()) {
    copy_example(ex.data);
    for (const ExampleCase& c : ex.cases) names.push_back(c.name);
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (const Example& ex : examples()) {
    RunResult r = run_grelha(answers(ex.data, "", "N", "N"));
    ASSERT_EQ(r.status, 0) << ex.data << r.errors;
  }
  for (const Example& ex : examples()) {
    const size_t nn = static_cast<size_t>(ex.nodes);
    for (const ExampleCase& c : ex.cases) {
      EXPECT_EQ(fs::file_size(std::string(c.name) + ".REA"), (8 + 12 * nn) + nn * 24) << c.name;
      EXPECT_EQ(fs::file_size(std::string(c.name) + ".PLO"),
                static_cast<uintmax_t>(ex.bars) * kPloRecord)
          << c.name;
    }
  }
  EXPECT_FALSE(work_files_left());
}

}  // namespace
}  // namespace grelha::testing
