// grelha-envelope run as a user runs it, checked against closed forms of
// moving loads on a simple span and against grelha's own runs of the loads
// written out by hand; its failures: one line, the status, nothing written
// and no temporary directory left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "loading/side_file_names.h"
#include "tests/run_harness.h"
#include "tests/support/cards.h"
#include "tests/support/csv_rows.h"
#include "tests/support/directory_listing.h"

#ifdef GRELHA_ENVELOPE_EXE

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

bool tmp_is_empty() { return fs::is_empty("tmp"); }

class RunResultTest : public ::testing::Test {
 protected:
  ScratchDir dir;
};

// One wheel P = 10 over a simple span L = 10 and two wheels 2 m apart.
class BeamTest : public RunResultTest {
 protected:
  void SetUp() override {
    copy_case("envelope_beam.dat", "VIGA.DAT");
    copy_case("envelope_beam.env", "VIGA.ENV");
    run = run_envelope("VIGA.DAT VIGA.ENV --out out");
    ASSERT_EQ(run.status, 0) << run.errors;
  }
  static constexpr double P = 10.0, L = 10.0, kStep = 0.1;
  RunResult run;
};

// grelha keeps the displacements in 4 bytes: a bar's forces are differences
// of terms some thousand times larger, good to a few parts in 10^5 of P.
constexpr double kForce = 5e-5;

TEST_F(BeamTest, OneWheelGivesTheMomentAndShearEnvelopesOfTheClosedForms) {
  // The trailing wheel of M2 stands off the deck at its first positions,
  // the leading one at its last.
  EXPECT_EQ(run.errors,
            "grelha-envelope: note: moving load M2: 40 wheel loads off the deck left out at 40 "
            "of 121 positions (see VIGA-envelope.L)\n");
  EXPECT_TRUE(tmp_is_empty());
  const auto rows = read_csv("out/VIGA-E1-bars.csv");
  ASSERT_EQ(rows.size(), 10u * 11u);
  double largest = 0.0;
  for (const auto& row : rows) {
    const double x = (number(row, "bar") - 1.0) + 0.1 * number(row, "station");
    const double moment = number(row, "moment_max");
    // At a section x: P x (L - x) / L, with the wheel standing at x.
    EXPECT_NEAR(moment, P * x * (L - x) / L, kForce * P * L) << x;
    largest = std::max(largest, moment);
    if (x > 0.0 && x < L) {
      const long position = std::lround(x / kStep) + 1;
      EXPECT_EQ(row.at("moment_max_by"), "M1@" + std::to_string(position)) << x;
      // The same as a distance along the lane: the wheel stands at x.
      const std::string at = row.at("moment_max_by_distance");
      ASSERT_EQ(at.rfind("M1@", 0), 0u) << at;
      EXPECT_NEAR(std::strtod(at.c_str() + 3, nullptr), x, 1e-6) << at;
    }
    EXPECT_NEAR(number(row, "moment_min"), 0.0, 1e-3);
    // A station where the wheel stands takes the worse of the shear's two
    // sides: the left reaction P (L - x) / L with the wheel just past it,
    // minus the right one, -P x / L, with the wheel just before it.
    EXPECT_NEAR(number(row, "shear_max"), P * (L - x) / L, kForce * P) << x;
    EXPECT_NEAR(number(row, "shear_min"), -P * x / L, kForce * P) << x;
  }
  EXPECT_NEAR(largest, P * L / 4.0, kForce * P * L);
  // The largest shear, P, at the supports.
  EXPECT_NEAR(number(rows.front(), "shear_max"), P, kForce * P);
  EXPECT_NEAR(number(rows.back(), "shear_min"), -P, kForce * P);
  // The reactions of the supports run from 0 to P.
  const auto reactions = read_csv("out/VIGA-E1-reactions.csv");
  ASSERT_EQ(reactions.size(), 2u);
  for (const auto& r : reactions) {
    EXPECT_NEAR(number(r, "force_z_max"), P, 1e-4);
    EXPECT_NEAR(number(r, "force_z_min"), 0.0, 1e-4);
  }
  EXPECT_EQ(reactions.front().at("force_z_max_by"), "M1@1");
  EXPECT_EQ(reactions.back().at("force_z_max_by"), "M1@101");
}

