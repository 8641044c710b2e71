// grelha-envelope's code traffic loads against closed forms worked out by
// hand on a beam line: two girders at the kerbs of a carriageway one lane
// wide, joined by cross beams hinged at both ends (they carry a wheel
// between the girders by the lever rule and nothing else), so that girder 1
// is a beam of its own loaded by the share (w - y) / w of every load.  At a
// station its influence line is the beam's (a triangle on a simple span),
// and each model's value is the vehicle placed on it plus the uniform
// loads over its adverse part, times the code's factors.  Also: the
// failures of the input (one line, status 2, nothing written), a skew deck
// on which no placement of a fine grid beats the one found, and the
// skeleton grelha-deck writes for the same deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "run/keyword_lines.h"
#include "tests/run_harness.h"
#include "tests/support/cards.h"
#include "traffic/code_models.h"

#ifdef GRELHA_ENVELOPE_EXE

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// Two girders of spans `spans` (bars of 2 m) at y = 0 and y = w, cross
// beams at every node hinged at both ends, every support line holding Z
// and the twist.
std::string ladder_data(const std::vector<double>& spans, double w) {
  double length = 0.0;
  for (double s : spans) length += s;
  const int n = static_cast<int>(std::lround(length / 2.0));  // bars of a girder
  std::string t = "ESCADA\nTESTE\nESCADA\nNOGP\n";
  t += "    " + i5(1) + i5(2) + i5(1) + f10(0.0) + f10(0.0) + f10(0.0) + f10(w) + "\n";
  t += "    " + i5(2 * n + 1) + i5(2 * n + 2) + i5(2) + f10(length) + f10(0.0) + f10(length) +
       f10(w) + "\n";
  t += "BARG\n";
  t += "    " + i5(1) + i5(n) + i5(1) + i5(1) + i5(2) + i5(3) + i5(2) + i5(1) + i5(0) + "\n";
  t +=
      "    " + i5(n + 1) + i5(2 * n) + i5(1) + i5(2) + i5(2) + i5(4) + i5(2) + i5(1) + i5(0) + "\n";
  t += "    " + i5(2 * n + 1) + i5(3 * n + 1) + i5(1) + i5(1) + i5(2) + i5(2) + i5(2) + i5(2) +
       i5(0) + "\n";
  t += "PROP\n        1    1       1.0       0.1      0.01       1.0\n";
  t += "        2    1     0.001    1.0E-6    1.0E-9       0.1\n";
  t += "MATL\n        1   3.0E+07  1.25E+07      25.0   1.0E-05\n";
  t += "RESG\n";
  double x = 0.0;
  std::vector<double> lines{0.0};
  for (double s : spans) lines.push_back(x += s);
  for (double at : lines) {
    const int row = static_cast<int>(std::lround(at / 2.0));
    t += "    " + i5(2 * row + 1) + i5(2 * row + 2) + i5(1) + i5(1) + i5(1) + i5(0) + "\n";
  }
  t += "ROTG\n    " + i5(2 * n + 1) + i5(3 * n + 1) + i5(1) + i5(1) + i5(1) + "\n";
  t += "FIMG\nPESO\nACEG\n    " + i5(1) + i5(3 * n + 1) + i5(1) + f10(-1.0) + "\nFIMC\nFIME\n";
  return t;
}

// The rows of a model's placements table, by "bar,station,quantity,extreme":
// the value, and (in texts) the placement's text.
std::map<std::string, double> placements(const fs::path& path,
                                         std::map<std::string, std::string>* texts = nullptr) {
  std::istringstream in(read_file(path));
  std::string line;
  std::getline(in, line);
  std::map<std::string, double> values;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream s(line);
    std::string field;
    while (f.size() < 6 && std::getline(s, field, ',')) f.push_back(field);
    if (f.size() < 6) continue;
    const std::string key = f[0] + " " + f[1] + " " + f[2] + " " + f[3] + " " + f[4];
    values[key] = std::strtod(f[5].c_str(), nullptr);
    std::getline(s, field);
    if (texts != nullptr) (*texts)[key] = field;
  }
  return values;
}

double bar_value(const std::map<std::string, double>& v, int bar, int station,
                 const std::string& quantity, const std::string& extreme) {
  const std::string key =
      "bar " + std::to_string(bar) + " " + std::to_string(station) + " " + quantity + " " + extreme;
  const auto it = v.find(key);
  EXPECT_NE(it, v.end()) << key;
  return it == v.end() ? 0.0 : it->second;
}

// The influence line of the moment at a on a simple span L.
double simple_moment(double a, double L, double x) {
  if (x <= 0.0 || x >= L) return 0.0;
  return x <= a ? x * (L - a) / L : a * (L - x) / L;
}
// Its integral from x0 to x1 (clipped to the span): the triangle's area.
double simple_moment_area(double a, double L, double x0, double x1) {
  x0 = std::clamp(x0, 0.0, L);
  x1 = std::clamp(x1, 0.0, L);
  const auto primitive = [&](double x) {  // of the influence line from 0
    if (x <= a) return (L - a) / L * x * x / 2.0;
    return (L - a) / L * a * a / 2.0 + a / L * (L * (x - a) - (x * x - a * a) / 2.0);
  };
  return primitive(x1) - primitive(x0);
}

