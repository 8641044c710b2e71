// The results phase on hand-made work files: models whose displacements
// are known in closed form (L = 2, EI = 2, GJ = 1, tip loads of -3, so that
// every value is exact in 4-byte reals), checked line by line against the
// forces of mechanics: shear P and moment PL at a clamp, torque in one
// bar from the bending of the other, a spring's reaction against its
// displacement, no moment at a hinge.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "kit/csv_writer.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "tests/support/results_test_files.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

using testing::cantilever;
using testing::HandCase;
using testing::HandModel;
using testing::HandRun;
using testing::numbers_of;
using testing::split_lines;
using testing::tip_load;

// The data lines under a report heading whose title line is title.
std::vector<std::string> report(const std::vector<std::string>& lines, const std::string& title,
                                size_t count) {
  auto at = std::find(lines.begin(), lines.end(), "     " + title);
  EXPECT_NE(at, lines.end()) << title;
  // Title, blank, column names, rule, blank, then the data.
  const long first = 5;
  if (at == lines.end() || lines.end() - at < first + static_cast<long>(count)) return {};
  return std::vector<std::string>(at + first, at + first + static_cast<long>(count));
}

std::vector<double> row(const std::vector<std::string>& lines, size_t k) {
  return k < lines.size() ? numbers_of(lines[k]) : std::vector<double>{};
}

TEST(ResultsPhase, CantileverTipLoadListsShearPMomentPLAndBalances) {
  ScratchDir dir;
  HandRun run(cantilever(), {tip_load()});
  const std::vector<std::string> expected = {
      "",
      "     ===========================================================================",
      "     CARREGAMENTO: PONTA        (GRELHA: GRELHA TESTE         )",
      "     ===========================================================================",
      "",
      "",
      "",
      "     ===========================================================================",
      "     DESLOCAMENTOS NODAIS",
      "",
      "     NO               DESLOC Z                ROTACAO X                ROTACAO Y",
      "     ===========================================================================",
      "",
      "       1             0.0000000                0.0000000                0.0000000",
      "       2            -4.0000000                0.0000000                3.0000000",
      "",
      "",
      "",
      "     ===========================================================================",
      "     ESFORCOS NAS EXTREMIDADES DAS BARRAS",
      "",
      "     BARRA          NO          CORTANTE             M FLETOR           M TORCOR",
      "     ===========================================================================",
      "",
      "        1            1             3.000               -6.000              0.000",
      "                     2             3.000                0.000              0.000",
      "",
      "",
      "",
      "",
      "     ===========================================================================",
      "     RESULTANTES NODAIS",
      "",
      "     NO                FORCA Z                MOMENTO X                MOMENTO Y",
      "     ===========================================================================",
      "",
      "       1                 3.000                    0.000                   -6.000",
      "       2                 0.000                    0.000                    0.000",
      "",
      "     SOMATORIO DAS REACOES TRANSVERSAIS ...........................        3.000",
      "     SOMATORIO DAS FORCAS TRANSVERSAIS ATUANTES ...................       -3.000",
      "     ERRO PERCENTUAL ..............................................  0.0000000 %",
      "",
      "",
      "",
      "",
      "     ===========================================================================",
      "     ESFORCOS AO LONGO DAS BARRAS",
      "",
      "     BARRA      REL X/L          CORTANTE            M FLETOR           M TORCOR",
      "     ===========================================================================",
      " ",
      "        1          0/10             3.000              -6.000              0.000",
      "        1          1/10             3.000              -5.400              0.000",
      "        1          2/10             3.000              -4.800              0.000",
      "        1          3/10             3.000              -4.200              0.000",
      "        1          4/10             3.000              -3.600              0.000",
      "        1          5/10             3.000              -3.000              0.000",
      "        1          6/10             3.000              -2.400              0.000",
      "        1          7/10             3.000              -1.800              0.000",
      "        1          8/10             3.000              -1.200              0.000",
      "        1          9/10             3.000              -0.600              0.000",
      "        1         10/10             3.000               0.000              0.000",
      "",
      "",
      "     - Analise completa - fim do processamento ",
      "",
      "1",
  };
  EXPECT_EQ(split_lines(run.listing()), expected);
  EXPECT_EQ(run.console(), "\r\n     - Relatorios finais do carregamento PONTA   \r\n\r\n");
}

