// Whole runs checked against the mechanics of small grillages whose answers
// are known in closed form: the displacements, the bar end forces, the
// nodal resultants with the equilibrium check and the forces along bars as
// the listing prints them, and the REA and PLO files each case leaves.
// Section of the data files: E = 2.0E7, I = 0.0016, G = 8.0E6, J = 0.0032,
// so EI = 32000 and GJ = 25600.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "loading/side_file_names.h"
#include "run/fatal_error.h"
#include "tests/run_harness.h"
#include "tests/support/results_test_files.h"

namespace grelha::testing {
namespace {

constexpr double kEI = 32000.0;
constexpr double kGJ = 25600.0;
constexpr double k3 = 0.0005;  // half a unit of the last of three decimals

// The listing of one case, from its heading to the next case's.
class CaseListing {
 public:
  CaseListing(const std::string& listing, const std::string& case_name) {
    const std::vector<std::string> all = lines_of(listing);
    const std::string heading = "     CARREGAMENTO: " + case_name;
    auto at = std::find_if(all.begin(), all.end(), [&](const std::string& l) {
      return l.compare(0, heading.size(), heading) == 0;
    });
    EXPECT_NE(at, all.end()) << case_name;
    for (auto l = at; l != all.end(); ++l) {
      if (l != at && l->compare(0, 19, "     CARREGAMENTO: ") == 0) break;
      lines_.push_back(*l);
    }
  }

  // Line k of the data under the report titled title (title, blank,
  // column names, rule, blank, data).
  std::string line(const std::string& title, size_t k) const {
    auto at = std::find(lines_.begin(), lines_.end(), "     " + title);
    if (at == lines_.end() || static_cast<size_t>(lines_.end() - at) <= 5 + k) return "";
    return *(at + 5 + static_cast<long>(k));
  }
  bool has(const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  // Node n: displacement Z, rotation X, rotation Y.
  std::vector<double> displacement(int n) const {
    return tail(line("DESLOCAMENTOS NODAIS", static_cast<size_t>(n - 1)), 3);
  }
  // Bar b, end 1 or 2: shear, moment, torque.
  std::vector<double> end_forces(int b, int end) const {
    return tail(line("ESFORCOS NAS EXTREMIDADES DAS BARRAS",
                     3 * static_cast<size_t>(b - 1) + static_cast<size_t>(end - 1)),
                3);
  }
  std::vector<double> resultant(int n) const {
    return tail(line("RESULTANTES NODAIS", static_cast<size_t>(n - 1)), 3);
  }
  // The k-th printed diagram (from 0), station s = 0 to 10: shear, moment,
  // torque.  Each diagram is a line " " and eleven station lines.
  std::vector<double> station(size_t diagram, size_t s) const {
    auto at = std::find(lines_.begin(), lines_.end(), "     ESFORCOS AO LONGO DAS BARRAS");
    const size_t k = 4 + 12 * diagram + 1 + s;
    if (at == lines_.end() || static_cast<size_t>(lines_.end() - at) <= k) return {};
    return tail(*(at + static_cast<long>(k)), 3);
  }
  std::string percent_error_line() const {
    for (const std::string& l : lines_) {
      if (l.compare(0, 20, "     ERRO PERCENTUAL") == 0) return l;
    }
    return "";
  }

 private:
  static std::vector<double> tail(const std::string& line, size_t n) {
    std::vector<double> v = numbers_of(line);
    if (v.size() < n) return {};
    return std::vector<double>(v.end() - static_cast<long>(n), v.end());
  }
  std::vector<std::string> lines_;
};

void expect_near(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                 const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k], want[k], tolerance) << what << " [" << k << "]";
  }
}

// Runs a data file of tests/cases and returns its listing.
std::string run_case_file(const std::string& name, const std::string& annul = "N") {
  copy_case(name, "T.DAT");
  const RunResult r = run_grelha(answers("T.DAT", "", "N", annul));
  EXPECT_EQ(r.status, 0) << name << ": " << r.errors;
  EXPECT_EQ(r.errors, "") << name;
  return read_file("T.L");
}