class CodeLoadsTest : public ::testing::Test {
 protected:
  // Runs the input on the ladder and reads model `name`'s placements.
  std::map<std::string, double> run_model(const std::vector<double>& spans, double w,
                                          const std::string& lines, const std::string& name,
                                          std::map<std::string, std::string>* texts = nullptr) {
    return run_on(spans, w, "FROM 0 TO " + std::to_string(w) + " LANES 1", lines, name, texts);
  }
  // The same under the carriageway `carriageway` (the words after
  // CARRIAGEWAY).
  std::map<std::string, double> run_on(const std::vector<double>& spans, double w,
                                       const std::string& carriageway, const std::string& lines,
                                       const std::string& name,
                                       std::map<std::string, std::string>* texts = nullptr) {
    write_file("ESCADA.DAT", ladder_data(spans, w));
    write_file("T.ENV",
               "UNITS kN m\nCARRIAGEWAY " + carriageway + "\nSHARE LEVER CHORD 0 1\n" + lines);
    const RunResult r = run_envelope("ESCADA.DAT T.ENV --out out");
    EXPECT_EQ(r.status, 0) << r.errors;
    return placements(fs::path("out") / ("T-" + name + "-placements.csv"), texts);
  }
  ScratchDir dir;
};

// Values of 4-byte reals checked against the hand's to 2e-6 (the cross
// beams' torsion and the rounding of the outputs).
void expect_close(double found, double expected) {
  EXPECT_NEAR(found, expected, 2e-6 * std::fabs(expected) + 1e-3) << "expected " << expected;
}

constexpr double kSpan = 20.0;
// NBR 7188: CIV for LIV = 20 m, CNF for one lane.
const double kCiv = 1.0 + 1.06 * 20.0 / (20.0 + 50.0);
constexpr double kCnf = 1.05;

TEST_F(CodeLoadsTest, Tb450AtMidspanIsItsThreeAxlesAndPAroundTimesCivAndCnf) {
  const auto v = run_model({kSpan}, 3.0, "LOADMODEL TB450 NBR7188 TB-450\n", "TB450");
  // The vehicle fills the 3 m carriageway: its wheels at y = 0.5 and 2.5
  // give girder 1 5/6 and 1/6 of 75 kN, half an axle of 150 kN.  The
  // middle axle at midspan, the others 1.5 m away; p = 5 kN/m2 beyond its
  // footprint of 6 m, over the width (girder 1's share of it: 1.5 m).
  const double wheels = 75.0 * (4.25 + 5.0 + 4.25);
  const double p = 5.0 * 1.5 * (kSpan * kSpan / 8.0 - simple_moment_area(10.0, kSpan, 7.0, 13.0));
  expect_close(bar_value(v, 5, 10, "moment", "max"), (wheels + p) * kCiv * kCnf);
  // Nothing lifts a girder of a simple span: the smallest moment is 0.
  EXPECT_EQ(bar_value(v, 5, 10, "moment", "min"), 0.0);
}

TEST_F(CodeLoadsTest, Tb450WithinFiveMetresOfTheEndTakesCiaAndTheBestPositionOfTheVehicle) {
  const auto v = run_model({kSpan}, 3.0, "LOADMODEL TB450 NBR7188 TB-450\n", "TB450");
  // Station x = 4 m (bar 2's end): the vehicle's middle at every 0.1 m,
  // its axles on the influence line, p beside and beyond it.
  const double a = 4.0;
  double best = 0.0;
  for (int k = -40; k <= 240; ++k) {
    const double s = 0.1 * k;
    const double wheels = 75.0 * (simple_moment(a, kSpan, s - 1.5) + simple_moment(a, kSpan, s) +
                                  simple_moment(a, kSpan, s + 1.5));
    const double p =
        5.0 * 1.5 *
        (simple_moment_area(a, kSpan, 0.0, kSpan) - simple_moment_area(a, kSpan, s - 3.0, s + 3.0));
    best = std::max(best, wheels + p);
  }
  expect_close(bar_value(v, 2, 10, "moment", "max"), best * kCiv * kCnf * 1.25);
  // A steel deck takes CIA 1.15; a given CIV replaces the computed one.
  const auto steel =
      run_model({kSpan}, 3.0, "LOADMODEL AC NBR7188 TB-450 MATERIAL STEEL CIV 1.2\n", "AC");
  expect_close(bar_value(steel, 2, 10, "moment", "max"), best * 1.2 * kCnf * 1.15);
}

TEST_F(CodeLoadsTest, Lm1AtMidspanIsTheTandemOfLaneOneAndNineKilonewtonsASquareMetre) {
  const auto v = run_model({kSpan}, 3.0, "LOADMODEL LM1 EN1991-2 LM1\n", "LM1");
  // One notional lane of 3 m, no remaining area.  The tandem's axles of
  // 300 kN (half to girder 1), one at midspan, the other 1.2 m away; the
  // UDL over the whole lane (girder 1's share of the width: 1.5 m).
  const double tandem = 150.0 * (5.0 + 4.4);
  const double udl = 9.0 * 1.5 * kSpan * kSpan / 8.0;
  expect_close(bar_value(v, 5, 10, "moment", "max"), tandem + udl);
  // The shear at a quarter point: tandem just past it, UDL beyond it.
  // Influence of the shear at x = 5 (bar 3 station 5): -x / L before,
  // (L - x) / L after; the station takes the side towards the initial node.
  // The point at the station carries its whole cell (0.1 m) at the far
  // side's value: the UDL beyond it and 0.05 m before it.
  const double shear =
      150.0 * (0.75 + (15.0 - 1.2) / 20.0) + 9.0 * 1.5 * (0.75 * 15.0 / 2.0 + 0.05 * 0.75);
  expect_close(bar_value(v, 3, 5, "shear", "max"), shear);
}