// The displacement envelope: under the wheel at midspan the deflection
// there is P L^3 / (48 E I), the largest there is; the end rotations run
// to P L^2 / (16 E I) with the wheel at midspan, and a support does not
// move.
TEST_F(BeamTest, TheDisplacementEnvelopeOfTheClosedForms) {
  const double EI = 2.0e7 * 0.0016;
  const auto rows = read_csv("out/VIGA-E1-displacements.csv");
  ASSERT_EQ(rows.size(), 11u);
  const auto& middle = rows[5];
  EXPECT_EQ(number(middle, "node"), 6.0);
  EXPECT_NEAR(number(middle, "w_min"), -P * L * L * L / (48.0 * EI), 1e-6 * P * L * L * L / EI);
  EXPECT_EQ(middle.at("w_min_by"), "M1@51");
  EXPECT_EQ(number(middle, "w_max"), 0.0);
  EXPECT_EQ(number(rows[0], "w_min"), 0.0);
  // The end rotation's largest over the positions: P a b (L + b) / (6 L E I)
  // at its best, a = L (1 - 1 / sqrt 3).
  const double a = L * (1.0 - 1.0 / std::sqrt(3.0)), b = L - a;
  EXPECT_NEAR(
      std::fabs(number(rows[0], "rotation_y_min")) + std::fabs(number(rows[0], "rotation_y_max")),
      P * a * b * (L + b) / (6.0 * L * EI), 1e-5 * P * L * L / EI);
}

// --csv-comma and --units: the same tables with semicolons, decimal
// commas and each heading with its unit.
TEST_F(BeamTest, TheDecimalCommaTablesHoldTheSameFigures) {
  const RunResult comma = run_envelope("VIGA.DAT VIGA.ENV --out comma --csv-comma --units kN,m");
  ASSERT_EQ(comma.status, 0) << comma.errors;
  const auto point = read_csv("out/VIGA-C-bars.csv");
  const auto rows = read_csv("comma/VIGA-C-bars.csv", ';');
  ASSERT_EQ(rows.size(), point.size());
  const std::map<std::string, std::string> units = {
      {"shear", " [kN]"}, {"moment", " [kN.m]"}, {"torque", " [kN.m]"}};
  for (size_t k = 0; k < rows.size(); ++k) {
    for (const auto& [column, text] : point[k]) {
      std::string heading = column;
      for (const auto& [q, u] : units) {
        if (column == q + "_max" || column == q + "_min") heading += u;
        if (column == q + "_max_by_distance" || column == q + "_min_by_distance") heading += " [m]";
      }
      ASSERT_EQ(rows[k].count(heading), 1u) << heading;
      std::string expected = text;
      if (column.find("_by") == std::string::npos || column.find("distance") != std::string::npos) {
        std::replace(expected.begin(), expected.end(), '.', ',');
      }
      EXPECT_EQ(rows[k].at(heading), expected) << heading;
    }
  }
  EXPECT_EQ(rows[4 * 11 + 10].at("moment_max_by_distance [m]"), "C M1@5");
}

// Tables read by column position keep reading: each table's columns of the
// tool that ran grelha once per position come first, in their order, and
// the concurrent values after them.
TEST_F(BeamTest, TheEarlierColumnsComeFirstAndTheConcurrentValuesAfterThem) {
  const auto heading = [](const std::string& path) {
    const std::string text = read_file(path);
    return text.substr(0, text.find('\n'));
  };
  const auto columns = [](std::string first, const std::vector<std::string>& quantities) {
    for (const std::string& q : quantities) {
      for (const char* end :
           {"_max", "_max_by", "_max_by_distance", "_min", "_min_by", "_min_by_distance"}) {
        first += "," + q + end;
      }
    }
    for (const std::string& q : quantities) {
      for (const char* end : {"_max_", "_min_"}) {
        for (const std::string& other : quantities) {
          if (other != q) first += "," + q + end + other;
        }
      }
    }
    return first;
  };
  EXPECT_EQ(heading("out/VIGA-E1-bars.csv"),
            columns("bar,station,x_over_l", {"shear", "moment", "torque"}));
  EXPECT_EQ(heading("out/VIGA-E1-reactions.csv"),
            columns("node", {"force_z", "moment_x", "moment_y"}));
  EXPECT_EQ(heading("out/VIGA-E1-displacements.csv"),
            columns("node", {"w", "rotation_x", "rotation_y"}));
  EXPECT_EQ(heading("out/VIGA-positions.csv"),
            "moving_load,position,distance,x,y,wheels_on,wheels_off,uniform_off,load_on_deck");
}

TEST_F(BeamTest, TwoWheelsGiveTheAbsoluteLargestMomentUnderTheWheelNearMidspan) {
  const double a = 2.0;
  double largest = 0.0, at = 0.0;
  for (const auto& row : read_csv("out/VIGA-E2-bars.csv")) {
    const double moment = number(row, "moment_max");
    if (moment > largest) {
      largest = moment;
      at = (number(row, "bar") - 1.0) + 0.1 * number(row, "station");
    }
  }
  // P (2L - a)^2 / (8L), under a wheel a / 4 from midspan.
  EXPECT_NEAR(largest, P * (2 * L - a) * (2 * L - a) / (8 * L), kForce * P * L);
  EXPECT_NEAR(std::fabs(at - L / 2), a / 4, 1e-9);
}

