// The influence engine against brute force: the same wheel loads, written
// as CBR load cases of a data file and run by the real grelha, give at every
// station of every bar and at every support what the engine gives from its
// unit responses, to the rounding of that run's 4-byte reals; on a skew
// deck, a flared deck and one with springs and hinges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "influence/analysis_model.h"
#include "influence/response_engine.h"
#include "influence/stiffness_factor.h"
#include "influence/unit_solutions.h"
#include "run_files/case_results.h"
#include "run_files/grid_plan_reading.h"
#include "tests/run_harness.h"
#include "tests/support/cards.h"

namespace grelha::testing {
namespace {

struct Deck {
  std::string name;
  std::string geometry;  // from the heading records up to FIMG
  int32_t bars = 0;
};

// An nx x ny grid of nodes, rows along X, the plan given by a function of
// the column and row; girders along the rows' direction of growth (Y),
// cross beams along X; the first and last rows held in Z (the first node
// also in rotation X).
template <typename Plan>
Deck grid_deck(const std::string& name, int nx, int ny, Plan plan, bool springs_and_hinges) {
  Deck d;
  d.name = name;
  std::string& t = d.geometry;
  t = "BRUTE FORCE\nTESTE\n" + name + "\nNO\n";
  const auto node = [&](int i, int j) { return j * nx + i + 1; };
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const auto [x, y] = plan(i, j);
      t += "    " + i5(node(i, j)) + f10(x) + f10(y) + "\n";
    }
  }
  t += "BAR\n";
  int32_t bar = 0;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      t += "    " + i5(++bar) + i5(node(i, j)) + i5(node(i + 1, j)) + i5(2) + i5(0) + "\n";
    }
  }
  for (int j = 0; j + 1 < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      t += "    " + i5(++bar) + i5(node(i, j)) + i5(node(i, j + 1)) + i5(1) + i5(0) + "\n";
    }
  }
  d.bars = bar;
  t += "PROP\n        1    1       0.5       0.1      0.05       1.0\n";
  t += "        2    1       0.2      0.02      0.01       0.5\n";
  t += "MATL\n        1   3.0E+07   1.2E+07      25.0   1.0E-05\n";
  t += "RES\n";
  for (int i = 0; i < nx; ++i) {
    const bool spring = springs_and_hinges && i == nx / 2;
    t += "    " + i5(node(i, 0)) + i5(spring ? 2 : 1) + i5(i == 0 ? 1 : 0) + i5(0) +
         (spring ? f10(4.0e4, 1) + f10(0.0, 1) : std::string()) + "\n";
    t += "    " + i5(node(i, ny - 1)) + i5(1) + i5(0) + i5(0) + "\n";
  }
  if (springs_and_hinges) {
    // A spring in rotation X under a middle node and hinges at both ends of
    // some cross beams, at one end of a girder.
    t += "    " + i5(node(1, ny / 2)) + i5(0) + i5(2) + i5(0) + f10(0.0, 1) + f10(5.0e3, 1) + "\n";
    t += "ROT\n";
    t += "    " + i5(2) + i5(1) + i5(1) + "\n";
    t += "    " + i5(nx) + i5(0) + i5(1) + "\n";
    t += "    " + i5((nx - 1) * ny + 2) + i5(1) + i5(0) + "\n";
  }
  t += "FIMG\n";
  return d;
}

struct WheelCase {
  std::vector<BarForce8> forces;
};

// Wheels at random points of random bars, and a uniform stretch.
std::vector<WheelCase> random_cases(int32_t bars, int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> any_bar(1, bars);
  std::uniform_real_distribution<double> ratio(0.02, 0.98);
  std::vector<WheelCase> cases(static_cast<size_t>(count));
  for (WheelCase& c : cases) {
    for (int w = 0; w < 4; ++w) {
      // The ratio as the data file carries it: 7 decimals, read as a 4-byte
      // real (kept off the stations, where the sides of a shear differ).
      double r = std::round(ratio(random) * 1e7) / 1e7;
      if (std::fabs(r * 10.0 - std::round(r * 10.0)) < 1e-3) r += 0.01;
      c.forces.push_back({any_bar(random), Dual(-75.0), Dual(static_cast<float>(r)), Dual(0.0)});
    }
    const double start = std::round(ratio(random) * 0.5 * 1e7) / 1e7;
    c.forces.push_back({any_bar(random), Dual(-9.0), Dual(static_cast<float>(start)),
                        Dual(static_cast<float>(0.4))});
  }
  return cases;
}

std::string case_records(const std::vector<WheelCase>& cases) {
  std::string t;
  for (size_t k = 0; k < cases.size(); ++k) {
    t += "C" + std::to_string(k + 1) + "\nCBR\n";
    for (const BarForce8& f : cases[k].forces) {
      t += "    " + i5(f.bar) + i5(1) + f10(f.p.v) + f10(f.length.v, 7) + f10(f.start.v, 7) + "\n";
    }
    t += "FIMC\n";
  }
  return t + "FIME\n";
}