TEST_F(CodeLoadsTest, Hl93AtMidspanIsTheTruckNearTheKerbPlusTheLaneLoadTimesImAndPresence) {
  const auto v = run_model({kSpan}, 3.6, "LOADMODEL HL93 AASHTO HL-93\n", "HL93");
  // One design lane of 3.6 m.  The truck's wheels 1.8 m apart and 0.6 m
  // from the lane's edges at the least: nearest girder 1 at y = 0.6 and
  // 2.4, which give it (3.0 + 1.2) / 3.6 of an axle's half load each.  The
  // middle axle at midspan, the front and the rear 4.3 m away (the
  // shortest spacing is the worst); the lane load's 3 m strip against
  // girder 1: (3.6 x 3 - 3^2 / 2) / 3.6 = 1.75 m of girder 1's share.
  const double share = (3.0 + 1.2) / 3.6 / 2.0;
  const double truck = share * (35.0 * 2.85 + 145.0 * 5.0 + 145.0 * 2.85);
  const double lane = 9.3 / 3.0 * 1.75 * kSpan * kSpan / 8.0;
  expect_close(bar_value(v, 5, 10, "moment", "max"), 1.2 * (1.33 * truck + lane));
  // The tandem (2 x 110 kN, 1.2 m) where it beats the truck: never here.
  EXPECT_GT(truck, share * 110.0 * (5.0 + 4.4));
}

TEST_F(CodeLoadsTest, OverAContinuousBeamTheUniformLoadCoversOnlyTheAdverseSpans) {
  // Two spans of 20 m; LM1's UDL alone (no tandem: ALPHA_Q1 0).  Span 1's
  // midspan moment: 3 q L^2 / 32 with span 1 loaded, -q L^2 / 32 with span
  // 2; the support's: -q L^2 / 8 with both.  q = 9 x 1.5 m on girder 1.
  const auto v = run_model({kSpan, kSpan}, 3.0, "LOADMODEL U EN1991-2 LM1 ALPHA_Q1 0\n", "U");
  const double q = 9.0 * 1.5, L2 = kSpan * kSpan;
  // The lattice's points lump the load (the trapezoidal rule on the cubic
  // influence lines of a continuous beam): some 1e-5 of the value.
  EXPECT_NEAR(bar_value(v, 5, 10, "moment", "max"), 3.0 * q * L2 / 32.0, 1e-4 * q * L2);
  EXPECT_NEAR(bar_value(v, 5, 10, "moment", "min"), -q * L2 / 32.0, 1e-4 * q * L2);
  EXPECT_NEAR(bar_value(v, 10, 10, "moment", "min"), -q * L2 / 8.0, 1e-4 * q * L2);
  // Nothing sags there but through the cross beams' torsion (J = 1e-9).
  EXPECT_NEAR(bar_value(v, 10, 10, "moment", "max"), 0.0, 1e-6);
}

TEST_F(CodeLoadsTest, Lm1LaysThreeLanesAndNumbersThemForEachGirder) {
  // A carriageway of 9 m: three notional lanes, no remaining area.  For
  // girder 1 (y = 0) lane 1 lies against it, for girder 2 (y = 9) against
  // the other kerb; each tandem's axle gives a girder its load times the
  // share of its lane's middle, each UDL its pressure times the lane's
  // share of the width: lanes from the girder 2.5, 1.5 and 0.5 m.
  std::map<std::string, std::string> texts;
  const auto v = run_model({kSpan}, 9.0, "LOADMODEL LM1 EN1991-2 LM1\n", "LM1", &texts);
  const double axles = 5.0 + 4.4;
  const double expected = axles * (300.0 * 7.5 + 200.0 * 4.5 + 100.0 * 1.5) / 9.0 +
                          kSpan * kSpan / 8.0 * (9.0 * 2.5 + 2.5 * 1.5 + 2.5 * 0.5);
  expect_close(bar_value(v, 5, 10, "moment", "max"), expected);
  expect_close(bar_value(v, 15, 10, "moment", "max"), expected);
  EXPECT_NE(texts["bar 5 10 moment max"].find("FAIXA 1 t=0.000/3.000 TANDEM"), std::string::npos)
      << texts["bar 5 10 moment max"];
  EXPECT_NE(texts["bar 15 10 moment max"].find("FAIXA 1 t=6.000/9.000 TANDEM"), std::string::npos)
      << texts["bar 15 10 moment max"];
}

// The moment at the middle support of two spans L for a unit load at x.
double support_moment(double L, double x) {
  if (x <= 0.0 || x >= 2.0 * L) return 0.0;
  const double a = x <= L ? x : 2.0 * L - x;
  return -a * (L * L - a * a) / (4.0 * L * L);
}