TEST(ResultsPhase, RightAngleGridTurnsTheBendingOfOneBarIntoTorqueInTheOther) {
  // Bar 1 from the clamp (0, 0) along X to node 2 (2, 0), bar 2 along Y to
  // node 3 (2, 2), load -3 at node 3; GJ = 2.  Bar 1 carries the tip load
  // and the torque PL = -6 of bar 2's arm: node 2 twists by TL/GJ = -6 and
  // node 3 falls by 2PL^3/3EI + PL^3/GJ = -20.
  ScratchDir dir;
  HandModel m;
  m.torsion_inertia = 2.0f;
  m.dof_code = {0, 0, 0, 1, 1, 1, 1, 1, 1};
  m.bars = {{1, 2, 1, 2.0f, 1.0f, 0.0f}, {2, 3, 1, 2.0f, 0.0f, 1.0f}};
  HandCase c;
  c.transverse_load_sum = -3.0f;
  c.direct_loads = {0, 0, 0, 0, 0, 0, 3.0f, 0, 0};
  c.displacements = {-4.0f, -6.0f, 3.0f, -20.0f, -9.0f, 3.0f};
  HandRun run(m, {c});
  const std::vector<std::string> lines = split_lines(run.listing());

  const std::vector<std::string> ends = report(lines, "ESFORCOS NAS EXTREMIDADES DAS BARRAS", 6);
  // Bar 1: shear 3, moment PL x 2 / 2 = -6 at the clamp, torque -6 along it.
  EXPECT_EQ(row(ends, 0), (std::vector<double>{1, 1, 3, -6, -6}));
  EXPECT_EQ(row(ends, 1), (std::vector<double>{2, 3, 0, -6}));
  // Bar 2: a cantilever from node 2, moment -6 where bar 1 twists by -6.
  EXPECT_EQ(row(ends, 3), (std::vector<double>{2, 2, 3, -6, 0}));
  EXPECT_EQ(row(ends, 4), (std::vector<double>{3, 3, 0, 0}));

  // The clamp holds Z = 3 and the moment (6, -6) against (2, 2, 0) x (0, 0, -3).
  const std::vector<std::string> nodes = report(lines, "RESULTANTES NODAIS", 3);
  EXPECT_EQ(row(nodes, 0), (std::vector<double>{1, 3, 6, -6}));
  EXPECT_EQ(row(nodes, 1), (std::vector<double>{2, 0, 0, 0}));
  EXPECT_EQ(row(nodes, 2), (std::vector<double>{3, 0, 0, 0}));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "     ERRO PERCENTUAL " + std::string(46, '.') + "  0.0000000 %"),
            lines.end());
  // No bar asked for its diagram.
  EXPECT_EQ(run.listing().find("ESFORCOS AO LONGO DAS BARRAS"), std::string::npos);
}

TEST(ResultsPhase, SpringAtTheTipReactsAgainstItsDisplacement) {
  // The tip of the cantilever rests on a Z spring k = 0.75 = 3EI/L^3 / 4:
  // [12EI/L^3 + k, 6EI/L^2; 6EI/L^2, 4EI/L] = [3.75, 3; 3, 4] gives w = -2
  // and rotation 1.5 under -3.  The spring takes -k w = 1.5, upwards.
  ScratchDir dir;
  HandModel m = cantilever();
  m.dof_code = {0, 0, 0, -1, 1, 1};
  m.springs = {1e37f, 1e37f, 1e37f, 0.75f, 1e37f, 1e37f};
  HandCase c = tip_load();
  c.displacements = {-2.0f, 0.0f, 1.5f};
  HandRun run(m, {c});
  const std::vector<std::string> lines = split_lines(run.listing());
  EXPECT_EQ(row(report(lines, "DESLOCAMENTOS NODAIS", 2), 1), (std::vector<double>{2, -2, 0, 1.5}));
  const std::vector<std::string> ends = report(lines, "ESFORCOS NAS EXTREMIDADES DAS BARRAS", 2);
  EXPECT_EQ(row(ends, 0), (std::vector<double>{1, 1, 1.5, -3, 0}));
  EXPECT_EQ(row(ends, 1), (std::vector<double>{2, 1.5, 0, 0}));
  const std::vector<std::string> nodes = report(lines, "RESULTANTES NODAIS", 2);
  EXPECT_EQ(row(nodes, 0), (std::vector<double>{1, 1.5, 0, -3}));
  EXPECT_EQ(row(nodes, 1), (std::vector<double>{2, 1.5, 0, 0}));
}