TEST_F(BeamTest, CombinationsTakeTheWorstPositionForTheSignOfTheFactor) {
  const double w = 25.0 * 0.12;  // the self weight per metre
  const auto combined = read_csv("out/VIGA-C-bars.csv");
  const auto lifting = read_csv("out/VIGA-U-bars.csv");
  for (size_t k = 0; k < combined.size(); ++k) {
    const double x = (number(combined[k], "bar") - 1.0) + 0.1 * number(combined[k], "station");
    const double own = w * x * (L - x) / 2;  // sagging under the downward weight
    const double wheel = P * x * (L - x) / L;
    EXPECT_NEAR(number(combined[k], "moment_max"), 1.5 * own + 2 * wheel, 1e-4 * P * L) << x;
    EXPECT_NEAR(number(combined[k], "moment_min"), 1.5 * own, 1e-4 * P * L) << x;
    EXPECT_NEAR(number(lifting[k], "moment_max"), own, 1e-4 * P * L) << x;
    EXPECT_NEAR(number(lifting[k], "moment_min"), own - wheel, 1e-4 * P * L) << x;
  }
  const auto& midspan = combined[4 * 11 + 10];  // bar 5, station 10: x = 5
  EXPECT_EQ(midspan.at("moment_max_by"), "C M1@51");
  EXPECT_EQ(lifting[4 * 11 + 10].at("moment_min_by"), "U M1@51");
}