TEST_F(CodeLoadsTest, Hl93HoggingOverTheSupportTakesTwoTrucksAtNinetyPercentWhereTheyAreWorse) {
  // Two spans of 20 m, girder 1's moment over the middle support (bar 10's
  // end): every axle is adverse, so none is left out.  The hand's search:
  // every position 0.1 m apart of one truck (rear spacing 4.3 to 9 m) and
  // of the tandem, and of two trucks of rear spacing 4.3 m whose gap from
  // the lead axle of one to the rear axle of the other is 15 m at least;
  // each axle's share on girder 1 (3.0 + 1.2) / 3.6 / 2 of its load.
  const auto v = run_model({kSpan, kSpan}, 3.6, "LOADMODEL HL93 AASHTO HL-93\n", "HL93");
  const auto eta = [&](int k) { return support_moment(kSpan, 0.1 * k); };
  const auto truck = [&](int k, int rear, int sense) {
    return 35.0 * eta(k + 43 * sense) + 145.0 * eta(k) + 145.0 * eta(k - rear * sense);
  };
  double one = 0.0, two = 0.0;  // the most negative
  for (int k = -100; k <= 500; ++k) {
    for (int rear = 43; rear <= 90; ++rear) {
      one = std::min({one, truck(k, rear, 1), truck(k, rear, -1)});
    }
    one = std::min(one, 110.0 * (eta(k) + eta(k + 12)));
    for (int k2 = -100; k2 <= k - (43 + 43 + 150); ++k2) {
      two = std::min(two, truck(k, 43, 1) + truck(k2, 43, 1));
    }
  }
  const double share = (3.0 + 1.2) / 3.6 / 2.0;
  const double lane = 9.3 / 3.0 * 1.75 * (-kSpan * kSpan / 8.0);
  const double single = 1.2 * (1.33 * share * one + lane);
  const double pair = 1.2 * 0.9 * (1.33 * share * two + lane);
  ASSERT_LT(pair, single);  // the two trucks govern here
  EXPECT_NEAR(bar_value(v, 10, 10, "moment", "min"), pair, 1e-4 * std::fabs(pair));
}

TEST_F(CodeLoadsTest, GrelhaDeckWritesTheCarriagewayAndFootwaysThatTheCodeLoadsRunOn) {
  copy_example("OBLIQUA.DECK");
  // A footway beside the carriageway, as a deck file names it.
  write_file("OBLIQUA.DECK", read_file("OBLIQUA.DECK") + "FOOTWAY passeio FROM 10 TO 10.5\n");
  const RunResult deck = run_deck({"OBLIQUA.DECK", "--envelope", "OBLIQUA.ENV"});
  ASSERT_EQ(deck.status, 0) << deck.errors;
  const std::string skeleton = read_file("OBLIQUA.ENV");
  EXPECT_NE(skeleton.find("\nCARRIAGEWAY FROM 0.5 TO 10 DIRECTION 1 0\n"), std::string::npos)
      << skeleton;
  EXPECT_NE(skeleton.find("\nFOOTWAY passeio FROM 10 TO 10.5\n"), std::string::npos) << skeleton;
  // The skeleton with the units and the models: no width typed twice.
  write_file("OBLIQUA.ENV", skeleton + "UNITS kN m\nLOADMODEL LM1 EN1991-2 LM1 FOOTWAYS\n");
  const RunResult r = run_envelope("OBLIQUA.DAT OBLIQUA.ENV --out out");
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string listing = read_file(fs::path("out") / "OBLIQUA-envelope.L");
  EXPECT_NE(listing.find("PISTA DE ROLAMENTO DE T =      0.500 A T =     10.000"),
            std::string::npos);
  EXPECT_NE(listing.find("PASSEIO passeio  DE T =     10.000 A T =     10.500"), std::string::npos);
  EXPECT_NE(listing.find("FAIXAS:  3 DE     3.000, RESTANTE     0.500"), std::string::npos);
  // The skeleton goes beside the data file, under the same lock.
  EXPECT_EQ(run_deck({"OBLIQUA.DECK", "--envelope", "elsewhere/OBLIQUA.ENV"}).status, 2);
}

// ---- Carriageways of any plan shape ----

