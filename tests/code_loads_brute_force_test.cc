// The code traffic loads' placements against brute force on a skew deck
// that grelha-deck generates (18 degrees, a span of 14 m, three girders, a
// carriageway of 7 m): for the concentrated loads of each model (their
// uniform loads set to 0), every placement of a grid 0.05 m apart (the
// vehicles' positions along and across, the lanes' positions and numbers,
// the truck's rear spacing) evaluated by the influence engine with the
// wheels where they stand, against what grelha-envelope found.  On a
// lattice of 0.05 m the tool searches that grid itself and is never beaten;
// on its default lattice of 0.1 m the grid's extra positions beat it by no
// more than the margin printed.  And on a carriageway that tapers from 7 m
// to 5 m (its left kerb sloping across the grid's points), every vehicle
// of the grid's every other point (the tool's lattice of 0.1 m) within
// the kerbs at every wheel and footprint point: the tool finds the same
// values, neither beaten nor beyond (a vehicle across a kerb would be).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "envelope/deck_plan.h"
#include "influence/analysis_model.h"
#include "influence/response_engine.h"
#include "influence/stiffness_factor.h"
#include "influence/unit_solutions.h"
#include "run_files/grid_plan_reading.h"
#include "tests/run_harness.h"

#ifdef GRELHA_ENVELOPE_EXE

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

constexpr double kGrid = 0.05;            // the brute force's grid
constexpr double kFrom = 0.5, kTo = 7.5;  // the carriageway
constexpr double kSkew = 18.0 * 3.14159265358979 / 180.0;

constexpr const char* kDeck =
    "SPANS 14\nWIDTH 8\nGIRDERS 3 SPACING 3\nSKEW 18\nTRANSVERSE SPACING 2\n"
    "MATERIAL c E 3e7 POISSON 0.2 WEIGHT 25\nSECTION girder TBEAM 0.4 1.0 3.0 0.2\n"
    "SECTION slab SLAB 0.2\nSECTION end RECTANGLE 0.3 0.8\nBEARINGS HELD\n"
    "CARRIAGEWAY FROM 0.5 TO 7.5\nLOAD PESO\nSELFWEIGHT\n";

// The responses checked: each girder's moment near midspan of the first
// span and over the middle support, a reaction there, and a slab bar's
// moment, found by where their stations stand.
struct Checked {
  std::string key;  // as the placements table names it
  size_t index = 0;
  bool largest = true;
};

class BruteForce {
 public:
  BruteForce() {
    write_file("SKEW.DECK", kDeck);
    const RunResult deck = run_deck({"SKEW.DECK"});
    EXPECT_EQ(deck.status, 0) << deck.errors;
    model_ = read_analysis_model("SKEW.DAT");
    factor_ = factor_stiffness(model_, 2);
    std::vector<int32_t> all;
    for (int32_t e = 1; e <= model_.equation_count(); ++e) all.push_back(e);
    unit_ = std::make_unique<UnitSolutions>(*factor_.reduced, all, 4);
    engine_ = std::make_unique<ResponseEngine>(model_, *unit_);
    plan_ = read_grid("SKEW.DAT").plan;
    deck_ = std::make_unique<DeckPlan>(plan_);
    // Rows from the deck's first node along X, as the tool's lattice.
    double last = x0_ = plan_.node(1).x;
    for (const PlanNode& p : plan_.nodes) {
      x0_ = std::min(x0_, p.x);
      last = std::max(last, p.x);
    }
    rows_ = static_cast<int32_t>(std::ceil((last - x0_) / kGrid)) + 1;
    columns_ = static_cast<int32_t>(std::lround((kTo - kFrom) / kGrid)) + 1;
  }

  // The station of a bar nearest to (x, y), along X or across it.
  Checked station_near(double x, double y, bool along, bool largest) const {
    double best = 1e30;
    Checked c;
    c.largest = largest;
    for (int32_t b = 1; b <= plan_.bar_count(); ++b) {
      const PlanNode &p = plan_.node(plan_.bar(b).start), &q = plan_.node(plan_.bar(b).end);
      const bool x_bar = std::fabs(q.y - p.y) < 1e-6;
      if (x_bar != along) continue;
      for (int k = 0; k <= 10; ++k) {
        const double sx = p.x + 0.1 * k * (q.x - p.x), sy = p.y + 0.1 * k * (q.y - p.y);
        const double d = std::hypot(sx - x, sy - y);
        if (d < best - 1e-9) {
          best = d;
          c.index = engine_->layout().station(b, StationForce::kMoment, k);
          c.key = "bar " + std::to_string(b) + " " + std::to_string(k) + " moment " +
                  (largest ? "max" : "min");
        }
      }
    }
    return c;
  }
  Checked reaction_near(double x, double y) const {
    double best = 1e30;
    Checked c;
    for (int32_t n = 1; n <= plan_.node_count(); ++n) {
      if (plan_.node(n).support[0] == Support::kFree) continue;
      const double d = std::hypot(plan_.node(n).x - x, plan_.node(n).y - y);
      if (d < best) {
        best = d;
        c.index = engine_->layout().resultant(n, 1);
        c.key = "support " + std::to_string(n) + " 0 force_z max";
      }
    }
    return c;
  }