TEST_F(BeamTest, TheListingIsInTheProgramsManner) {
  const std::vector<std::string> lines = lines_of(read_file("out/VIGA-envelope.L"));
  ASSERT_GT(lines.size(), 100u);
  EXPECT_EQ(read_file("out/VIGA-envelope.L").back(), '\n');
  const auto has = [&](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  EXPECT_TRUE(has("     ENVOLTORIA E1: MOMENTO FLETOR AO LONGO DAS BARRAS"));
  // The origin columns as wide as the longest origin, here a distance
  // between steps (of a rotation's largest, at L / sqrt 3 of the span);
  // then the concurrent shear and torque, with the largest moment (the
  // wheel at the station: its shear on one side, P / 2) and with the
  // smallest (the wheel at a support).
  EXPECT_TRUE(
      has("     BARRA   REL X/L       MAXIMO  ORIGEM           MINIMO  ORIGEM      CORTANTE"
          "  M TORCOR   CORTANTE  M TORCOR"));
  EXPECT_TRUE(
      has("        5     10/10        25.000  M1@51             0.000  M1@1           5.000"
          "      0.000      0.000      0.000"));
  EXPECT_TRUE(has("     C = 1.500 x PESO + 2.000 x M1"));
  EXPECT_TRUE(has("     U = 1.000 x PESO - 1.000 x M1"));
  for (const char* picture : {"out/VIGA-E1-M.svg", "out/VIGA-E2-V.svg", "out/VIGA-C-M.svg"}) {
    const std::string svg = read_file(picture);
    EXPECT_EQ(svg.compare(0, 5, "<?xml"), 0) << picture;
    EXPECT_NE(svg.find("class=\"largest\""), std::string::npos) << picture;
    EXPECT_NE(svg.find("class=\"smallest\""), std::string::npos) << picture;
  }
  EXPECT_EQ(read_csv("out/VIGA-positions.csv").size(), 101u + 121u);
}

// One wheel P = 100 over two equal spans of L = 20 m (a bar every 2 m, a
// station every 0.2 m), the lane's steps 0.5 m apart: the extremes between
// the steps, through the whole tool, to its 4-byte figures.  The hogging
// over the middle support is P L / (6 sqrt 3), the wheel at L / sqrt 3 of
// either span (no step); at a station alpha L from a span's outer end the
// largest moment is P L [alpha (1 - alpha) - alpha^2 (1 - alpha^2) / 4].
TEST_F(RunResultTest, TwoSpansTheExtremesBetweenTheSteps) {
  const double P = 100.0, L = 20.0;
  write_file("DUAS.DAT",
             "DUAS VIGAS CONTINUAS\nTESTE\nDOIS VAOS DE 20 M\nNOGL\n"
             "        1   21    1       0.0       0.0      40.0       0.0\n"
             "BARG\n        1   20    1    1    1    2    1    1    0\n"
             "PROP\n        1    1      0.12    0.0016    0.0032       0.4\n"
             "MATL\n        1   2.0E+07   8.0E+06      25.0   1.0E-05\n"
             "RES\n        1    1    1    0\n       11    1    0    0\n       21    1    0    0\n"
             "FIMG\nPESO\nACEG\n        1   20    1      -1.0\nFIMC\nFIME\n");
  write_file("DUAS.ENV",
             "VEHICLE ONE\nWHEEL 0 0 100\n"
             "LANE ALONG START 0 0 DIRECTION 1 0 FROM 0 TO 40 STEP 0.5\n"
             "MOVING M VEHICLE ONE LANE ALONG\n");
  const RunResult r = run_envelope("DUAS.DAT DUAS.ENV --out out");
  ASSERT_EQ(r.status, 0) << r.errors;
  const auto rows = read_csv("out/DUAS-M-bars.csv");
  ASSERT_EQ(rows.size(), 20u * 11u);
  double worst = 0.0, largest = 0.0;
  for (const auto& row : rows) {
    const double x = 2.0 * (number(row, "bar") - 1.0) + 0.2 * number(row, "station");
    const double alpha = (x <= L ? x : 2.0 * L - x) / L;
    const double exact = P * L * (alpha * (1 - alpha) - alpha * alpha * (1 - alpha * alpha) / 4);
    const double moment = number(row, "moment_max");
    worst = std::max(worst, std::fabs(moment - exact) / std::max(exact, 1e-3 * P * L));
    largest = std::max(largest, moment);
  }
  EXPECT_LT(worst, 1e-6);
  // The station nearest 0.4323 L, 8.6 m: 414.844, where the steps saw 414.76.
  EXPECT_NEAR(largest, P * L * (0.43 * 0.57 - 0.43 * 0.43 * (1 - 0.43 * 0.43) / 4), 1e-6 * largest);
  // Over the middle support (bar 11, station 0; bar 10, station 10).
  const double hogging = P * L / (6.0 * std::sqrt(3.0));
  for (const auto& row : {rows[10 * 11], rows[9 * 11 + 10]}) {
    EXPECT_NEAR(-number(row, "moment_min"), hogging, 1e-6 * hogging);
    worst = std::max(worst, std::fabs(number(row, "moment_min") + hogging) / hogging);
    // Between steps: a distance (four decimals at most), not a position's
    // number; in the distances' column to 4-byte precision.
    const std::string by = row.at("moment_min_by");
    EXPECT_TRUE(by == "M@11.547" || by == "M@28.453") << by;
    const std::string at = row.at("moment_min_by_distance");
    ASSERT_EQ(at.rfind("M@", 0), 0u) << at;
    const double s = std::strtod(at.c_str() + 2, nullptr);
    EXPECT_NEAR(std::min(s, 2 * L - s), L / std::sqrt(3.0), 1e-5) << at;
  }
  std::printf(
      "two spans through the tool: every station's largest moment and the hogging within "
      "%.2g relative\n",
      worst);
}

// Station values and resultants of one case of a finished grelha run in
// the current directory, in the order of the tool's CSV rows.
struct CaseValues {
  std::vector<ResultStations> bars;
  std::vector<ResultantRecord> nodes;
};
CaseValues read_case(const std::string& name, int bars, int nodes) {
  CaseValues v;
  DirectFile plo(11, name + ".PLO");
  plo.open_read(kResultStationBytes);
  for (int b = 1; b <= bars; ++b) v.bars.push_back(read_result_stations(plo, b));
  SequentialFile rea(12, name + ".REA");
  rea.open_read();
  read_real_vector(rea, static_cast<size_t>(3 * nodes));
  for (int n = 1; n <= nodes; ++n) v.nodes.push_back(read_resultant_record(rea));
  return v;
}

// The deck: 27 bars, 18 nodes, supports at nodes 1-3 and 16-18.
class DeckTest : public RunResultTest {
 protected:
  void SetUp() override {
    copy_example("PONTE.DAT");
    copy_case("envelope_ponte.env", "PONTE.ENV");
    run = run_envelope("PONTE.DAT PONTE.ENV --out out");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(tmp_is_empty());
  }

  // PONTE.DAT with its load cases replaced by `cases`, run by grelha.
  void run_reference(const std::string& cases) {
    std::string text = read_file(fs::path(GRELHA_EXAMPLES) / "PONTE.DAT");
    text = text.substr(0, text.find("FIMG\n") + 5) + cases + "FIME\n";
    write_file("REF.DAT", text);
    const RunResult r = run_grelha(answers("REF.DAT", "", "S", "S"));
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(read_file("REF.L").find("***ERRO"), std::string::npos);
  }

  // Every value of the set's CSV files, largest and smallest alike, against
  // the reference.  Each grelha run rounds its station values in 4 bytes
  // after differences of larger terms: both sides agree to a few parts in
  // 10^5 of the largest value of its kind.
  void expect_set_equals(const std::string& set, const CaseValues& ref) {
    const auto bars = read_csv("out/PONTE-" + set + "-bars.csv");
    ASSERT_EQ(bars.size(), 27u * 11u);
    const char* names[] = {"shear", "moment", "torque"};
    for (int q = 0; q < 3; ++q) {
      double scale = 1.0;
      for (const ResultStations& s : ref.bars) {
        for (int k = 0; k < 11; ++k) {
          const auto& values = q == 0 ? s.shear : q == 1 ? s.moment : s.torque;
          scale = std::max(scale, std::fabs(static_cast<double>(values[static_cast<size_t>(k)])));
        }
      }
      for (const auto& row : bars) {
        const auto b = static_cast<size_t>(number(row, "bar") - 1);
        const auto k = static_cast<size_t>(number(row, "station"));
        const ResultStations& s = ref.bars[b];
        const double expected = static_cast<double>(q == 0   ? s.shear[k]
                                                    : q == 1 ? s.moment[k]
                                                             : s.torque[k]);
        for (const char* end : {"_max", "_min"}) {
          EXPECT_NEAR(number(row, names[q] + std::string(end)), expected, 2e-5 * scale)
              << set << " bar " << b + 1 << " station " << k << " " << names[q] << end;
        }
      }
    }
    // The resultants: each run writes values below 0.001 as 0, so rounding
    // residues differ by a few thousandths besides.
    const auto nodes = read_csv("out/PONTE-" + set + "-reactions.csv");
    ASSERT_EQ(nodes.size(), 6u);
    const char* components[] = {"force_z", "moment_x", "moment_y"};
    for (int c = 0; c < 3; ++c) {
      const auto value = [c](const ResultantRecord& r) {
        return static_cast<double>(c == 0 ? r.force_z : c == 1 ? r.moment_x : r.moment_y);
      };
      double scale = 0.0;
      for (const ResultantRecord& r : ref.nodes) scale = std::max(scale, std::fabs(value(r)));
      for (const auto& row : nodes) {
        const ResultantRecord& r = ref.nodes[static_cast<size_t>(number(row, "node") - 1)];
        for (const char* end : {"_max", "_min"}) {
          EXPECT_NEAR(number(row, components[c] + std::string(end)), value(r), 2e-5 * scale + 5e-3)
              << set << " node " << r.node << " " << components[c] << end;
        }
      }
    }
  }

  RunResult run;
};

TEST_F(DeckTest, ACombinationEqualsOneCaseHoldingTheLoadsTimesTheirFactors) {
  // 1.35 PESO + 1.5 TREM - 0.5 TEMP written out as one load case.
  run_reference(
      "COMB\n"
      "ACEG\n"
      "        1   27    1     -1.35\n"
      "CBR\n"
      "        2    1    -112.5       0.0       0.5\n"
      "        3    1    -112.5       0.0       0.0\n"
      "        3    1    -112.5       0.0       0.5\n"
      "        7    1    -112.5       0.0       0.5\n"
      "        8    1    -112.5       0.0       0.0\n"
      "        8    1    -112.5       0.0       0.5\n"
      "CBRG\n"
      "        6   10    1    1      -7.5       1.0       0.0\n"
      "TPTG\n"
      "        1   15    1       0.0      -5.0\n"
      "FIM\n"
      "FIMC\n");
  expect_set_equals("C", read_case("COMB", 27, 18));
}

TEST_F(DeckTest, AWheelInsideACellActsAsItsPartsOnTheBoundingBars) {
  // 100 kN at (6, 1), in the cell between the girders y = 0 (bar 2) and
  // y = 2.5 (bar 7), 4 m between cross beams and 2.5 m across: the lever
  // rule across gives 60 kN at the middle of bar 2 and 40 kN at the middle
  // of bar 7; run as two cases and added up.
  run_reference(
      "PARTA\nCBR\n        2    1     -60.0       0.0       0.5\nFIMC\n"
      "PARTB\nCBR\n        7    1     -40.0       0.0       0.5\nFIMC\n");
  CaseValues sum = read_case("PARTA", 27, 18);
  const CaseValues b = read_case("PARTB", 27, 18);
  for (size_t k = 0; k < sum.bars.size(); ++k) {
    for (size_t j = 0; j < 11; ++j) {
      sum.bars[k].shear[j] += b.bars[k].shear[j];
      sum.bars[k].moment[j] += b.bars[k].moment[j];
      sum.bars[k].torque[j] += b.bars[k].torque[j];
    }
  }
  for (size_t n = 0; n < sum.nodes.size(); ++n) {
    sum.nodes[n].force_z += b.nodes[n].force_z;
    sum.nodes[n].moment_x += b.nodes[n].moment_x;
    sum.nodes[n].moment_y += b.nodes[n].moment_y;
  }
  expect_set_equals("EWP", sum);
}

TEST_F(DeckTest, AVehicleParkedAtOnePositionEqualsThatPositionsCase) {
  // The case TREM of PONTE.DAT holds the loads of the parked vehicle TP.
  copy_example("PONTE.DAT");
  const RunResult r = run_grelha(answers("PONTE.DAT", "", "N", "S"));
  ASSERT_EQ(r.status, 0) << r.errors;
  expect_set_equals("ETP", read_case("TREM", 27, 18));
  const auto positions = read_csv("out/PONTE-positions.csv");
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(number(positions[0], "load_on_deck"), 6 * 75.0 + 5.0 * 20.0);
}

TEST_F(RunResultTest, TheExampleRunsClean) {
  copy_example("PONTE.DAT");
  copy_example("PONTE.ENV");
  const RunResult r = run_envelope("PONTE.DAT PONTE.ENV --out out");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");  // no wheel off the deck
  EXPECT_TRUE(tmp_is_empty());
  const auto positions = read_csv("out/PONTE-positions.csv");
  ASSERT_EQ(positions.size(), 2u * 69u);
  for (const auto& p : positions) {
    EXPECT_EQ(number(p, "load_on_deck"), 6 * 75.0 + 5.0 * 3.0);  // wheels and 3 m of 5 kN/m
  }
  for (const char* set : {"ELUC", "ELUB", "SERV", "ELU"}) {
    EXPECT_TRUE(fs::exists(std::string("out/PONTE-") + set + "-M.svg")) << set;
  }
}

// Bad input in the tool's file: one line naming the line, status 2, no
// output and no private directory left.
TEST_F(RunResultTest, BadInputIsOneLineWithItsLineNumberAndNothingWritten) {
  copy_example("PONTE.DAT");
  const std::string head = "VEHICLE V\nWHEEL 0 0 10\n";
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"COMBINATION C 1.35 PESSO\n",
       "T.ENV, line 1: COMBINATION C: PESSO is no load case of the data file and no moving load"},
      {head + "LANE FAR START 100 100 DIRECTION 1 0 FROM 0 TO 10 STEP 1\n"
              "MOVING M VEHICLE V LANE FAR\nENVELOPE E M\n",
       "T.ENV, line 4: MOVING M: vehicle V on lane FAR misses the deck at every position"},
      {head + "LANE L START 0 0 DIRECTION 1 0 FROM 0 TO 10 STEP 0\n",
       "T.ENV, line 3: LANE: the step must be greater than 0"},
      {head + "WHEEL 0 O 10\nENVELOPE E PESO\n",
       "T.ENV, line 3: WHEEL: the offset across the vehicle 'O' is not a number"},
      {"ENVELOPE PESO TREM\n", "T.ENV, line 1: PESO is the name of a load case of the data file"},
      {"ENVELOPE E C\nCOMBINATION C PESO\nCOMBINATION D C\n",
       "T.ENV, line 3: COMBINATION D: C is no load case of the data file and no moving load"},
  };
  for (const auto& c : cases) {
    write_file("T.ENV", c.input);
    const RunResult r = run_envelope("PONTE.DAT T.ENV --out out");
    EXPECT_EQ(r.status, 2) << c.input;
    EXPECT_EQ(r.errors, "grelha-envelope: " + c.message + "\n") << c.input;
    EXPECT_FALSE(fs::exists("out")) << c.input;
    EXPECT_TRUE(tmp_is_empty()) << c.input;
  }
}