// The same straight carriageway and footway given as FROM TO, as polylines
// and as polygons (one beyond the deck's ends, one on them, clockwise):
// every output but the listing's lines of the kerbs the same bytes.
TEST_F(CodeLoadsTest, AStraightCarriagewayGivenAsPolylinesOrAPolygonGivesTheSameBytes) {
  copy_example("PONTE.DAT");
  const std::string models =
      "LOADMODEL TB450 NBR7188 TB-450\nLOADMODEL LM1 EN1991-2 LM1 FOOTWAYS\n"
      "LOADMODEL LM2 EN1991-2 LM2\nLOADMODEL HL93 AASHTO HL-93\n"
      "COMBINATION C 1.35 PESO + 1.5 TB450\n";
  const std::vector<std::pair<std::string, std::string>> forms = {
      {"CARRIAGEWAY FROM 0 TO 4 LANES 1", "FOOTWAY p FROM 4 TO 5"},
      {"CARRIAGEWAY RIGHT 0 0 LEFT -3 4 7 4 30 4 LANES 1", "FOOTWAY p RIGHT 5 4 LEFT 0 5"},
      {"CARRIAGEWAY POLYGON -10 0 40 0 40 4 -10 4 LANES 1", "FOOTWAY p POLYGON 0 4 20 4 20 5 0 5"},
      {"CARRIAGEWAY POLYGON 0 4 20 4 20 0 0 0 LANES 1", "FOOTWAY p POLYGON 0 5 20 5 20 4 0 4"},
  };
  // The listing without the lines that describe the strips.
  const auto listing = [](const std::string& text) {
    std::istringstream in(text);
    std::string line, kept;
    while (std::getline(in, line)) {
      if (line.find("PISTA DE ROLAMENTO") != std::string::npos ||
          line.find("LARGURA SOBRE") != std::string::npos ||
          line.find("PASSEIO p") != std::string::npos ||
          line.find("MEIO-FIO") != std::string::npos || line.find("VERTICE") != std::string::npos ||
          line.find("ARQUIVO DAS CARGAS MOVEIS") != std::string::npos) {
        continue;
      }
      kept += line + "\n";
    }
    return kept;
  };
  std::map<std::string, std::string> first;
  for (size_t f = 0; f < forms.size(); ++f) {
    const std::string name = "F" + std::to_string(f);
    write_file(name + ".ENV",
               "UNITS kN m\n" + forms[f].first + "\n" + forms[f].second + "\n" + models);
    const RunResult r = run_envelope("PONTE.DAT " + name + ".ENV --out " + name);
    ASSERT_EQ(r.status, 0) << r.errors;
    std::map<std::string, std::string> outputs;
    for (const auto& entry : fs::directory_iterator(name)) {
      const std::string file = entry.path().filename().string().substr(name.size());
      const std::string text = read_file(entry.path());
      // The pictures draw the kerbs through their points: the same lines.
      if (file.find("governing") != std::string::npos && f > 0) continue;
      outputs[file] = file == "-envelope.L" ? listing(text) : text;
    }
    if (f == 0) {
      first = outputs;
      EXPECT_GT(first.size(), 10u);
      continue;
    }
    ASSERT_EQ(outputs.size() + 8, first.size()) << forms[f].first;
    for (const auto& [file, text] : outputs) {
      EXPECT_TRUE(text == first.at(file)) << forms[f].first << ": " << file;
    }
  }
}

// The moment at midspan of a simple span L for a unit load at x, and the
// integral of a function of x over 0 to L by the trapezoidal rule on a
// step far finer than the lattice's.
double integral(const std::function<double(double)>& f, double L) {
  const int n = 200000;
  double sum = 0.5 * (f(0.0) + f(L));
  for (int i = 1; i < n; ++i) sum += f(L * i / n);
  return sum * L / n;
}

class ShapedCarriagewayTest : public CodeLoadsTest {
 protected:
  // The ladder of girders at y = 0 and y = 4 under a carriageway 4 m wide
  // up to s = 8 that narrows to 3 m at s = 9 and stays so: its left kerb
  // crosses a lattice point at every row, so that each row's cells are
  // halved at the kerbs as a straight kerb's are.
  std::map<std::string, double> run_narrowing(const std::string& lines, const std::string& name,
                                              std::map<std::string, std::string>* texts = nullptr) {
    return run_on({kSpan}, 4.0, "RIGHT 0 0 LEFT 0 4 8 4 9 3 LANES 1", lines, name, texts);
  }
  static double left_kerb(double x) { return x <= 8.0 ? 4.0 : (x >= 9.0 ? 3.0 : 12.0 - x); }
};

TEST_F(ShapedCarriagewayTest, TheUniformLoadsCoverTheOpenWidthOfEachRowOnly) {
  // LM1's UDL alone on the narrowing: one notional lane of 3 m (of the
  // widest section, 4 m) anywhere across, 9 kN/m2, and the remaining area
  // at 2.5 kN/m2 wherever the kerbs leave it.  Girder 1 (y = 0) takes
  // (4 - y) / 4 of a load at y, girder 2 y / 4; a strip from a to b gives
  // them the integrals of those over it.
  const auto v = run_narrowing("LOADMODEL U EN1991-2 LM1 ALPHA_Q1 0 ALPHA_Q2 0 ALPHA_Q3 0\n", "U");
  const auto share1 = [](double a, double b) { return (b - a) - (b * b - a * a) / 8.0; };
  const auto share2 = [](double a, double b) { return b > a ? (b * b - a * a) / 8.0 : 0.0; };
  const auto eta = [](double x) { return simple_moment(10.0, kSpan, x); };
  // Girder 1: the lane against it (0 to 3), the remaining area beyond.
  const double girder1 = integral(
      [&](double x) {
        const double hi = left_kerb(x);
        return eta(x) * (9.0 * share1(0.0, 3.0) + 2.5 * (hi > 3.0 ? share1(3.0, hi) : 0.0));
      },
      kSpan);
  EXPECT_NEAR(bar_value(v, 5, 10, "moment", "max"), girder1, 1e-5 * girder1);
  // Girder 2: the lane from p to p + 3, loaded up to the kerb where the
  // kerb cuts it, the remaining area on both sides of it; the best p of
  // the lattice's (every 0.1 m).
  double girder2 = 0.0;
  for (int i = 0; i <= 10; ++i) {
    const double p = 0.1 * i;
    girder2 =
        std::max(girder2, integral(
                              [&](double x) {
                                const double hi = left_kerb(x);
                                return eta(x) * (9.0 * share2(p, std::min(p + 3.0, hi)) +
                                                 2.5 * (share2(0.0, p) + share2(p + 3.0, hi)));
                              },
                              kSpan));
  }
  EXPECT_NEAR(bar_value(v, 15, 10, "moment", "max"), girder2, 1e-5 * girder2);
  // The kerb costs girder 2 what the straight carriageway 4 m wide gives.
  const double straight = kSpan * kSpan / 8.0 * (9.0 * share2(1.0, 4.0) + 2.5 * share2(0.0, 1.0));
  EXPECT_LT(girder2, 0.9 * straight);
}