TEST(ResultsPhase, HingedEndHasNoMomentAndTheClampTakesThePropValue) {
  // Node 2 between a clamped bar and a bar hinged at node 2 and clamped at
  // node 3: Z stiffness 12EI/L^3 + 3EI/L^3 = 3.75, so w = -2 and rotation
  // 1.5 under -3.  The hinged bar acts as a propped cantilever: 0 at the
  // hinge, 3EI w / L^2 = -3 at its clamp.
  ScratchDir dir;
  HandModel m;
  m.dof_code = {0, 0, 0, 1, 1, 1, 0, 0, 0};
  m.bars = {{1, 2, 1, 2.0f, 1.0f, 0.0f}, {-2, 3, 1, 2.0f, 1.0f, 0.0f}};
  HandCase c;
  c.transverse_load_sum = -3.0f;
  c.direct_loads = {0, 0, 0, 3.0f, 0, 0, 0, 0, 0};
  c.displacements = {-2.0f, 0.0f, 1.5f};
  HandRun run(m, {c});
  const std::vector<std::string> lines = split_lines(run.listing());
  const std::vector<std::string> ends = report(lines, "ESFORCOS NAS EXTREMIDADES DAS BARRAS", 6);
  EXPECT_EQ(row(ends, 0), (std::vector<double>{1, 1, 1.5, -3, 0}));
  EXPECT_EQ(row(ends, 1), (std::vector<double>{2, 1.5, 0, 0}));
  // The printed node is the magnitude of the signed one.
  EXPECT_EQ(row(ends, 3), (std::vector<double>{2, 2, -1.5, 0, 0}));
  EXPECT_EQ(row(ends, 4), (std::vector<double>{3, -1.5, -3, 0}));
  const std::vector<std::string> nodes = report(lines, "RESULTANTES NODAIS", 3);
  EXPECT_EQ(row(nodes, 0), (std::vector<double>{1, 1.5, 0, -3}));
  EXPECT_EQ(row(nodes, 1), (std::vector<double>{2, 0, 0, 0}));
  EXPECT_EQ(row(nodes, 2), (std::vector<double>{3, 1.5, 0, 3}));
}

TEST(ResultsPhase, DisplacementsAreTakenInEquationOrderSkippingFixedDirections) {
  // Node 1 fixed in Z: its first equation is the rotation about X.  Node 2
  // fixed takes none.  Node 3 on a Z spring takes its computed value.
  ScratchDir dir;
  HandModel m;
  m.dof_code = {0, 1, 1, 0, 0, 0, -1, 1, 0};
  m.springs = {0, 0, 0, 0, 0, 0, 5.0f, 1e37f, 1e37f};
  m.bars = {{1, 3, 1, 2.0f, 1.0f, 0.0f}};
  HandCase c;
  c.displacements = {0.5f, -0.25f, 0.125f, 1.0f};
  HandRun run(m, {c});
  const std::vector<std::string> lines = split_lines(run.listing());
  const std::vector<std::string> d = report(lines, "DESLOCAMENTOS NODAIS", 3);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0],
            "       1             0.0000000                0.5000000               -0.2500000");
  EXPECT_EQ(d[1],
            "       2             0.0000000                0.0000000                0.0000000");
  EXPECT_EQ(d[2],
            "       3             0.1250000                1.0000000                0.0000000");
  // No transverse load: no equilibrium lines.
  EXPECT_EQ(run.listing().find("SOMATORIO"), std::string::npos);
}