TEST_F(RunResultTest, ErrorsInTheDataAndFailuresOfTheRunWriteNothing) {
  std::string data = read_file(fs::path(GRELHA_EXAMPLES) / "PONTE.DAT");
  data.replace(data.find("        2    1     -75.0"), 9, "       99");
  write_file("BAD.DAT", data);
  write_file("T.ENV",
             "VEHICLE V\nWHEEL 0 0 10\nLANE L START 0 2.5 DIRECTION 1 0 FROM 0 TO 20 STEP 1\n"
             "MOVING M VEHICLE V LANE L\nENVELOPE E M PESO\n");
  const RunResult bad = run_envelope("BAD.DAT T.ENV --out out");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.errors,
            "grelha-envelope: BAD.DAT: grelha finds errors in the data, the first in load case "
            "TREM: ***ERRO: BARRA   99 NAO DEFINIDA***; run grelha on it with consistency "
            "reports to see them all\n");
  EXPECT_FALSE(fs::exists("out"));
  EXPECT_TRUE(tmp_is_empty());

  copy_example("PONTE.DAT");
  // No grelha to run: the option that named it is gone.
  const RunResult old_option = run_envelope("--grelha ./grelha PONTE.DAT T.ENV --out out");
  EXPECT_EQ(old_option.status, 2);
  EXPECT_EQ(old_option.errors.rfind("grelha-envelope: unknown option '--grelha'", 0), 0u)
      << old_option.errors;
  EXPECT_FALSE(fs::exists("out"));

  // Results past the 4-byte reals: a combination's factors, a wheel's load.
  const struct {
    const char* input;
    const char* line;
  } overflows[] = {
      {"VEHICLE V\nWHEEL 0 0 10\nLANE L START 1 2.5 DIRECTION 1 0 FROM 0 TO 20 STEP 1\n"
       "MOVING M VEHICLE V LANE L\nCOMBINATION C 1e38 PESO + 1e38 M\n",
       "grelha-envelope: O.ENV: COMBINATION C: its results are not finite numbers (an overflow "
       "past 3.4E38): its factors are too large\n"},
      {"VEHICLE V\nWHEEL 0 0 1e300\nLANE L START 1 2.5 DIRECTION 1 0 FROM 0 TO 20 STEP 1\n"
       "MOVING M VEHICLE V LANE L\nENVELOPE E M\n",
       "grelha-envelope: O.ENV: MOVING M: its results are not finite numbers (an overflow past "
       "3.4E38): the loads of vehicle V are too large for the deck\n"},
  };
  for (const auto& o : overflows) {
    write_file("O.ENV", o.input);
    const RunResult r = run_envelope("PONTE.DAT O.ENV --out out");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors.substr(r.errors.find("grelha-envelope: O.ENV")), o.line);
    EXPECT_FALSE(fs::exists("out"));
    EXPECT_TRUE(tmp_is_empty());
  }

  // An output that cannot take its place: none of them is written.
  fs::create_directories("out/T-E-T.svg");
  const RunResult blocked = run_envelope("PONTE.DAT T.ENV --out out");
  EXPECT_EQ(blocked.status, 2);
  EXPECT_NE(blocked.errors.find("out/T-E-T.svg"), std::string::npos) << blocked.errors;
  EXPECT_EQ(directory_names("out"), "T-E-T.svg ");
  EXPECT_TRUE(tmp_is_empty());

  const RunResult help = run_envelope("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.console.compare(0, 23, "Usage: grelha-envelope "), 0);
}