TEST(ResultsRun, CantileverTipLoadGivesTheBeamFormulasAndBalances) {
  // L = 4, tip load P = -10 at node 2.
  ScratchDir dir;
  const CaseListing c(run_case_file("cantilever.dat"), "PONTA");
  const double p = -10.0, l = 4.0;
  expect_near(c.displacement(2), {p * l * l * l / (3 * kEI), 0.0, -p * l * l / (2 * kEI)}, 5e-8,
              "tip: PL^3/3EI and PL^2/2EI");
  expect_near(c.end_forces(1, 1), {-p, p * l, 0.0}, k3, "clamp: shear P, moment PL");
  expect_near(c.end_forces(1, 2), {-p, 0.0, 0.0}, k3, "tip");
  expect_near(c.resultant(1), {-p, 0.0, p * l}, k3, "reaction");
  // The free node's residue is below 0.001: printed as exact zeros.
  EXPECT_EQ(c.line("RESULTANTES NODAIS", 1),
            "       2                 0.000                    0.000                    0.000");
  EXPECT_EQ(c.percent_error_line(),
            "     ERRO PERCENTUAL " + std::string(46, '.') + "  0.0000000 %");
  // The diagram: constant shear, moment straight from PL to 0.
  for (size_t s = 0; s <= 10; ++s) {
    expect_near(c.station(0, s), {-p, p * l * (1.0 - static_cast<double>(s) / 10.0), 0.0}, k3,
                "station " + std::to_string(s));
  }
}

TEST(ResultsRun, CantileverSideFilesHoldTheResultantsAndTheResultsForm) {
  ScratchDir dir;
  run_case_file("cantilever.dat");
  // L = 4, P = -10 at the tip: the clamp holds -P and PL = -40, the moment
  // is PL / 2 half way along the bar, and there is no torque.
  // REA: the negated loads of the case, then one record per node.
  SequentialFile rea(12, "PONTA.REA");
  rea.open_update();
  EXPECT_EQ(read_real_vector(rea, 6), (std::vector<float>{0, 0, 0, 10.0f, 0, 0}));
  const ResultantRecord n1 = read_resultant_record(rea);
  const ResultantRecord n2 = read_resultant_record(rea);
  EXPECT_EQ(n1.node, 1);
  EXPECT_NEAR(n1.force_z, 10.0f, 1e-4f);
  EXPECT_NEAR(n1.moment_y, -40.0f, 1e-4f);
  EXPECT_EQ(n2.node, 2);
  EXPECT_EQ(n2.force_z, 0.0f);
  EXPECT_THROW(rea.read(), FatalError);
  // PLO: the results form, 544 bytes per bar.
  EXPECT_EQ(std::filesystem::file_size("PONTA.PLO"), kResultStationBytes);
  DirectFile plo(11, "PONTA.PLO");
  plo.open(kResultStationBytes);
  const ResultStations s = read_result_stations(plo, 1);
  EXPECT_EQ(s.length, 4.0f);
  EXPECT_NEAR(s.shear[7], 10.0f, 1e-4f);
  EXPECT_NEAR(s.moment[0], -40.0f, 1e-4f);
  EXPECT_NEAR(s.moment[5], -20.0f, 1e-4f);
  EXPECT_EQ(s.torque[3], 0.0f);
}