TEST(ResultsPhase, FixedFixedTemperatureGivesEndMomentsAndNoReactionInZ) {
  // Clamped both ends, E I alpha dT / h = 5 as fixed-end moments and no
  // displacement: the bar prints 5 at both ends and the clamps hold the
  // moments -5 and +5 about Y, nothing in Z.
  ScratchDir dir;
  HandModel m;
  m.dof_code = {0, 0, 0, 0, 0, 0};
  m.bars = {{1, 2, 1, 2.0f, 1.0f, 0.0f}};
  HandCase c;
  c.end_actions = {0, 5.0f, 0, 0, 5.0f, 0};
  HandRun run(m, {c});
  const std::vector<std::string> lines = split_lines(run.listing());
  const std::vector<std::string> ends = report(lines, "ESFORCOS NAS EXTREMIDADES DAS BARRAS", 2);
  EXPECT_EQ(row(ends, 0), (std::vector<double>{1, 1, 0, 5, 0}));
  EXPECT_EQ(row(ends, 1), (std::vector<double>{2, 0, 5, 0}));
  const std::vector<std::string> nodes = report(lines, "RESULTANTES NODAIS", 2);
  EXPECT_EQ(row(nodes, 0), (std::vector<double>{1, 0, 0, 5}));
  EXPECT_EQ(row(nodes, 1), (std::vector<double>{2, 0, 0, -5}));
  EXPECT_EQ(run.listing().find("SOMATORIO"), std::string::npos);
}

TEST(ResultsPhase, WithoutCasesOnlyTheClosingLinesGoToTheListingOfTheRun) {
  const std::string closing = "     - Analise completa - fim do processamento \r\n\r\n1\r\n";
  for (int32_t unit : {kListingFileUnit, kScreenUnit}) {
    ScratchDir dir;
    HandModel m = cantilever();
    m.listing_unit = unit;
    HandRun run(m, {});
    EXPECT_EQ(run.outcome.case_count, 0);
    EXPECT_EQ(run.listing(), unit == kScreenUnit ? "" : closing) << unit;
    EXPECT_EQ(run.console(), unit == kScreenUnit ? closing : "") << unit;
  }
}

TEST(ResultsPhase, EachCaseReadsItsOwnRecordsInStep) {
  // Two cases on the spring-tipped cantilever, the second with twice the
  // load; CG1.ARQ (with its spring record) is read again for each case.
  for (int32_t unit : {kListingFileUnit, kScreenUnit}) {
    ScratchDir dir;
    HandModel m = cantilever();
    m.listing_unit = unit;
    m.dof_code = {0, 0, 0, -1, 1, 1};
    m.springs = {0, 0, 0, 0.75f, 0, 0};
    HandCase one = tip_load("UM");
    one.displacements = {-2.0f, 0.0f, 1.5f};
    HandCase two = tip_load("DOIS");
    two.transverse_load_sum = -6.0f;
    two.direct_loads = {0, 0, 0, 6.0f, 0, 0};
    two.displacements = {-4.0f, 0.0f, 3.0f};
    HandRun run(m, {one, two});
    EXPECT_EQ(run.outcome.case_count, 2);
    const std::string& text = unit == kScreenUnit ? run.console() : run.listing();
    const std::vector<std::string> lines = split_lines(text);
    const size_t second = text.find("CARREGAMENTO: DOIS");
    ASSERT_NE(second, std::string::npos) << unit;
    const std::vector<std::string> first_lines = split_lines(text.substr(0, second));
    EXPECT_EQ(row(report(first_lines, "RESULTANTES NODAIS", 2), 1),
              (std::vector<double>{2, 1.5, 0, 0}));
    const std::vector<std::string> second_lines = split_lines(text.substr(second));
    EXPECT_EQ(row(report(second_lines, "RESULTANTES NODAIS", 2), 1),
              (std::vector<double>{2, 3, 0, 0}));
    EXPECT_EQ(row(report(second_lines, "ESFORCOS NAS EXTREMIDADES DAS BARRAS", 1), 0),
              (std::vector<double>{1, 1, 3, -6, 0}));
    const bool progress =
        text.find("Relatorios finais do carregamento") != std::string::npos ||
        run.console().find("Relatorios finais do carregamento") != std::string::npos;
    EXPECT_EQ(progress, unit != kScreenUnit) << unit;
    if (unit != kScreenUnit) {
      EXPECT_EQ(run.console(),
                "\r\n     - Relatorios finais do carregamento UM      \r\n\r\n"
                "\r\n     - Relatorios finais do carregamento DOIS    \r\n\r\n");
    }
    // Each case completed its own REA file: the loads and one record per node.
    for (const char* rea_name : {"UM.REA", "DOIS.REA"}) {
      SequentialFile rea(12, rea_name);
      rea.open_update();
      read_real_vector(rea, 6);
      EXPECT_EQ(read_resultant_record(rea).node, 1) << rea_name;
      EXPECT_EQ(read_resultant_record(rea).node, 2) << rea_name;
      EXPECT_THROW(rea.read(), FatalError) << rea_name;
    }
  }
}