TEST_F(ShapedCarriagewayTest, AnAxleStandsOnlyWhereBothWheelsAreWithinTheKerbs) {
  // LM2's axle of 400 kN, wheels 2 m apart.  For girder 2 (y = 4) the best
  // axle has its wheels at y = 2 and 4, which the kerb allows only up to
  // s = 8: 200 x eta(8) x (2 + 4) / 4 = 200 x 4 x 1.5 = 1200 (at midspan
  // the wheels at 1 and 3 give 200 x 5 x 1 = 1000; between, less).  A
  // straight carriageway would give 200 x 5 x 1.5 = 1500.  Girder 1's
  // best, wheels at 0 and 2 at midspan, is left whole: 1500.
  std::map<std::string, std::string> texts;
  const auto v = run_narrowing("LOADMODEL A EN1991-2 LM2\n", "A", &texts);
  expect_close(bar_value(v, 15, 10, "moment", "max"), 1200.0);
  EXPECT_NE(texts["bar 15 10 moment max"].find("EIXO EM s=8.000 t=3.000"), std::string::npos)
      << texts["bar 15 10 moment max"];
  expect_close(bar_value(v, 5, 10, "moment", "max"), 1500.0);
  // The listing shows the kerbs as given and the widths over the deck.
  std::string listing = read_file(fs::path("out") / "T-envelope.L");
  listing.erase(std::remove(listing.begin(), listing.end(), '\r'), listing.end());
  EXPECT_NE(listing.find("PISTA DE ROLAMENTO ENTRE MEIOS-FIOS POLIGONAIS\n"
                         "     LARGURA SOBRE O TABULEIRO DE      3.000 A      4.000\n"
                         "       MEIO-FIO DIREITO  S =      0.000  T =      0.000\n"
                         "       MEIO-FIO ESQUERDO S =      0.000  T =      4.000\n"
                         "       MEIO-FIO ESQUERDO S =      8.000  T =      4.000\n"
                         "       MEIO-FIO ESQUERDO S =      9.000  T =      3.000\n"),
            std::string::npos);
  // The pictures draw the left kerb through its bends.
  const std::string svg = read_file(fs::path("out") / "T-A-governing-max.svg");
  EXPECT_NE(svg.find("class=\"strips\""), std::string::npos);
}

TEST_F(CodeLoadsTest, Lm1TakesTheLanesOfTheWidestSectionEachTandemWhereItFits) {
  // Girders at y = 0 and 9 under a carriageway 9 m wide up to s = 6 that
  // narrows to 6 m at s = 7: the notional lanes of 9 m, three, not the two
  // of 6 m.  LM1's tandems alone (UDL factors 0), numbered for girder 1
  // (y = 0): lanes 1 and 2 against it, each tandem's axles at 10 and 11.2
  // (eta 5 and 4.4), an axle's load times (9 - c) / 9, c the lane's
  // middle; lane 3's wheels at 6.5 and 8.5 stand only where the left kerb
  // is at 8.5 or beyond, up to s = 6.1: its axles at 4.9 and 6.1 (eta
  // 2.45 and 3.05).  The narrowest section's two lanes would give 3290.
  std::map<std::string, std::string> texts;
  const auto v = run_on({kSpan}, 9.0, "RIGHT 0 0 LEFT 0 9 6 9 7 6 LANES 3",
                        "LOADMODEL T EN1991-2 LM1 ALPHA_UDL1 0 ALPHA_UDL 0 ALPHA_UDL_REMAINING 0\n",
                        "T", &texts);
  const double expected =
      9.4 * (300.0 * 7.5 + 200.0 * 4.5) / 9.0 + 5.5 * 100.0 * 1.5 / 9.0;  // 3381.667
  expect_close(bar_value(v, 5, 10, "moment", "max"), expected);
  EXPECT_NE(texts["bar 5 10 moment max"].find("FAIXA 3 t=6.000/9.000 TANDEM s=5.500 t=7.500"),
            std::string::npos)
      << texts["bar 5 10 moment max"];
  EXPECT_NE(read_file(fs::path("out") / "T-envelope.L")
                .find("FAIXAS:  3 DE     3.000, RESTANTE     0.000"),
            std::string::npos);
}

TEST_F(CodeLoadsTest, Hl93LanesSideBySideShiftAcrossWithTheKerbs) {
  // A roadway of 7 m (two design lanes of 3.5 m side by side) that moves
  // 1 m towards girder 2 (y = 8) over the first metre of the span, then
  // runs from 1 to 8: its lanes stand where it is, not where it starts.
  // Girder 2's midspan moment lies between a straight roadway from 0 to 7
  // and one from 1 to 8, near the latter (the first metre carries little).
  const auto midspan = [&](const std::string& carriageway) {
    return bar_value(
        run_on({kSpan}, 8.0, carriageway + " LANES 2", "LOADMODEL HL93 AASHTO HL-93\n", "HL93"), 15,
        10, "moment", "max");
  };
  const double near = midspan("FROM 0 TO 7"), far = midspan("FROM 1 TO 8");
  const double shifted = midspan("RIGHT 0 0 1 1 LEFT 0 7 1 8");
  EXPECT_GT(far, 1.05 * near);
  EXPECT_LE(shifted, far * (1.0 + 1e-6));
  EXPECT_GT(shifted, far - 0.1 * (far - near));
}

