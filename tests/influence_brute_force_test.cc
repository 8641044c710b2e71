// The influence engine against brute force: the same wheel loads, written
// as CBR load cases of a data file and run by the real grelha, give at every
// station of every bar and at every support what the engine gives from its
// unit responses, to the rounding of that run's 4-byte reals; on a skew
// deck, a flared deck and one with springs and hinges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "envelope/deck_plan.h"
#include "envelope/envelope_input.h"
#include "envelope/lane_track.h"
#include "influence/analysis_model.h"
#include "influence/response_engine.h"
#include "influence/stiffness_factor.h"
#include "influence/unit_solutions.h"
#include "run_files/case_results.h"
#include "run_files/grid_plan_reading.h"
#include "tests/run_harness.h"
#include "tests/support/cards.h"
#include "tests/support/csv_rows.h"

namespace grelha::testing {
namespace {

struct Deck {
  std::string name;
  std::string geometry;  // from the heading records up to FIMG
  int32_t bars = 0;
  // A lane along one of its girder lines, for grelha-envelope: its start
  // point and direction.
  std::string lane;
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
      c.forces.push_back({any_bar(random), Dual(-75.0),
                          Dual(static_cast<double>(static_cast<float>(r))), Dual(0.0)});
    }
    const double start = std::round(ratio(random) * 0.5 * 1e7) / 1e7;
    c.forces.push_back({any_bar(random), Dual(-9.0),
                        Dual(static_cast<double>(static_cast<float>(start))),
                        Dual(static_cast<double>(0.4f))});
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
  Deck d;
  switch (which) {
    case 0:  // skew 35 degrees
      d = grid_deck(
          "SKEW", 5, 7,
          [](int i, int j) {
            return std::pair<double, double>{1.5 * i + 2.0 * j * std::tan(35.0 * M_PI / 180.0),
                                             2.0 * j};
          },
          false);
      d.lane = "START 3 0 DIRECTION 0.70020754 1 FROM -1 TO 17";
      break;
    case 1:  // flared: 6 m wide at one end, 10 m at the other
      d = grid_deck(
          "FLARED", 5, 7,
          [](int i, int j) {
            const double width = 6.0 + 4.0 * j / 6.0;
            return std::pair<double, double>{(i - 2) * width / 4.0, 2.5 * j};
          },
          false);
      d.lane = "START 0 0 DIRECTION 0 1 FROM -1 TO 17";
      break;
    default:
      d = grid_deck(
          "SPRINGS", 4, 6,
          [](int i, int j) {
            return std::pair<double, double>{1.8 * i, 2.2 * j};
          },
          true);
      d.lane = "START 1.8 0 DIRECTION 0 1 FROM -1 TO 13";
  }
  return d;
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

  double figures[4] = {0.0, 0.0, 0.0, 0.0};  // shear, moment, torque, supports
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
    for (int q = 0; q < 3; ++q) {
      EXPECT_LT(worst[q], 1e-5) << deck.name << " case " << c << " " << q;
      figures[q] = std::max(figures[q], worst[q]);
    }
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
    figures[3] = std::max(figures[3], reaction_worst);
  }
  std::printf(
      "%s: the engine against grelha within %.2g (shear), %.2g (moment), %.2g (torque), %.2g "
      "(supports) of the largest of each kind in its case\n",
      deck.name.c_str(), figures[0], figures[1], figures[2], figures[3]);
}

#ifdef GRELHA_ENVELOPE_EXE

// The distance along the lane of an origin written `M@12.5471`.
double origin_distance(const std::string& origin) {
  const size_t at = origin.find('@');
  EXPECT_NE(at, std::string::npos) << origin;
  return at == std::string::npos ? 0.0 : std::strtod(origin.c_str() + at + 1, nullptr);
}