TEST(ResultsPhase, CasesComputedAgainReportTheBytesOfCasesKept) {
  // Three cases, kept from the check for the reports or (no memory for
  // them) computed again from the work files: the same listing, console,
  // side files and CSV tables.
  HandCase two = tip_load("DOIS");
  two.transverse_load_sum = -6.0f;
  two.direct_loads = {0, 0, 0, 6.0f, 0, 0};
  two.displacements = {-4.0f, 0.0f, 3.0f};
  const std::vector<HandCase> cases = {tip_load("UM"), two, tip_load("TRES")};
  struct Outputs {
    std::string listing, console;
    std::vector<std::vector<unsigned char>> files;
  };
  auto run_with = [&](size_t keep) {
    ScratchDir dir;
    std::istringstream console_input;
    RunIo io(console_input);
    io.open_work_files();
    testing::write_hand_inputs(io, cantilever(), cases);
    ResultsInput input = testing::hand_input(cantilever());
    input.kept_case_bytes = keep;
    input.settings.csv = true;
    input.settings.csv_stem = "GRADE";
    EXPECT_EQ(results_phase(io, input).case_count, 3);
    Outputs o{io.listing.contents(), io.console.contents(), {}};
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      for (const char* kind : {".REA", ".PLO", ".csv"}) {
        if (name.find(kind) != std::string::npos) names.push_back(name);
      }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) o.files.push_back(testing::file_bytes(name));
    return o;
  };
  const Outputs kept = run_with(0);
  const Outputs again = run_with(1);
  EXPECT_EQ(kept.listing, again.listing);
  EXPECT_EQ(kept.console, again.console);
  EXPECT_EQ(kept.files, again.files);
  EXPECT_EQ(kept.files.size(), 18u);  // REA, PLO and four tables a case
}