// examples/NORMAS.ENV gives the figures examples/README.md quotes.
TEST_F(CodeLoadsTest, TheExampleGivesTheFiguresItsReadmeQuotes) {
  copy_example("PONTE.DAT");
  copy_example("NORMAS.ENV");
  const RunResult r = run_envelope("PONTE.DAT NORMAS.ENV --out normas");
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string readme = read_file(fs::path(GRELHA_EXAMPLES) / "README.md");
  const auto quoted = [&](const std::string& model, const std::string& key) {
    const auto v = placements(fs::path("normas") / ("NORMAS-" + model + "-placements.csv"));
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v.at(key));
    EXPECT_NE(readme.find(std::string(" ") + text), std::string::npos) << model << " " << text;
  };
  for (const char* model : {"TB450", "LM1", "HL93"}) {
    quoted(model, "bar 8 5 moment max");
    quoted(model, "support 2 0 force_z max");
  }
  EXPECT_NE(
      read_file(fs::path("normas") / "NORMAS-envelope.L").find("4462.824  ELUEN LM1@10.6,2.5"),
      std::string::npos);
  // TB-450's coefficients by where each response stands: a girder's (CIV
  // CNF), a cross beam's (bar 20 across the traffic: CIV alone), within 5 m
  // of an end (CIA too, without CNF on the end cross beam, bar 16).
  std::map<std::string, std::string> texts;
  placements(fs::path("normas") / "NORMAS-TB450-placements.csv", &texts);
  const double civ = 1.0 + 1.06 * 20.0 / 70.0;
  const auto factor = [&](const std::string& key) {
    const std::string& t = texts[key];
    return std::strtod(t.c_str() + t.find("FATOR ") + 6, nullptr);
  };
  EXPECT_NEAR(factor("bar 2 5 moment max"), civ * 1.05, 5e-4);
  EXPECT_NEAR(factor("bar 20 5 moment max"), civ, 5e-4);
  EXPECT_NEAR(factor("bar 16 5 moment max"), civ * 1.25, 5e-4);
  EXPECT_NEAR(factor("bar 1 1 moment max"), civ * 1.05 * 1.25, 5e-4);
}

// The README's table of every model holds every value of the program's
// tables with its default and unit: an engineer checks them there.
TEST(CodeLoadTables, TheReadmeListsEveryValueWithItsDefault) {
  const std::string readme = read_file(fs::path(GRELHA_SOURCE_DIR) / "README.md");
  for (const CodeModelTable& t : code_model_tables()) {
    if (t.kind == CodeModelKind::kTb240) continue;  // TB-450's table, WHEEL and P aside
    for (size_t k = 0; k < t.count; ++k) {
      const CodeParameter& p = t.parameters[k];
      const std::string value = std::isnan(p.value) ? "computed" : number_text(p.value);
      const std::string unit = p.dimension == CodeDimension::kPressure ? "kN/m²"
                               : p.dimension == CodeDimension::kAngle  ? "degrees"
                                                                      : code_unit_name(p.dimension);
      const std::string row = std::string("| `") + p.key + "` | " + value + " | " + unit + " | ";
      EXPECT_NE(readme.find(row), std::string::npos) << t.title << ": " << row;
    }
  }
  EXPECT_NE(readme.find("the same values but `WHEEL` 40 kN and `P` 4 kN/m²"), std::string::npos);
}

// Each bad input: one line naming the input's line, status 2, no output.
struct BadTrafficInput {
  const char* label;
  const char* lines;
  const char* message;
};

class CodeLoadsBadInputTest : public ::testing::TestWithParam<BadTrafficInput> {
 protected:
  ScratchDir dir;
};