// The vehicle moving over each deck as grelha-envelope searches it: every
// extreme it finds at a station or a support is what grelha gives with the
// vehicle's wheel loads (shared out to the bars as the tool shares them)
// at the extreme's place, written as a load case, and so are its two
// concurrent values; and no step of the lane, run likewise, passes it.  A value that jumps at the
// extreme's place (a wheel at the station of a shear, a wheel leaving the deck) is compared side by
// side: grelha runs the vehicle a hundredth of a millimetre before and after it, each one-sided as
// the tool's two sides are.
TEST_P(BruteForce, EveryExtremeOfAMovingLoadAsGrelhaRunsItsPlace) {
  const Deck deck = deck_of(GetParam());
  // An axle of two wheels 0.8 m apart and a lighter one 1.6 m behind, the
  // right wheels on the girder line, the left ones inside its cells.
  const std::string envelope_input =
      "VEHICLE V\nWHEEL 0 0 60\nWHEEL 0 0.8 60\nWHEEL -1.6 0 40\nWHEEL -1.6 0.8 40\n"
      "LANE L " +
      deck.lane + " STEP 1\nMOVING M VEHICLE V LANE L\n";
  write_file("DECK.DAT", deck.geometry + "FIME\n");
  write_file("T.ENV", envelope_input);
  const RunResult tool = run_envelope("DECK.DAT T.ENV --out out");
  ASSERT_EQ(tool.status, 0) << tool.errors;
  const auto bars = read_csv("out/T-M-bars.csv");
  const auto supports = read_csv("out/T-M-reactions.csv");
  ASSERT_EQ(bars.size(), static_cast<size_t>(deck.bars) * kStations);

  // The places to run: the lane's steps, and around each extreme's place
  // (its distance in 4-byte precision) the places a hundredth of a
  // millimetre before and after it and both sides of every breakpoint
  // between those (a wheel passing a node, running onto a bar or off the
  // deck: within a millionth of the deck's size of a node the pieces are
  // narrower than the origin's precision).
  std::istringstream text(envelope_input);
  const EnvelopeInput input = read_envelope_input(text, "T.ENV");
  const Lane& lane = input.lanes[0];
  const GridPlan plan = read_grid("DECK.DAT").plan;
  const DeckPlan deck_plan(plan);
  const LaneTrack track(deck_plan, input.vehicles[0], lane, 0.0, Sharing{});
  constexpr double kBeside = 1e-5;
  using Place = std::pair<double, double>;  // the position and a point of its piece
  std::vector<Place> places;
  std::vector<double> steps;
  for (double x = lane.from; x < lane.to; x += lane.step) steps.push_back(x);
  steps.push_back(lane.to);
  for (double x : steps) places.push_back({x, x});
  std::map<double, std::vector<Place>> around;
  const auto around_origin = [&](double at) {
    std::vector<Place>& list = around[at];
    if (!list.empty()) return;
    std::vector<double> cuts = track.breakpoints(at - kBeside, at + kBeside);
    cuts.insert(cuts.begin(), at - kBeside);
    cuts.push_back(at + kBeside);
    list = {{at - kBeside, at - kBeside}, {at, at}, {at + kBeside, at + kBeside}};
    for (size_t k = 1; k + 1 < cuts.size(); ++k) {
      list.push_back({cuts[k], 0.5 * (cuts[k - 1] + cuts[k])});
      list.push_back({cuts[k], 0.5 * (cuts[k] + cuts[k + 1])});
    }
    places.insert(places.end(), list.begin(), list.end());
  };
  const char* station_columns[] = {"shear", "moment", "torque"};
  const char* support_columns[] = {"force_z", "moment_x", "moment_y"};
  for (const auto* rows : {&bars, &supports}) {
    for (const auto& row : *rows) {
      for (int q = 0; q < 3; ++q) {
        for (const char* end : {"_max_by_distance", "_min_by_distance"}) {
          const char* column = rows == &bars ? station_columns[q] : support_columns[q];
          around_origin(origin_distance(row.at(column + std::string(end))));
        }
      }
    }
  }
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());

  // Each place a load case of the wheel loads the tool's track puts on the
  // bars there (a place with every wheel off the deck: all 0).
  std::string cases;
  std::vector<bool> loaded(places.size(), false);
  for (size_t k = 0; k < places.size(); ++k) {
    std::vector<BarForce8> forces;
    track.forces(places[k].first, places[k].second, forces);
    if (forces.empty()) continue;
    loaded[k] = true;
    cases += "P" + std::to_string(k + 1) + "\nCBR\n";
    for (const BarForce8& f : forces) {
      cases += "    " + i5(f.bar) + i5(1) + f10(f.p.v, 5) + f10(0.0, 7) + f10(f.start.v, 7) + "\n";
    }
    cases += "FIMC\n";
  }
  write_file("RUN.DAT", deck.geometry + cases + "FIME\n");
  const RunResult run = run_grelha_args({"RUN.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<CaseResults> grelha(places.size());
  for (size_t k = 0; k < places.size(); ++k) {
    if (loaded[k]) grelha[k] = read_case_results(".", "P" + std::to_string(k + 1), plan);
  }
  std::vector<bool> is_step(places.size());
  for (size_t k = 0; k < places.size(); ++k) {
    is_step[k] = places[k].first == places[k].second &&
                 std::binary_search(steps.begin(), steps.end(), places[k].first);
  }
  const auto places_around = [&](double at) {
    std::vector<size_t> found;
    for (const Place& p : around.at(at)) {
      found.push_back(
          static_cast<size_t>(std::lower_bound(places.begin(), places.end(), p) - places.begin()));
    }
    return found;
  };

  // Checks the response q of a row (a station's or a support's three):
  // its largest and smallest as the tool found them and where, against
  // grelha's value at each place (value(q, k): 0 where the vehicle is off
  // the deck), and the two concurrent values against grelha's other two at
  // the place that gives the extreme.  The figures: differences over the
  // largest size of the response's kind in any run.
  struct Figures {
    double attained = 0.0;    // the tool's extreme against grelha at its place
    double passed = 0.0;      // a place's value beyond the tool's extreme
    double concurrent = 0.0;  // the concurrent values against grelha's there
    size_t one_sided = 0;     // extremes where the two sides differ
    size_t between = 0;       // extremes beyond every step's value
  };
  const auto check = [&](const CsvRow& row, const char* const(&columns)[3], int q,
                         const std::function<double(int, size_t)>& value, const double(&scale)[3],
                         Figures& figures) {
    for (int largest = 0; largest < 2; ++largest) {
      const std::string end = largest ? "_max" : "_min";
      const double sign = largest ? 1.0 : -1.0;
      const double found = std::strtod(row.at(columns[q] + end).c_str(), nullptr);
      const std::vector<size_t> at =
          places_around(origin_distance(row.at(columns[q] + end + "_by_distance")));
      // The worse of the places around it, one-sided each.
      double there = -1e300, low = 1e300;
      for (size_t k : at) {
        there = std::max(there, sign * value(q, k));
        low = std::min(low, sign * value(q, k));
      }
      figures.attained = std::max(figures.attained, std::fabs(sign * there - found) / scale[q]);
      if (there - low > 1e-3 * scale[q]) ++figures.one_sided;
      // The concurrent values: those of a place that gives the extreme.
      double concurrent = 1e300;
      for (size_t k : at) {
        if (sign * value(q, k) < there - 1e-5 * scale[q]) continue;
        double differs = 0.0;
        for (int w = 0; w < 3; ++w) {
          if (w == q) continue;
          const double written =
              std::strtod(row.at(columns[q] + end + "_" + columns[w]).c_str(), nullptr);
          differs = std::max(differs, std::fabs(written - value(w, k)) / scale[w]);
        }
        concurrent = std::min(concurrent, differs);
      }
      figures.concurrent = std::max(figures.concurrent, concurrent);
      double best_step = -1e300;
      for (size_t k = 0; k < places.size(); ++k) {
        figures.passed = std::max(figures.passed, (sign * (value(q, k) - found)) / scale[q]);
        if (is_step[k]) best_step = std::max(best_step, sign * value(q, k));
      }
      if (sign * found > best_step + 1e-4 * scale[q]) ++figures.between;
    }
  };

  const auto station_value = [&](int q, size_t k, size_t bar, size_t j) {
    if (!loaded[k]) return 0.0;
    const ResultStations& s = grelha[k].stations[bar];
    return double(q == 0 ? s.shear[j] : q == 1 ? s.moment[j] : s.torque[j]);
  };
  const auto support_value = [&](int c, size_t k, size_t node) {
    if (!loaded[k]) return 0.0;
    const ResultantRecord& r = grelha[k].resultants[node];
    return double(c == 0 ? r.force_z : c == 1 ? r.moment_x : r.moment_y);
  };
  double station_scale[3] = {0.0, 0.0, 0.0}, support_scale = 0.0;
  for (size_t k = 0; k < places.size(); ++k) {
    for (int q = 0; q < 3; ++q) {
      for (size_t b = 0; b < static_cast<size_t>(deck.bars); ++b) {
        for (size_t j = 0; j < kStations; ++j) {
          station_scale[q] = std::max(station_scale[q], std::fabs(station_value(q, k, b, j)));
        }
      }
      for (size_t n = 0; n < static_cast<size_t>(plan.node_count()); ++n) {
        support_scale = std::max(support_scale, std::fabs(support_value(q, k, n)));
      }
    }
  }
  Figures station_figures[3], support_figures;
  for (const auto& row : bars) {
    const auto b = static_cast<size_t>(std::stol(row.at("bar")) - 1);
    const auto j = static_cast<size_t>(std::stol(row.at("station")));
    for (int q = 0; q < 3; ++q) {
      check(
          row, station_columns, q, [&](int w, size_t k) { return station_value(w, k, b, j); },
          station_scale, station_figures[q]);
    }
  }
  const AnalysisModel model = read_analysis_model("DECK.DAT");
  const double support_scales[3] = {support_scale, support_scale, support_scale};
  for (const auto& row : supports) {
    const auto n = static_cast<int32_t>(std::stol(row.at("node")));
    for (int d = 1; d <= 3; ++d) {
      if (model.geometry.header.dof(n, d) == 1) continue;  // free: a residue below 0.001
      check(
          row, support_columns, d - 1,
          [&](int c, size_t k) { return support_value(c, k, static_cast<size_t>(n - 1)); },
          support_scales, support_figures);
    }
  }
  // The runs' 4-byte displacements and station values: a few 1e-6 of the
  // largest value of a kind.
  for (int q = 0; q < 3; ++q) {
    EXPECT_LT(station_figures[q].attained, 1e-5) << deck.name << " " << station_columns[q];
    EXPECT_LT(station_figures[q].passed, 1e-5) << deck.name << " " << station_columns[q];
  }
  EXPECT_LT(support_figures.attained, 1e-5) << deck.name;
  EXPECT_LT(support_figures.passed, 1e-5) << deck.name;
  for (const Figures& f : station_figures) EXPECT_LT(f.concurrent, 1e-5) << deck.name;
  EXPECT_LT(support_figures.concurrent, 1e-5) << deck.name;
  // Extremes with a wheel at the station of a shear, and between the steps.
  EXPECT_GT(station_figures[0].one_sided, 0u) << deck.name;
  EXPECT_GT(station_figures[1].between, 0u) << deck.name;
  std::printf(
      "%s, %zu places run by grelha: extremes at their places within %.2g (shear), %.2g "
      "(moment), %.2g (torque), %.2g (supports) of the largest of their kind; no place beyond "
      "them by more than %.2g, %.2g, %.2g, %.2g; %zu shear extremes one-sided; %zu, %zu, %zu, "
      "%zu extremes beyond every step; their concurrent values within %.2g, %.2g, %.2g, %.2g\n",
      deck.name.c_str(), places.size(), station_figures[0].attained, station_figures[1].attained,
      station_figures[2].attained, support_figures.attained, station_figures[0].passed,
      station_figures[1].passed, station_figures[2].passed, support_figures.passed,
      station_figures[0].one_sided, station_figures[0].between, station_figures[1].between,
      station_figures[2].between, support_figures.between, station_figures[0].concurrent,
      station_figures[1].concurrent, station_figures[2].concurrent, support_figures.concurrent);
}

#endif  // GRELHA_ENVELOPE_EXE

INSTANTIATE_TEST_SUITE_P(Decks, BruteForce, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace grelha::testing