  // The response to a unit downward load at every point of the grid (0 off
  // the deck), rows along X from x = 0, columns across from the right kerb.
  std::vector<double> surface(size_t index) const {
    std::vector<double> eta(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), 0.0);
    Sharing sharing;
    std::vector<DualShare> shares;
    for (int32_t k = 0; k < rows_; ++k) {
      for (int32_t j = 0; j < columns_; ++j) {
        const PlanPoint p{x0_ + kGrid * k, kFrom + kGrid * j};
        const PointRule rule = deck_->rule_at(p, sharing);
        if (rule.kind == PointRule::Kind::kOff) continue;
        shares.clear();
        deck_->shares(rule, sharing, Dual(p.x), Dual(p.y), shares);
        std::vector<BarForce8> forces;
        for (const DualShare& s : shares) forces.push_back({s.bar, -s.fraction.v, s.ratio.v, 0.0});
        eta[static_cast<size_t>(k) * static_cast<size_t>(columns_) + static_cast<size_t>(j)] =
            engine_->response(index, forces).v;
      }
    }
    return eta;
  }
  int32_t rows() const { return rows_; }
  int32_t columns() const { return columns_; }
  double x0() const { return x0_; }

 private:
  AnalysisModel model_;
  StiffnessFactor factor_;
  std::unique_ptr<UnitSolutions> unit_;
  std::unique_ptr<ResponseEngine> engine_;
  GridPlan plan_;
  std::unique_ptr<DeckPlan> deck_;
  double x0_ = 0.0;
  int32_t rows_ = 0, columns_ = 0;
};

// The tapered carriageway's left kerb: 7.5 up to x = 4, 5.5 from x = 10.
constexpr const char* kTaper = "RIGHT 0 0.5 LEFT 0 7.5 4 7.5 10 5.5";
double taper_left(double x) {
  if (x <= 4.0) return 7.5;
  if (x >= 10.0) return 5.5;
  return 7.5 + (5.5 - 7.5) * (x - 4.0) / (10.0 - 4.0);
}

// A surface read at any row and column of the grid (0 off it), or of the
// grid's every `stride`-th row and column (the lattice of a coarser step).
struct Grid {
  const std::vector<double>& eta;
  int32_t rows, columns;  // of the view
  double sign;
  int32_t stride = 1;
  int32_t full_columns = 0;  // of the grid the surface is held on
  double x0 = 0.0;
  double (*left)(double) = nullptr;  // the left kerb, where it is not straight
  double step() const { return kGrid * stride; }
  int32_t n(double length) const { return static_cast<int32_t>(std::lround(length / step())); }
  // Whether a wheel may stand at row k (any row), column j.
  bool open(int32_t k, int32_t j) const {
    if (j < 0 || j >= columns) return false;
    return left == nullptr || kFrom + step() * j <= left(x0 + step() * k) + 1e-6 * step();
  }
  bool axle_fits(int32_t k, int32_t c, int32_t gauge) const {
    return open(k, c - gauge) && open(k, c + gauge);
  }
  double at(int32_t k, int32_t j) const {
    if (k < 0 || k >= rows || j < 0 || j >= columns) return 0.0;
    return sign * eta[static_cast<size_t>(k * stride) * static_cast<size_t>(full_columns) +
                      static_cast<size_t>(j * stride)];
  }
  double axle(int32_t k, int32_t c, int32_t gauge) const {
    return at(k, c - gauge) + at(k, c + gauge);
  }
};

// The grid (stride 1) or its view of a coarser step.
Grid grid_of(const std::vector<double>& eta, const BruteForce& b, double sign, int32_t stride = 1,
             double (*left)(double) = nullptr) {
  return Grid{eta,
              (b.rows() + stride - 1) / stride,
              (b.columns() - 1) / stride + 1,
              sign,
              stride,
              b.columns(),
              b.x0(),
              left};
}

// LM2: one axle of 400 kN, wheels 2 m apart, anywhere (or off the deck).
double lm2(const Grid& g) {
  double best = 0.0;
  for (int32_t c = g.n(1.0); c + g.n(1.0) < g.columns; ++c) {
    for (int32_t k = 0; k < g.rows; ++k) {
      if (g.axle_fits(k, c, g.n(1.0))) best = std::max(best, 200.0 * g.axle(k, c, g.n(1.0)));
    }
  }
  return best;
}

