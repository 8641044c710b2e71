#include "envelope/lane_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "envelope/vehicle_positions.h"
#include "influence/analysis_model.h"
#include "influence/moving_search.h"
#include "influence/response_engine.h"
#include "influence/stiffness_factor.h"
#include "influence/unit_solutions.h"
#include "run_files/grid_plan_reading.h"
#include "tests/support/cards.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

// An nx x ny grid, dx x dy cells, skewed by `shift` along X per row; rows
// along X, the first and last rows held in Z.
std::string grid_text(int nx, int ny, double dx, double dy, double shift) {
  std::string t = "GRELHA\nTESTE\nGRELHA\nNO\n";
  const auto node = [&](int i, int j) { return j * nx + i + 1; };
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i)
      t += "    " + i5(node(i, j)) + f10(i * dx + j * shift) + f10(j * dy) + "\n";
  }
  t += "BAR\n";
  int bar = 0;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i + 1 < nx; ++i)
      t += "    " + i5(++bar) + i5(node(i, j)) + i5(node(i + 1, j)) + i5(1) + i5(0) + "\n";
  }
  for (int j = 0; j + 1 < ny; ++j) {
    for (int i = 0; i < nx; ++i)
      t += "    " + i5(++bar) + i5(node(i, j)) + i5(node(i, j + 1)) + i5(2) + i5(0) + "\n";
  }
  t += "PROP\n        1    1       0.2      0.02      0.01       0.5\n";
  t += "        2    1       0.5       0.1      0.05       1.0\n";
  t += "MATL\n        1   3.0E+07   1.2E+07      25.0   1.0E-05\n";
  t += "RES\n";
  for (int i = 0; i < nx; ++i) {
    t += "    " + i5(node(i, 0)) + i5(1) + i5(i == 0 ? 1 : 0) + i5(0) + "\n";
    t += "    " + i5(node(i, ny - 1)) + i5(1) + i5(0) + i5(0) + "\n";
  }
  return t + "FIMG\nFIME\n";
}

struct DeckModel {
  AnalysisModel model;
  GridPlan plan;
  StiffnessFactor factor;
};

DeckModel deck_model(const std::string& text) {
  ScratchDir dir;
  write_file("GRID.DAT", text);
  DeckModel s;
  s.model = read_analysis_model("GRID.DAT");
  s.plan = read_grid("GRID.DAT").plan;
  s.factor = factor_stiffness(s.model, 2);
  return s;
}

Vehicle two_axles(bool uniform) {
  Vehicle v;
  v.name = "V";
  v.wheels = {{0.0, -0.8, 60.0}, {0.0, 0.8, 60.0}, {1.7, -0.8, 40.0}, {1.7, 0.8, 40.0}};
  if (uniform) v.uniforms = {UniformLoad{5.0, -2.0, 3.0}, UniformLoad{2.0, 3.5, 4.5}};
  return v;
}

Lane lane_along_y(double x, double from, double to) {
  Lane l;
  l.name = "L";
  l.x = x;
  l.y = 0.0;
  l.dx = 0.0;
  l.dy = 1.0;
  l.from = from;
  l.to = to;
  l.step = 1.0;
  return l;
}

// Every response of the deck at a position of the vehicle, placed as the
// tool placed it position by position (its BarForce loads), a uniform load
// across a cell lumped into many pieces: the limit of the exact integral.
std::vector<Dual> placed_responses(const ResponseEngine& engine, const DeckPlan& deck,
                                   const Vehicle& v, const Lane& lane, double s) {
  const VehiclePosition p = vehicle_position(deck, v, lane, s, 400);
  std::vector<BarForce8> forces;
  for (const BarForce& f : p.forces) {
    forces.push_back({f.bar, Dual(f.p), Dual(f.start_ratio), Dual(f.length_ratio)});
  }
  std::vector<Dual> out;
  engine.all_responses(forces, out);
  return out;
}

class LaneTrackTest : public ::testing::TestWithParam<bool> {};