// A moving load that no combination or envelope takes: its own envelope
// outputs, under its name, the same values as an envelope of it alone.
TEST_F(RunResultTest, AMovingLoadOnItsOwnHasItsOwnOutputs) {
  copy_example("PONTE.DAT");
  const std::string vehicle =
      "VEHICLE V\nWHEEL 0 -1 10\nWHEEL 0 1 10\n"
      "LANE L START -2 4.5 DIRECTION 1 0 FROM 0 TO 24 STEP 0.5\nMOVING M VEHICLE V LANE L\n";
  write_file("A.ENV", vehicle);
  write_file("B.ENV", vehicle + "ENVELOPE E M\n");
  ASSERT_EQ(run_envelope("PONTE.DAT A.ENV --out out --html").status, 0);
  ASSERT_EQ(run_envelope("PONTE.DAT B.ENV --out out").status, 0);
  for (const char* f : {"A-M-bars.csv", "A-M-reactions.csv", "A-M-M.svg", "A-M-V.svg", "A-M-T.svg",
                        "A-envelope.L", "A-positions.csv", "A-envelope.html"}) {
    EXPECT_TRUE(fs::exists(fs::path("out") / f)) << f;
  }
  EXPECT_EQ(read_file("out/A-M-bars.csv"), read_file("out/B-E-bars.csv"));
  EXPECT_NE(read_file("out/A-envelope.L").find("CARGA MOVEL M"), std::string::npos);
  EXPECT_NE(read_file("out/A-envelope.html").find("CARGA MOVEL M: VEICULO V NA FAIXA L"),
            std::string::npos);
}