class BruteForce : public ::testing::TestWithParam<int> {
 protected:
  ScratchDir dir;
};

Deck deck_of(int which) {
  switch (which) {
    case 0:  // skew 35 degrees
      return grid_deck(
          "SKEW", 5, 7,
          [](int i, int j) {
            return std::pair<double, double>{1.5 * i + 2.0 * j * std::tan(35.0 * M_PI / 180.0),
                                             2.0 * j};
          },
          false);
    case 1:  // flared: 6 m wide at one end, 10 m at the other
      return grid_deck(
          "FLARED", 5, 7,
          [](int i, int j) {
            const double width = 6.0 + 4.0 * j / 6.0;
            return std::pair<double, double>{(i - 2) * width / 4.0, 2.5 * j};
          },
          false);
    default:
      return grid_deck(
          "SPRINGS", 4, 6,
          [](int i, int j) {
            return std::pair<double, double>{1.8 * i, 2.2 * j};
          },
          true);
  }
}

TEST_P(BruteForce, EveryStationAndSupportAsGrelhaRunsIt) {
  const Deck deck = deck_of(GetParam());
  const std::vector<WheelCase> cases =
      random_cases(deck.bars, 6, 7u + static_cast<unsigned>(GetParam()));
  write_file("DECK.DAT", deck.geometry + case_records(cases));
  const RunResult run = run_grelha_args({"DECK.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;

  const AnalysisModel model = read_analysis_model("DECK.DAT");
  ASSERT_EQ(model.error_count, 0);
  const StiffnessFactor factor = factor_stiffness(model, 2);
  ASSERT_TRUE(factor.reduced);
  std::vector<int32_t> all;
  for (int32_t e = 1; e <= model.equation_count(); ++e) all.push_back(e);
  const UnitSolutions unit(*factor.reduced, all, 4);
  const ResponseEngine engine(model, unit);
  const GridPlan plan = read_grid("DECK.DAT").plan;

  for (size_t c = 0; c < cases.size(); ++c) {
    const CaseResults grelha = read_case_results(".", "C" + std::to_string(c + 1), plan);
    std::vector<Dual> ours;
    engine.all_responses(cases[c].forces, ours);
    const ResponseLayout& layout = engine.layout();
    // The scale of each kind of value: its largest magnitude in the case.
    double scale[3] = {0.0, 0.0, 0.0};
    for (int32_t b = 1; b <= deck.bars; ++b) {
      const ResultStations& s = grelha.stations[static_cast<size_t>(b - 1)];
      for (int k = 0; k < kStations; ++k) {
        scale[0] = std::max(scale[0], std::fabs(double(s.shear[static_cast<size_t>(k)])));
        scale[1] = std::max(scale[1], std::fabs(double(s.moment[static_cast<size_t>(k)])));
        scale[2] = std::max(scale[2], std::fabs(double(s.torque[static_cast<size_t>(k)])));
      }
    }
    double worst[3] = {0.0, 0.0, 0.0};
    for (int32_t b = 1; b <= deck.bars; ++b) {
      const ResultStations& s = grelha.stations[static_cast<size_t>(b - 1)];
      for (int k = 0; k < kStations; ++k) {
        const float theirs[3] = {s.shear[static_cast<size_t>(k)], s.moment[static_cast<size_t>(k)],
                                 s.torque[static_cast<size_t>(k)]};
        for (int q = 0; q < 3; ++q) {
          const double mine = ours[layout.station(b, static_cast<StationForce>(q), k)].v;
          worst[q] = std::max(worst[q], std::fabs(mine - double(theirs[q])) / scale[q]);
        }
      }
    }
    // The run's 4-byte displacements and station values: a few 1e-6 of
    // the largest value of the case.
    for (int q = 0; q < 3; ++q) EXPECT_LT(worst[q], 1e-5) << deck.name << " case " << c << " " << q;
    double reaction_scale = 0.0, reaction_worst = 0.0;
    for (int32_t n = 1; n <= model.node_count(); ++n) {
      const ResultantRecord& r = grelha.resultants[static_cast<size_t>(n - 1)];
      reaction_scale = std::max({reaction_scale, std::fabs(double(r.force_z)),
                                 std::fabs(double(r.moment_x)), std::fabs(double(r.moment_y))});
    }
    for (int32_t n = 1; n <= model.node_count(); ++n) {
      const ResultantRecord& r = grelha.resultants[static_cast<size_t>(n - 1)];
      const float theirs[3] = {r.force_z, r.moment_x, r.moment_y};
      for (int d = 1; d <= 3; ++d) {
        if (model.geometry.header.dof(n, d) == 1) continue;  // free: a residue below 0.001
        reaction_worst = std::max(
            reaction_worst,
            std::fabs(ours[layout.resultant(n, d)].v - double(theirs[d - 1])) / reaction_scale);
      }
    }
    EXPECT_LT(reaction_worst, 1e-5) << deck.name << " case " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Decks, BruteForce, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace grelha::testing