// The CSV tables of a case hold the bits the phase printed and wrote to
// the side files: the displacements as given, the end forces, the
// resultants of the REA file (spring node supported), the stations of the
// PLO file for every bar, the hinged one included.
TEST(ResultsPhase, CsvTablesHoldTheValuesOfTheListingAndTheSideFiles) {
  ScratchDir dir;
  HandModel m;
  m.dof_code = {0, 0, 0, 1, 1, 1, -1, 1, 1};
  m.springs = {1e37f, 1e37f, 1e37f, 0, 0, 0, 0.75f, 1e37f, 1e37f};
  m.bars = {{1, 2, 1, -2.0f, 1.0f, 0.0f}, {-2, 3, 1, 2.0f, 1.0f, 0.0f}};
  m.node_x = {1.0f, 3.0f, 5.0f};
  m.node_y = {0.5f, 0.5f, 0.5f};
  HandCase c;
  c.name = "MOLA/1";
  c.transverse_load_sum = -3.0f;
  c.diagram_flag = 1;
  c.direct_loads = {0, 0, 0, 3.0f, 0, 0, 0, 0, 0};
  c.displacements = {-2.1f, 0.3f, 1.7f, -0.7f, 0.01f, 0.2f};
  HandRun run(m, {c}, "GRADE");
  const auto displacements = testing::read_csv("GRADE-MOLA_1-displacements.csv");
  const auto ends = testing::read_csv("GRADE-MOLA_1-end-forces.csv");
  const auto resultants = testing::read_csv("GRADE-MOLA_1-resultants.csv");
  const auto stations = testing::read_csv("GRADE-MOLA_1-forces-along-bars.csv");
  ASSERT_EQ(displacements.size(), 4u);
  ASSERT_EQ(ends.size(), 5u);
  ASSERT_EQ(resultants.size(), 4u);
  ASSERT_EQ(stations.size(), 23u);
  using testing::csv_float;

  EXPECT_EQ(displacements[1], (std::vector<std::string>{"1", "0", "0", "0", "1", "0.5"}));
  EXPECT_EQ(displacements[2], (std::vector<std::string>{"2", "-2.1", "0.3", "1.7", "3", "0.5"}));
  EXPECT_EQ(displacements[3], (std::vector<std::string>{"3", "-0.7", "0.01", "0.2", "5", "0.5"}));

  // The end forces as printed (three decimals) and in full.
  const std::vector<std::string> lines = split_lines(run.listing());
  const std::vector<std::string> printed = report(lines, "ESFORCOS NAS EXTREMIDADES DAS BARRAS", 6);
  for (size_t row_k = 1; row_k < ends.size(); ++row_k) {
    const std::vector<std::string>& r = ends[row_k];
    ASSERT_EQ(r.size(), 6u);
    const size_t bar = (row_k - 1) / 2;
    const bool initial = (row_k - 1) % 2 == 0;
    EXPECT_EQ(r[0], std::to_string(bar + 1));
    EXPECT_EQ(r[1], initial ? "initial" : "final");
    const std::vector<double> line = row(printed, 3 * bar + (initial ? 0 : 1));
    ASSERT_EQ(line.size(), initial ? 5u : 4u);
    const size_t first = initial ? 1 : 0;  // the bar number opens the first line
    EXPECT_EQ(std::stod(r[2]), line[first]);
    for (size_t v = 0; v < 3; ++v) {
      EXPECT_NEAR(csv_float(r[3 + v]), line[first + 1 + v], 0.0005) << row_k << " " << v;
    }
  }
  // The hinged end of bar 2 holds no moment.
  EXPECT_EQ(ends[3][4], "0");

  SequentialFile rea(12, "MOLA_1.REA");
  rea.open_update();
  read_real_vector(rea, 9);
  const char* supported[] = {"yes", "no", "yes"};
  for (size_t n = 1; n <= 3; ++n) {
    const ResultantRecord r = read_resultant_record(rea);
    EXPECT_EQ(resultants[n], (std::vector<std::string>{std::to_string(r.node), csv_real(r.force_z),
                                                       csv_real(r.moment_x), csv_real(r.moment_y),
                                                       supported[n - 1]}));
  }

  DirectFile plo(11, "MOLA_1.PLO");
  plo.open(kResultStationBytes);
  for (int32_t b = 1; b <= 2; ++b) {
    const ResultStations s = read_result_stations(plo, b);
    for (size_t k = 0; k < 11; ++k) {
      const std::vector<std::string>& r = stations[1 + 11 * static_cast<size_t>(b - 1) + k];
      ASSERT_EQ(r.size(), 6u);
      EXPECT_EQ(r[0], std::to_string(b));
      EXPECT_EQ(csv_float(r[1]), static_cast<float>(k) / 10.0f);
      EXPECT_EQ(csv_float(r[2]), static_cast<float>(k) * s.length / 10.0f);
      EXPECT_EQ(csv_float(r[3]), s.shear[k]) << b << " " << k;
      EXPECT_EQ(csv_float(r[4]), s.moment[k]) << b << " " << k;
      EXPECT_EQ(csv_float(r[5]), s.torque[k]) << b << " " << k;
    }
  }
}

TEST(ResultsPhase, NoCsvTablesUnlessAsked) {
  ScratchDir dir;
  { HandRun run(cantilever(), {tip_load()}); }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_NE(entry.path().extension(), ".csv") << entry.path();
  }
}

TEST(ResultsPhase, WorkFilesThatDisagreeWithTheRunAreFatal) {
  // The tables are sized by the run's counts: a model header or an action
  // record for another model is a damaged file, not a data error.
  ScratchDir dir;
  std::istringstream console_input;
  RunIo io(console_input);
  io.open_work_files();
  testing::write_hand_inputs(io, cantilever(), {tip_load()});
  try {
    ResultsInput input = testing::hand_input(cantilever());
    input.model.bar_count = 3;
    results_phase(io, input);
    ADD_FAILURE() << "no failure";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("ESF.ARQ"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("bar count 1"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace grelha