// An influence surface's value at a node is what a run of grelha gives
// with a unit load at that node: at every node of the deck (each on the
// surface's grid), for a surface of every kind; its outputs, the line
// along a lane among them.
TEST_F(RunResultTest, AnInfluenceSurfaceAtANodeIsGrelhasRunOfAUnitLoadThere) {
  copy_example("PONTE.DAT");
  // Each surface, and its value in grelha's tables of a case.
  struct Surface {
    const char* name;
    const char* line;
    const char* table;  // of grelha --csv
    int item;           // bar or node
    int station;        // the row of the bar's eleven; -1: a node's row
    const char* column;
  };
  const Surface surfaces[] = {
      {"MB", "BAR 7 STATION 5 QUANTITY M LANE L", "forces-along-bars", 7, 5, "bending_moment"},
      {"VB", "BAR 12 STATION 3 QUANTITY V", "forces-along-bars", 12, 3, "shear"},
      {"VE", "BAR 2 STATION 10 QUANTITY V", "forces-along-bars", 2, 10, "shear"},
      {"TX", "BAR 19 STATION 4 QUANTITY T", "forces-along-bars", 19, 4, "torque"},
      {"RA", "REACTION 1 FZ", "resultants", 1, -1, "force_z"},
      {"RMX", "REACTION 17 MX", "resultants", 17, -1, "moment_x"},
      {"DZ", "NODE 11 DZ", "displacements", 11, -1, "w"},
      {"RX", "NODE 8 RX", "displacements", 8, -1, "rotation_x"},
      {"RY", "NODE 5 RY", "displacements", 5, -1, "rotation_y"},
  };
  std::string input = "LANE L START 0 2.5 DIRECTION 1 0 FROM 0 TO 20 STEP 1\n";
  for (const Surface& f : surfaces)
    input += "INFLUENCE " + std::string(f.name) + " " + f.line + "\n";
  write_file("I.ENV", input);
  const RunResult r = run_envelope("PONTE.DAT I.ENV --out out --html --units kN,m");
  ASSERT_EQ(r.status, 0) << r.errors;
  for (const char* f : {"I-MB-influence.csv", "I-MB-influence.svg", "I-MB-line.csv",
                        "I-RA-influence.csv", "I-RA-influence.svg", "I-DZ-influence.svg"}) {
    EXPECT_TRUE(fs::exists(fs::path("out") / f)) << f;
  }
  EXPECT_NE(read_file("out/I-envelope.html").find("SUPERFICIE DE INFLUENCIA MB"),
            std::string::npos);
  // grelha with a unit load (downwards) at each node in a case of its own.
  constexpr int kNodes = 18;
  std::string data = read_file("PONTE.DAT");
  std::string cases;
  for (int n = 1; n <= kNodes; ++n) {
    cases += "N" + std::to_string(n) + "\nCNO\n    " + i5(n) + f10(-1.0) + "\nFIMC\n";
  }
  data = data.substr(0, data.find("FIMG\n") + 5) + cases + "FIME\n";
  write_file("UNIT.DAT", data);
  ASSERT_EQ(run_grelha_args({"--csv", "UNIT.DAT"}).status, 0);
  // Node n's place in plan: PONTE's nodes run across the deck (y 0, 2.5, 5)
  // and along it every 4 m.
  const auto place = [](int n) {
    return std::pair<double, double>{4.0 * ((n - 1) / 3), 2.5 * ((n - 1) % 3)};
  };
  for (const Surface& f : surfaces) {
    std::map<std::pair<double, double>, double> on_grid;
    double scale = 0.0;
    for (const auto& row : read_csv(std::string("out/I-") + f.name + "-influence.csv")) {
      if (row.at("value").empty()) continue;  // off the deck
      on_grid[{number(row, "x"), number(row, "y")}] = number(row, "value");
      scale = std::max(scale, std::fabs(number(row, "value")));
    }
    double worst = 0.0;
    for (int n = 1; n <= kNodes; ++n) {
      const auto rows = read_csv("UNIT-N" + std::to_string(n) + "-" + f.table + ".csv");
      const size_t row = f.station >= 0 ? static_cast<size_t>(11 * (f.item - 1) + f.station)
                                        : static_cast<size_t>(f.item - 1);
      ASSERT_LT(row, rows.size()) << f.table;
      const double grelha = number(rows[row], f.column);
      const auto it = on_grid.find(place(n));
      ASSERT_NE(it, on_grid.end()) << f.name << " node " << n;
      // grelha's 4-byte displacements and station values.
      EXPECT_NEAR(it->second, grelha, 1e-5 * scale) << f.name << " node " << n;
      worst = std::max(worst, std::fabs(it->second - grelha) / scale);
    }
    std::printf("influence surface %s at the 18 nodes: within %.2g of its largest value\n", f.name,
                worst);
  }
  // Along the lane, at x = 12 (node 11): the same.
  const double at_11 =
      number(read_csv("UNIT-N11-forces-along-bars.csv")[11 * 6 + 5], "bending_moment");
  bool seen = false;
  for (const auto& row : read_csv("out/I-MB-line.csv")) {
    if (number(row, "distance") == 12.0) {
      EXPECT_NEAR(number(row, "value"), at_11, 1e-5);
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

TEST_F(RunResultTest, WheelsOffTheDeckAreLeftOutAndNoted) {
  copy_example("PONTE.DAT");
  // Wheels 1 m to either side of y = 4.5: the left one falls off the deck.
  write_file("T.ENV",
             "VEHICLE V\nWHEEL 0 1 10\nWHEEL 0 -1 10\n"
             "LANE L START 0 4.5 DIRECTION 1 0 FROM 2 TO 6 STEP 2\n"
             "LANE K START 6 4.5 DIRECTION 1 0 FROM 0 TO 0 STEP 2\n"
             "MOVING M VEHICLE V LANE L\nMOVING N VEHICLE V LANE K\n"
             "ENVELOPE E M\nENVELOPE F N\n");
  const RunResult r = run_envelope("PONTE.DAT T.ENV --out out");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors,
            "grelha-envelope: note: moving load M: 3 wheel loads off the deck left out at 3 of 3 "
            "positions (see T-envelope.L)\n"
            "grelha-envelope: note: moving load N: 1 wheel load off the deck left out at 1 of 1 "
            "positions (see T-envelope.L)\n");
  const auto positions = read_csv("out/T-positions.csv");
  ASSERT_EQ(positions.size(), 4u);
  for (const auto& row : positions) {
    EXPECT_EQ(row.at("wheels_on"), "1");
    EXPECT_EQ(row.at("wheels_off"), "1");
    EXPECT_EQ(row.at("load_on_deck"), "10");
  }
  // Parked: the supports take the one wheel on the deck.
  double reactions = 0.0;
  for (const auto& row : read_csv("out/T-F-reactions.csv")) reactions += number(row, "force_z_max");
  EXPECT_NEAR(reactions, 10.0, 1e-3);
}

}  // namespace
}  // namespace grelha::testing

#endif  // GRELHA_ENVELOPE_EXE