// TB-450 without p: three axles 1.5 m apart, 75 kN wheels 2 m apart, the
// 3 m footprint inside the carriageway (x CIV CNF CIA, given as 1).  The
// tapered carriageway's right kerb is straight and its left one never
// widens along x: the footprint lies within them where its far corner
// on the left does.
double tb450(const Grid& g) {
  double best = -1e30;
  for (int32_t c = g.n(1.5); c + g.n(1.5) < g.columns; ++c) {
    for (int32_t k = -g.n(3.0) - 1; k <= g.rows + g.n(3.0); ++k) {
      if (!g.open(k + g.n(3.0), c + g.n(1.5))) continue;
      best = std::max(best, 75.0 * (g.axle(k - g.n(1.5), c, g.n(1.0)) + g.axle(k, c, g.n(1.0)) +
                                    g.axle(k + g.n(1.5), c, g.n(1.0))));
    }
  }
  return best;
}

// LM1's tandems alone: two lanes of 3 m anywhere across the 7 m (their
// gaps in steps of the grid), numbered either way, each tandem (half its
// axle load on a wheel) centred in its lane at its best position along or
// left out.
double lm1_tandems(const Grid& g) {
  std::vector<double> best_along(static_cast<size_t>(g.columns), 0.0);
  for (int32_t c = 0; c < g.columns; ++c) {
    for (int32_t k = -g.n(1.2); k < g.rows; ++k) {
      if (!g.axle_fits(k, c, g.n(1.0)) || !g.axle_fits(k + g.n(1.2), c, g.n(1.0))) continue;
      best_along[static_cast<size_t>(c)] =
          std::max(best_along[static_cast<size_t>(c)],
                   g.axle(k, c, g.n(1.0)) + g.axle(k + g.n(1.2), c, g.n(1.0)));
    }
  }
  const int32_t lane = g.n(3.0), spare = g.columns - 1 - 2 * lane;
  double best = 0.0;
  for (int32_t a = 0; a <= spare; ++a) {
    for (int32_t b = 0; a + b <= spare; ++b) {
      const double first = best_along[static_cast<size_t>(a + lane / 2)];
      const double second = best_along[static_cast<size_t>(a + lane + b + lane / 2)];
      best = std::max({best, 150.0 * first + 100.0 * second, 100.0 * first + 150.0 * second});
    }
  }
  return best;
}

// HL-93 without the lane load: a roadway of 7 m has two design lanes of
// 3.5 m side by side; in each the truck (rear spacing 4.3 to 9 m, either
// way) or the tandem, wheels 0.6 m from the lane's edges at least, axles
// that do not add left out, times 1.33 and the multiple presence of the
// lanes loaded.
double hl93_vehicles(const Grid& g) {
  std::vector<double> best_along(static_cast<size_t>(g.columns), 0.0);
  for (int32_t c = g.n(0.9); c + g.n(0.9) < g.columns; ++c) {
    // An axle's two wheels, each half its load.
    const auto a = [&](int32_t k) { return std::max(0.0, g.axle(k, c, g.n(0.9))) / 2.0; };
    const auto fits = [&](int32_t k) { return g.axle_fits(k, c, g.n(0.9)); };
    double& b = best_along[static_cast<size_t>(c)];
    for (int32_t k = -g.n(14.0); k < g.rows + g.n(14.0); ++k) {
      if (fits(k) && fits(k + g.n(1.2))) b = std::max(b, 110.0 * (a(k) + a(k + g.n(1.2))));
      if (!fits(k)) continue;
      for (int32_t rear = g.n(4.3); rear <= g.n(9.0); ++rear) {
        if (fits(k + g.n(4.3)) && fits(k - rear)) {
          b = std::max(b, 35.0 * a(k + g.n(4.3)) + 145.0 * (a(k) + a(k - rear)));
        }
        if (fits(k - g.n(4.3)) && fits(k + rear)) {
          b = std::max(b, 35.0 * a(k - g.n(4.3)) + 145.0 * (a(k) + a(k + rear)));
        }
      }
    }
  }
  const int32_t lane = g.n(3.5), edge = g.n(1.5);
  double in_lane[2] = {0.0, 0.0};
  for (int32_t l = 0; l < 2; ++l) {
    for (int32_t c = l * lane + edge; c <= (l + 1) * lane - edge; ++c) {
      in_lane[l] = std::max(in_lane[l], best_along[static_cast<size_t>(c)]);
    }
  }
  return 1.33 * std::max({1.2 * in_lane[0], 1.2 * in_lane[1], in_lane[0] + in_lane[1]});
}

struct ModelCase {
  const char* name;
  const char* line;
  double (*brute)(const Grid&);
};