TEST_P(CodeLoadsBadInputTest, IsRefusedOnOneLineAndNothingIsWritten) {
  write_file("ESCADA.DAT", ladder_data({kSpan}, 3.0));
  write_file("T.ENV", GetParam().lines);
  const RunResult r = run_envelope("ESCADA.DAT T.ENV --out out");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.errors, std::string("grelha-envelope: ") + GetParam().message + "\n");
  EXPECT_FALSE(fs::exists("out") && !fs::is_empty("out"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CodeLoadsBadInputTest,
    ::testing::Values(
        BadTrafficInput{"no_units",
                        "CARRIAGEWAY FROM 0 TO 3 LANES 1\nLOADMODEL TB NBR7188 TB-450\n",
                        "T.ENV, line 2: LOADMODEL TB: the data file's units are not declared (a "
                        "UNITS line, e.g. UNITS kN m): the code's loads are in kN and m"},
        BadTrafficInput{"unknown_model", "UNITS kN m\nLOADMODEL X EN1991-2 LM3\n",
                        "T.ENV, line 2: LOADMODEL: 'LM3' is no model of EN1991-2 (NBR7188: "
                        "TB-450, TB-240; EN1991-2: LM1, LM2; AASHTO: HL-93)"},
        BadTrafficInput{"unknown_code", "UNITS kN m\nLOADMODEL X BS5400 HA\n",
                        "T.ENV, line 2: LOADMODEL: 'BS5400' is no code of the program (NBR7188, "
                        "EN1991-2, AASHTO)"},
        BadTrafficInput{"unknown_option", "UNITS kN m\nLOADMODEL X AASHTO HL-93 IMPACT 0.15\n",
                        "T.ENV, line 2: LOADMODEL: 'IMPACT' is no option of AASHTO LRFD HL-93 "
                        "(the README lists its values)"},
        BadTrafficInput{"unknown_unit", "UNITS kN furlong\n",
                        "T.ENV, line 1: UNITS: 'furlong' is no length unit (mm, cm, m, in, ft)"},
        BadTrafficInput{"no_carriageway", "UNITS kN m\nLOADMODEL X EN1991-2 LM1\n",
                        "T.ENV, line 2: LOADMODEL X: no CARRIAGEWAY line says where the traffic "
                        "runs"},
        BadTrafficInput{"misses_the_deck",
                        "UNITS kN m\nCARRIAGEWAY FROM 10 TO 14\nLOADMODEL X EN1991-2 LM1\n",
                        "T.ENV, line 2: CARRIAGEWAY: misses the deck (no point of it lies on a "
                        "bar or inside a cell of the grid)"},
        BadTrafficInput{"narrower_than_the_vehicle",
                        "UNITS kN m\nCARRIAGEWAY FROM 0 TO 2.5 LANES 1\nLOADMODEL TB NBR7188 "
                        "TB-450\n",
                        "T.ENV, line 3: LOADMODEL TB: the carriageway (2.5 wide) is narrower "
                        "than the vehicle (3)"},
        BadTrafficInput{"no_lanes_for_cnf",
                        "UNITS kN m\nCARRIAGEWAY FROM 0 TO 3\nLOADMODEL TB NBR7188 TB-450\n",
                        "T.ENV, line 3: LOADMODEL TB: CNF needs the deck's traffic lanes: give "
                        "LANES n on the CARRIAGEWAY line, or CNF"},
        BadTrafficInput{"kerbs_that_cross",
                        "UNITS kN m\nCARRIAGEWAY RIGHT 0 0 20 2 LEFT 0 3 20 1 LANES 1\n",
                        "T.ENV, line 2: CARRIAGEWAY: the LEFT kerb does not lie beyond the RIGHT "
                        "one at s = 20 (the kerbs meet or cross)"},
        BadTrafficInput{"kerb_not_increasing",
                        "UNITS kN m\nCARRIAGEWAY RIGHT 0 0 10 0 5 0 LEFT 0 3\n",
                        "T.ENV, line 2: CARRIAGEWAY: the RIGHT kerb's s must increase along the "
                        "traffic (5 after 10)"},
        BadTrafficInput{"polygon_of_two_vertices", "UNITS kN m\nCARRIAGEWAY POLYGON 0 0 20 0\n",
                        "T.ENV, line 2: CARRIAGEWAY: POLYGON: a polygon needs 3 vertices at least"},
        BadTrafficInput{"polygon_that_crosses_itself",
                        "UNITS kN m\nCARRIAGEWAY POLYGON 0 0 20 3 20 0 0 3\n",
                        "T.ENV, line 2: CARRIAGEWAY: POLYGON: edges 1 and 3 cross"},
        BadTrafficInput{"polygon_of_two_sections",
                        "UNITS kN m\nCARRIAGEWAY POLYGON 0 0 20 0 20 1 5 1 5 2 20 2 20 3 0 3 "
                        "LANES 1\nLOADMODEL X EN1991-2 LM2\n",
                        "T.ENV, line 2: CARRIAGEWAY: POLYGON: its section across the traffic is "
                        "not one interval (near s = 20)"},
        BadTrafficInput{"footway_on_a_shaped_carriageway",
                        "UNITS kN m\nCARRIAGEWAY RIGHT 0 0 LEFT 0 2 20 3 LANES 1\n"
                        "FOOTWAY f FROM 2.5 TO 3\nLOADMODEL X EN1991-2 LM2\n",
                        "T.ENV, line 3: FOOTWAY f: overlaps the carriageway at s = 20"},
        BadTrafficInput{"vehicle_that_fits_nowhere",
                        "UNITS kN m\nCARRIAGEWAY RIGHT 0 0 LEFT 0 2.5 5 2.5 5.1 3.2 6.9 3.2 7 "
                        "2.5 LANES 1\nLOADMODEL TB NBR7188 TB-450\n",
                        "T.ENV, line 3: LOADMODEL TB: the vehicle fits nowhere within the kerbs "
                        "(the carriageway is 2.5 wide at its narrowest)"},
        BadTrafficInput{"shaped_carriageway_narrower_than_the_vehicle",
                        "UNITS kN m\nCARRIAGEWAY RIGHT 0 0 LEFT 0 2.5 20 2.8 LANES 1\n"
                        "LOADMODEL TB NBR7188 TB-450\n",
                        "T.ENV, line 3: LOADMODEL TB: the carriageway (at most 2.8 wide) is "
                        "narrower than the vehicle (3)"},
        BadTrafficInput{"grid_that_fits_nothing",
                        "UNITS kN m\nCARRIAGEWAY FROM 0 TO 3 GRID 0.1\nLOADMODEL X EN1991-2 LM2 "
                        "GAUGE 2.0003\n",
                        "T.ENV, line 2: CARRIAGEWAY: no lattice step of GRID / q fits the "
                        "models' spacings and lane widths: give a GRID that divides them"}),
    [](const ::testing::TestParamInfo<BadTrafficInput>& row) { return row.param.label; });

}  // namespace
}  // namespace grelha::testing

#endif