TEST(ResultsRun, AnnulledDiagramsPrintNoStationsButThePloFileIsRewritten) {
  ScratchDir dir;
  const std::string listing = run_case_file("cantilever.dat", "S");
  EXPECT_EQ(listing.find("ESFORCOS AO LONGO DAS BARRAS"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size("PONTA.PLO"), kResultStationBytes);
  DirectFile plo(11, "PONTA.PLO");
  plo.open(kResultStationBytes);
  EXPECT_EQ(read_result_stations(plo, 1).length, 4.0f);
}

TEST(ResultsRun, WithoutLoadCasesTheClosingLinesEndTheListingChosenAtTheStart) {
  // The cantilever with its case taken out: FIME right after FIMG.
  std::string data = case_text("cantilever.dat");
  const size_t from = data.find("PONTA");
  const size_t to = data.find("FIME");
  ASSERT_LT(from, to);
  data.erase(from, to - from);
  const std::string closing = "     - Analise completa - fim do processamento \r\n\r\n1\r\n";
  for (const std::string unit : {"", "1"}) {
    ScratchDir dir;
    write_file("T.DAT", data);
    const RunResult r = run_grelha(answers("T.DAT", unit, "N", "N"));
    EXPECT_EQ(r.status, 0) << r.errors;
    const std::string listing = unit.empty() ? read_file("T.L") : r.console;
    EXPECT_EQ(listing.find("CARREGAMENTO:"), std::string::npos) << unit;
    const size_t at = listing.find(closing);
    ASSERT_NE(at, std::string::npos) << unit;
    if (unit.empty()) {
      EXPECT_EQ(at + closing.size(), listing.size());
      EXPECT_EQ(r.console.find("fim do processamento"), std::string::npos);
    }
  }
}

TEST(ResultsRun, FixedFixedBeamGivesTheClampedMomentsAndTheStepsInTheRightPlace) {
  // L = 10, both ends clamped; P = -10 or w = -2.
  ScratchDir dir;
  const std::string listing = run_case_file("fixed_fixed.dat");
  const double p = -10.0, w = -2.0, l = 10.0;

  // Midspan load: PL/8 at the ends and at midspan, opposite signs.
  const CaseListing mid(listing, "MEIO");
  expect_near(mid.end_forces(1, 1), {-p / 2, p * l / 8, 0.0}, k3, "MEIO initial");
  expect_near(mid.end_forces(1, 2), {p / 2, p * l / 8, 0.0}, k3, "MEIO final");
  expect_near(mid.station(0, 5), {-p / 2, -p * l / 8, 0.0}, k3, "MEIO at the load");
  expect_near(mid.station(0, 6), {p / 2, -p * l / 8 + p / 2 * 1.0, 0.0}, k3, "MEIO past it");
  expect_near(mid.resultant(1), {-p / 2, 0.0, p * l / 8}, k3, "MEIO reaction 1");
  expect_near(mid.resultant(2), {-p / 2, 0.0, -p * l / 8}, k3, "MEIO reaction 2");

  // Uniform load: wL^2/12 at the ends, wL^2/24 at midspan, no shear there.
  const CaseListing unif(listing, "UNIF");
  expect_near(unif.end_forces(1, 1), {-w * l / 2, w * l * l / 12, 0.0}, k3, "UNIF initial");
  expect_near(unif.station(0, 5), {0.0, -w * l * l / 24, 0.0}, k3, "UNIF midspan");
  for (size_t s = 0; s <= 10; ++s) {
    const double x = l * static_cast<double>(s) / 10.0;
    expect_near(unif.station(0, s),
                {-w * l / 2 + w * x, w * l * l / 12 - w * l / 2 * x + w * x * x / 2, 0.0}, k3,
                "UNIF station " + std::to_string(s));
  }

  // Load at x = 3, exactly on station 3/10: the station shows the shear
  // before the load, the next one the shear after it; R1 = P b^2 (3a + b) / L^3,
  // M1 = P a b^2 / L^2, M2 = P a^2 b / L^2.
  const CaseListing third(listing, "TERCO");
  const double a = 3.0, b = 7.0;
  const double r1 = -p * b * b * (3 * a + b) / (l * l * l);
  expect_near(third.end_forces(1, 1), {r1, p * a * b * b / (l * l), 0.0}, k3, "TERCO initial");
  expect_near(third.end_forces(1, 2), {r1 + p, p * a * a * b / (l * l), 0.0}, k3, "TERCO final");
  EXPECT_NEAR(third.station(0, 3)[0], r1, k3);
  EXPECT_NEAR(third.station(0, 4)[0], r1 + p, k3);
  EXPECT_NEAR(third.station(0, 3)[1], p * a * b * b / (l * l) + r1 * a, k3);

  // Loads at the two ends go straight into the supports: no shear and no
  // moment inside the bar, only the end shears and the reactions.
  const CaseListing ends(listing, "PONTAS");
  expect_near(ends.end_forces(1, 1), {10.0, 0.0, 0.0}, k3, "PONTAS initial");
  expect_near(ends.end_forces(1, 2), {-4.0, 0.0, 0.0}, k3, "PONTAS final");
  expect_near(ends.resultant(1), {10.0, 0.0, 0.0}, k3, "PONTAS reaction 1");
  expect_near(ends.resultant(2), {4.0, 0.0, 0.0}, k3, "PONTAS reaction 2");
  for (size_t s = 1; s <= 10; ++s) {
    expect_near(ends.station(0, s), {0.0, 0.0, 0.0}, k3, "PONTAS station " + std::to_string(s));
  }
  for (const char* name : {"MEIO", "UNIF", "TERCO", "PONTAS"}) {
    EXPECT_EQ(CaseListing(listing, name).percent_error_line(),
              "     ERRO PERCENTUAL " + std::string(46, '.') + "  0.0000000 %")
        << name;
  }
}

TEST(ResultsRun, TwoSpanContinuousBeamHasWL2Over8AtTheMiddleSupport) {
  // Spans of 5 under w = -2 on three simple supports.
  ScratchDir dir;
  const CaseListing c(run_case_file("continuous.dat"), "UNIF");
  const double w = -2.0, l = 5.0;
  expect_near(c.end_forces(1, 2), {5 * w * l / 8, w * l * l / 8, 0.0}, k3, "bar 1 at the support");
  expect_near(c.end_forces(2, 1), {-5 * w * l / 8, w * l * l / 8, 0.0}, k3, "bar 2 at the support");
  expect_near(c.end_forces(1, 1), {-3 * w * l / 8, 0.0, 0.0}, k3, "bar 1 at its end");
  expect_near(c.resultant(1), {-3 * w * l / 8, 0.0, 0.0}, k3, "end reaction");
  expect_near(c.resultant(2), {-10 * w * l / 8, 0.0, 0.0}, k3, "middle reaction");
  expect_near(c.resultant(3), {-3 * w * l / 8, 0.0, 0.0}, k3, "end reaction");
  // The end rotation of a propped span: w L^3 / 48 EI.
  EXPECT_NEAR(c.displacement(1)[2], -w * l * l * l / (48 * kEI), 5e-8);
}

TEST(ResultsRun, RightAngleGridTurnsTheBendingOfOneArmIntoTorqueInTheOther) {
  // Arm 1 from the clamp along X to (4, 0), arm 2 along Y to (4, 4), P = -10.
  ScratchDir dir;
  const CaseListing c(run_case_file("right_angle_grid.dat"), "CANTO");
  const double p = -10.0, l = 4.0;
  // Arm 2 is a cantilever from node 2: moment PL where it meets arm 1 ...
  expect_near(c.end_forces(2, 1), {-p, p * l, 0.0}, k3, "arm 2 at node 2");
  // ... which arm 1 carries as its torque, with shear P and moment PL.
  expect_near(c.end_forces(1, 1), {-p, p * l, p * l}, k3, "arm 1 at the clamp");
  expect_near(c.end_forces(1, 2), {-p, 0.0, p * l}, k3, "arm 1 at node 2");
  // The corner falls by the bending of both arms and the twist of arm 1.
  const double twist = p * l * l / kGJ;
  expect_near(c.displacement(2), {p * l * l * l / (3 * kEI), twist, -p * l * l / (2 * kEI)}, 5e-8,
              "node 2");
  expect_near(c.displacement(3),
              {2 * p * l * l * l / (3 * kEI) + twist * l, twist + p * l * l / (2 * kEI),
               -p * l * l / (2 * kEI)},
              5e-8, "node 3");
  // The clamp holds Z and the moment of the load about it: (4, 4, 0) x (0, 0, P).
  expect_near(c.resultant(1), {-p, -p * l, p * l}, k3, "clamp");
  expect_near(c.resultant(2), {0.0, 0.0, 0.0}, 0.0, "node 2");
  expect_near(c.resultant(3), {0.0, 0.0, 0.0}, 0.0, "node 3");
  const std::vector<double> error = numbers_of(c.percent_error_line());
  ASSERT_EQ(error.size(), 1u);
  EXPECT_LT(std::abs(error[0]), 1e-4);
}

TEST(ResultsRun, SpringReactionOpposesItsDisplacement) {
  // Node 2 rests on a spring k = 1000 alone (its bar is hinged at both
  // ends): w = P/k.  Node 4, the tip of a cantilever of stiffness 3EI/L^3 =
  // 1500 on a spring of 1500: w = P/3000, half of the load in each.
  ScratchDir dir;
  const CaseListing c(run_case_file("springs.dat"), "MOLAS");
  const double p = -10.0;
  EXPECT_NEAR(c.displacement(2)[0], p / 1000.0, 5e-8);
  expect_near(c.resultant(2), {-p, 0.0, 0.0}, k3, "spring alone");
  expect_near(c.end_forces(1, 1), {0.0, 0.0, 0.0}, k3, "hinged bar");
  EXPECT_NEAR(c.displacement(4)[0], p / 3000.0, 5e-8);
  expect_near(c.resultant(4), {-p / 2, 0.0, 0.0}, k3, "spring at the tip");
  expect_near(c.end_forces(2, 1), {-p / 2, p / 2 * 4.0, 0.0}, k3, "cantilever clamp");
  expect_near(c.resultant(3), {-p / 2, 0.0, p / 2 * 4.0}, k3, "clamp reaction");
  EXPECT_EQ(c.percent_error_line(),
            "     ERRO PERCENTUAL " + std::string(46, '.') + "  0.0000000 %");
}

TEST(ResultsRun, HingedEndWithALoadOnItsBarActsLikeAPinnedSupport) {
  // Bar 1 clamped at node 1 and hinged at node 2; bar 2 clamped at node 3
  // and on a pin at node 4; both L = 10 under w = -2.  Both are propped
  // cantilevers: wL^2/8 at the clamp, 0 at the hinge or pin, reactions
  // 5wL/8 and 3wL/8.
  ScratchDir dir;
  const CaseListing c(run_case_file("propped.dat"), "UNIF");
  const double w = -2.0, l = 10.0;
  for (int bar : {1, 2}) {
    const std::string b = "bar " + std::to_string(bar);
    expect_near(c.end_forces(bar, 1), {-5 * w * l / 8, w * l * l / 8, 0.0}, k3, b + " clamp");
    expect_near(c.end_forces(bar, 2), {3 * w * l / 8, 0.0, 0.0}, k3, b + " hinge");
    expect_near(c.resultant(2 * bar), {-3 * w * l / 8, 0.0, 0.0}, k3, b + " prop");
    // Midspan: wL^2/16.
    EXPECT_NEAR(c.station(static_cast<size_t>(bar - 1), 5)[1], -w * l * l / 16, k3) << b;
  }
  // The pinned end turns by w L^3 / 48 EI.
  EXPECT_NEAR(c.displacement(4)[2], w * l * l * l / (48 * kEI), 5e-8);
}

TEST(ResultsRun, TemperatureDifferenceBendsOnlyWhatItsSupportsHold) {
  // M = E I alpha dT / h = 16.  Bar 1 clamped at both ends: no
  // displacement, M at both ends, no reaction in Z.  Bar 2 clamped and
  // pinned (L = 4): 1.5 M at the clamp and a pin reaction 1.5 M / L.
  ScratchDir dir;
  const CaseListing c(run_case_file("temperature.dat"), "GRAD");
  const double m = 16.0, l = 4.0;
  expect_near(c.displacement(2), {0.0, 0.0, 0.0}, 0.0, "clamped node 2");
  expect_near(c.end_forces(1, 1), {0.0, m, 0.0}, k3, "bar 1 initial");
  expect_near(c.end_forces(1, 2), {0.0, m, 0.0}, k3, "bar 1 final");
  expect_near(c.resultant(1), {0.0, 0.0, m}, k3, "clamp 1");
  expect_near(c.resultant(2), {0.0, 0.0, -m}, k3, "clamp 2");
  expect_near(c.end_forces(2, 1), {-1.5 * m / l, 1.5 * m, 0.0}, k3, "bar 2 clamp");
  expect_near(c.end_forces(2, 2), {-1.5 * m / l, 0.0, 0.0}, k3, "bar 2 pin");
  expect_near(c.resultant(3), {-1.5 * m / l, 0.0, 1.5 * m}, k3, "clamp 3");
  expect_near(c.resultant(4), {1.5 * m / l, 0.0, 0.0}, k3, "pin");
  // The pin turns by M L / 4 EI.
  EXPECT_NEAR(c.displacement(4)[2], m * l / (4 * kEI), 5e-8);
  // No transverse load: no equilibrium lines.
  EXPECT_FALSE(c.has("SOMATORIO"));
}

}  // namespace
}  // namespace grelha::testing