const ModelCase kModels[] = {
    {"LM2", "LOADMODEL LM2 EN1991-2 LM2\n", lm2},
    {"TB450", "LOADMODEL TB450 NBR7188 TB-450 P 0 FOOTWAY 0 CIV 1 CNF 1 CIA 1\n", tb450},
    {"LM1", "LOADMODEL LM1 EN1991-2 LM1 ALPHA_UDL1 0 ALPHA_UDL 0 ALPHA_UDL_REMAINING 0\n",
     lm1_tandems},
    {"HL93", "LOADMODEL HL93 AASHTO HL-93 LANE_LOAD 0 PEDESTRIAN 0\n", hl93_vehicles},
};

std::map<std::string, double> found_values(const std::string& carriageway, const std::string& grid,
                                           const std::string& name) {
  std::string input = "UNITS kN m\nCARRIAGEWAY " + carriageway + " LANES 2" + grid + "\n";
  for (const ModelCase& m : kModels) input += m.line;
  write_file("T.ENV", input);
  const RunResult r = run_envelope("SKEW.DAT T.ENV --out out");
  EXPECT_EQ(r.status, 0) << r.errors;
  std::istringstream in(read_file(fs::path("out") / ("T-" + name + "-placements.csv")));
  std::map<std::string, double> values;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream s(line);
    std::string field;
    while (f.size() < 6 && std::getline(s, field, ',')) f.push_back(field);
    if (f.size() == 6)
      values[f[0] + " " + f[1] + " " + f[2] + " " + f[3] + " " + f[4]] = std::stod(f[5]);
  }
  return values;
}

TEST(CodeLoadsBruteForce, NoPlacementOfAFineGridBeatsTheOneFoundOnASkewDeck) {
  ScratchDir dir;
  BruteForce brute;
  // Girders at y = 1, 4, 7; the support lines x = (y - 4) tan 18 degrees
  // and 14 more: each girder's moment near midspan (largest) and near its
  // end (smallest), a reaction at an obtuse corner, and a slab bar's
  // moment in the middle.
  std::vector<Checked> checked;
  for (double y : {1.0, 4.0, 7.0}) {
    const double start = (y - 4.0) * std::tan(kSkew);
    checked.push_back(brute.station_near(start + 7.0, y, true, true));
    checked.push_back(brute.station_near(start + 1.0, y, true, false));
  }
  checked.push_back(brute.reaction_near(14.0 + 3.0 * std::tan(kSkew), 7.0));
  checked.push_back(brute.station_near(7.0, 2.5, false, true));
  checked.push_back(brute.station_near(7.0, 2.5, false, false));
  std::map<std::string, std::vector<double>> surfaces;
  for (const Checked& c : checked) surfaces[c.key] = brute.surface(c.index);
  for (const std::string grid : {" GRID 0.05", ""}) {
    // The most the grid's best beats the tool's, over the response's range
    // under the model (the larger of its two extremes in size).
    double margin = 0.0;
    std::string where;
    for (const ModelCase& m : kModels) {
      const std::map<std::string, double> found = found_values("FROM 0.5 TO 7.5", grid, m.name);
      for (const Checked& c : checked) {
        const double sign = c.largest ? 1.0 : -1.0;
        const Grid g = grid_of(surfaces[c.key], brute, sign);
        const Grid other = grid_of(surfaces[c.key], brute, -sign);
        const double best = sign * m.brute(g);
        const double scale = std::max(std::fabs(best), m.brute(other));
        ASSERT_TRUE(found.count(c.key)) << c.key;
        const double tool = found.at(c.key);
        const double beaten = sign * (best - tool);
        if (grid.empty()) {
          if (beaten / scale > margin) {
            margin = beaten / scale;
            where = std::string(m.name) + " " + c.key;
          }
        } else {
          EXPECT_LE(beaten, 2e-6 * std::fabs(best) + 1e-4) << m.name << " " << c.key;
        }
      }
    }
    if (grid.empty()) {
      std::printf(
          "brute force on a grid of 0.05 m against the lattice of 0.1 m: beaten by %.3g "
          "of the response's range at most (%s)\n",
          margin, where.c_str());
      EXPECT_LT(margin, 0.01);
    }
  }
  // The tapered carriageway on the tool's default lattice, the grid's every
  // other row and column.
  for (const ModelCase& m : kModels) {
    const std::map<std::string, double> found = found_values(kTaper, "", m.name);
    for (const Checked& c : checked) {
      const double sign = c.largest ? 1.0 : -1.0;
      const Grid g = grid_of(surfaces[c.key], brute, sign, 2, taper_left);
      const double best = sign * m.brute(g);
      ASSERT_TRUE(found.count(c.key)) << c.key;
      EXPECT_NEAR(found.at(c.key), best, 2e-6 * std::fabs(best) + 1e-4)
          << "taper " << m.name << " " << c.key;
    }
  }
}

}  // namespace
}  // namespace grelha::testing

#endif