// The track's forces are the placement's, position by position (a uniform
// load's across a cells the limit of finely lumped pieces), and the
// search finds at least the largest value of a dense scan of positions,
// and not more than a hair above it.
TEST_P(LaneTrackTest, SearchBeatsADenseScanAndPlacesAsTheTool) {
  const bool uniform = GetParam();
  const DeckModel s = deck_model(grid_text(6, 9, 1.5, 2.0, 0.4));
  ASSERT_TRUE(s.factor.reduced);
  const DeckPlan deck(s.plan);
  const Vehicle v = two_axles(uniform);
  const Lane lane = lane_along_y(3.9, -1.0, 17.0);
  const LaneTrack track(deck, v, lane, 0.0, Sharing{});
  std::vector<int32_t> all;
  for (int32_t e = 1; e <= s.model.equation_count(); ++e) all.push_back(e);
  const UnitSolutions unit(*s.factor.reduced, all, 2);
  const ResponseEngine engine(s.model, unit);

  SearchSettings settings;
  settings.from = lane.from;
  settings.to = lane.to;
  settings.threads = 3;
  const std::vector<ResponseExtremes> found =
      search_moving_load(s.model, *s.factor.reduced, track, settings);

  std::vector<double> largest(found.size(), -1e300), smallest(found.size(), 1e300);
  double scale = 0.0;
  // A dense scan, and the middle of every piece between breakpoints (some
  // are as narrow as the band of a bar, which a scan steps over).
  std::vector<double> scan;
  for (double x = lane.from; x <= lane.to; x += 0.0137) scan.push_back(x);
  std::vector<double> breaks = track.breakpoints(lane.from, lane.to);
  breaks.insert(breaks.begin(), lane.from);
  breaks.push_back(lane.to);
  for (size_t k = 0; k + 1 < breaks.size(); ++k) scan.push_back(0.5 * (breaks[k] + breaks[k + 1]));
  for (double x : scan) {
    const std::vector<Dual> placed = placed_responses(engine, deck, v, lane, x);
    std::vector<BarForce8> forces;
    track.forces(x, x, forces);
    std::vector<Dual> tracked;
    engine.all_responses(forces, tracked);
    for (size_t k = 0; k < found.size(); ++k) {
      largest[k] = std::max(largest[k], tracked[k].v);
      smallest[k] = std::min(smallest[k], tracked[k].v);
      scale = std::max(scale, std::fabs(placed[k].v));
      // A wheel at a node: the tool put it on the lowest-numbered bar
      // there, the track on the bar most nearly along the travel; only the
      // shear at that bar's end tells them apart.
      const ResponseLayout::Entry entry = engine.layout().entry(k);
      if (entry.kind == ResponseLayout::Entry::Kind::kStation && entry.which == 0 &&
          (entry.station == 0 || entry.station == kStations - 1)) {
        continue;
      }
      // The tool merged a uniform load's piece shorter than the deck's
      // tolerance into its neighbour; the track does not: a few 1e-5.  A
      // shear where a uniform load stands on the station's bar: the lumped
      // pieces (5 mm) put up to one piece's load on either side of it.
      const double lumped =
          uniform && entry.kind == ResponseLayout::Entry::Kind::kStation && entry.which == 0
              ? 5.0 * 2.4 / 400.0
              : 0.0;
      ASSERT_NEAR(tracked[k].v, placed[k].v, 1e-4 * (1.0 + std::fabs(placed[k].v)) + lumped)
          << x << " " << k;
    }
  }
  size_t above = 0;
  for (size_t k = 0; k < found.size(); ++k) {
    EXPECT_GE(found[k].largest.value, largest[k] - 1e-9 * scale) << k;
    EXPECT_LE(found[k].smallest.value, smallest[k] + 1e-9 * scale) << k;
    // A scan 14 mm apart misses little: the search's extreme is near it.
    EXPECT_LE(found[k].largest.value, largest[k] + 1e-2 * scale) << k;
    EXPECT_GE(found[k].smallest.value, smallest[k] - 1e-2 * scale) << k;
    if (found[k].largest.value > largest[k] + 1e-9 * scale) ++above;
  }
  EXPECT_GT(above, 0u);  // between the scan's positions, some were higher
}

INSTANTIATE_TEST_SUITE_P(Loads, LaneTrackTest, ::testing::Values(false, true));

}  // namespace
}  // namespace grelha
