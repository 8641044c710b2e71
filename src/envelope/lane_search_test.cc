#include "envelope/lane_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "envelope/lane_track.h"
#include "influence/analysis_model.h"
#include "influence/stiffness_factor.h"
#include "run_files/grid_plan_reading.h"
#include "tests/support/cards.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

Vehicle axle(double half_gauge) {
  Vehicle v;
  v.name = "V";
  v.wheels = {{0.0, -half_gauge, 50.0}, {0.0, half_gauge, 50.0}};
  return v;
}

// A lane along the deck's girders (+Y) at x, over its 16 m by 0.5 m.
Lane along_the_deck(double x) {
  Lane lane;
  lane.x = x;
  lane.dx = 0.0;
  lane.dy = 1.0;
  lane.from = 0.0;
  lane.to = 16.0;
  lane.step = 0.5;
  return lane;
}

TEST(LaneOffsets, KeepEveryWheelInsideTheWidth) {
  EnvelopeInput input;
  std::istringstream text(
      "VEHICLE V\nWHEEL 0 -0.9 10\nWHEEL 0 0.9 10\n"
      "LANE L START 0 0 DIRECTION 0 1 FROM 0 TO 10 STEP 1 WIDTH 3.5 STEP 0.25\n"
      "LANE K START 0 0 DIRECTION 0 1 FROM 0 TO 10 STEP 1\n"
      "MOVING M VEHICLE V LANE L\nENVELOPE E M\n");
  input = read_envelope_input(text, "T.ENV");
  const Lane& lane = input.lanes[0];
  EXPECT_EQ(lane.width, 3.5);
  EXPECT_EQ(lane.across_step, 0.25);
  const std::vector<double> offsets = lane_offsets(lane, input.vehicles[0]);
  ASSERT_EQ(offsets.size(), 8u);  // -0.85 to 0.85: 7 steps and the last
  EXPECT_DOUBLE_EQ(offsets.front(), -0.85);
  EXPECT_DOUBLE_EQ(offsets[1], -0.6);
  EXPECT_DOUBLE_EQ(offsets.back(), 0.85);
  for (double t : offsets) {
    EXPECT_GE(t - 0.9, -1.75 - 1e-12);
    EXPECT_LE(t + 0.9, 1.75 + 1e-12);
  }
  EXPECT_EQ(lane_offsets(input.lanes[1], input.vehicles[0]), std::vector<double>{0.0});
  // A vehicle exactly as wide as the lane has one place across it.
  Lane tight = lane;
  tight.width = 1.8;
  EXPECT_EQ(lane_offsets(tight, input.vehicles[0]).size(), 1u);
}

// Five girders along Y, `width` apart in all (nodes every 2 m along them),
// cross beams along X; the two ends held.  Bars are numbered from the last
// when `reversed` (each keeps its direction).
std::string deck_text(double width = 6.0, bool reversed = false) {
  std::string t = "DECK\nTESTE\nDECK\nNOGP\n";
  t += "        1    5    1" + f10(0) + f10(0) + f10(width) + f10(0) + "\n";
  t += "       41   45    5" + f10(0) + f10(16) + f10(width) + f10(16) + "\n";
  // Cross beams within each row, girders from row to row.
  std::string bars;
  int bar = 0;
  char line[128];
  for (int j = 0; j < 9; ++j) {
    for (int i = 0; i < 4; ++i) {
      ++bar;
      std::snprintf(line, sizeof line, "    %5d%5d%5d%5d%5d\n", reversed ? 77 - bar : bar,
                    5 * j + i + 1, 5 * j + i + 2, 1, 0);
      bars += line;
    }
  }
  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 5; ++i) {
      ++bar;
      std::snprintf(line, sizeof line, "    %5d%5d%5d%5d%5d\n", reversed ? 77 - bar : bar,
                    5 * j + i + 1, 5 * j + i + 6, 2, 0);
      bars += line;
    }
  }
  t += "BAR\n" + bars;
  t += "PROP\n        1    1       0.2      0.02      0.01       0.5\n";
  t += "        2    1       0.5       0.1      0.05       1.0\n";
  t += "MATL\n        1   3.0E+07   1.2E+07      25.0   1.0E-05\n";
  t += "RESG\n        1    5    1    1    0    0\n       41   45    1    1    0    0\n";
  t += "RES\n        1    1    1    0\n";
  return t + "FIMG\nFIME\n";
}

// Across the lane the extremes are those of the best line: the search of
// the lane is, response by response, the extreme of the searches of its
// lines, with the offset of that line.
TEST(LaneSearch, AcrossTheWidthTheBestOfItsLines) {
  ScratchDir dir;
  write_file("DECK.DAT", deck_text());
  const AnalysisModel model = read_analysis_model("DECK.DAT");
  ASSERT_EQ(model.error_count, 0);
  const GridPlan plan = read_grid("DECK.DAT").plan;
  const StiffnessFactor factor = factor_stiffness(model, 2);
  ASSERT_TRUE(factor.reduced);
  const DeckPlan deck(plan);
  const Vehicle v = axle(0.9);
  Lane lane = along_the_deck(3.0);
  lane.width = 4.0;
  lane.across_step = 0.5;
  const std::vector<LaneExtremes> across =
      search_lane(model, *factor.reduced, deck, v, lane, Sharing{}, 3, 64u << 20);
  Lane line = lane;
  line.width = 0.0;
  std::vector<std::vector<LaneExtremes>> lines;
  const std::vector<double> offsets = lane_offsets(lane, v);
  ASSERT_EQ(offsets.size(), 6u);  // -1.1 to 0.9 by 0.5, then 1.1
  for (double t : offsets) {
    Lane moved = line;
    moved.x = lane.x - t;  // to the left of travel along +Y is -X
    lines.push_back(search_lane(model, *factor.reduced, deck, v, moved, Sharing{}, 3, 64u << 20));
  }
  for (size_t k = 0; k < across.size(); ++k) {
    double largest = -1e300, smallest = 1e300;
    for (const auto& l : lines) {
      largest = std::max(largest, l[k].largest.at.value);
      smallest = std::min(smallest, l[k].smallest.at.value);
    }
    EXPECT_NEAR(across[k].largest.at.value, largest, 1e-9 * (1.0 + std::fabs(largest))) << k;
    EXPECT_NEAR(across[k].smallest.at.value, smallest, 1e-9 * (1.0 + std::fabs(smallest))) << k;
  }
}

// Square cells, where the two chords of a cell tie: the same deck with its
// bars numbered the other way gives the same envelope, bar for bar.
TEST(LaneSearch, TheSameDeckNumberedTheOtherWayGivesTheSameEnvelope) {
  const Vehicle v = axle(0.7);
  const Lane lane = along_the_deck(3.3);
  std::vector<LaneExtremes> found[2];
  for (int way = 0; way < 2; ++way) {
    ScratchDir dir;
    write_file("DECK.DAT", deck_text(8.0, way == 1));
    const AnalysisModel model = read_analysis_model("DECK.DAT");
    ASSERT_EQ(model.error_count, 0);
    const StiffnessFactor factor = factor_stiffness(model, 2);
    const DeckPlan deck(read_grid("DECK.DAT").plan);
    found[way] = search_lane(model, *factor.reduced, deck, v, lane, Sharing{}, 2, 64u << 20);
  }
  const ResponseLayout layout{76, 45};
  double scale = 0.0;
  for (const LaneExtremes& e : found[0]) {
    scale = std::max({scale, std::fabs(e.largest.at.value), std::fabs(e.smallest.at.value)});
  }
  double worst = 0.0;
  for (int32_t b = 1; b <= 76; ++b) {
    for (int k = 0; k < kStations; ++k) {
      for (StationForce q : {StationForce::kShear, StationForce::kMoment, StationForce::kTorque}) {
        const LaneExtremes& a = found[0][layout.station(b, q, k)];
        const LaneExtremes& r = found[1][layout.station(77 - b, q, k)];
        EXPECT_NEAR(a.largest.at.value, r.largest.at.value, 1e-9 * scale) << b << " " << k;
        EXPECT_NEAR(a.smallest.at.value, r.smallest.at.value, 1e-9 * scale) << b << " " << k;
        worst = std::max({worst, std::fabs(a.largest.at.value - r.largest.at.value) / scale,
                          std::fabs(a.smallest.at.value - r.smallest.at.value) / scale});
        // Found at the same place, and their concurrent values with them.
        EXPECT_NEAR(a.largest.at.s, r.largest.at.s, 1e-9 * lane.to) << b << " " << k;
        EXPECT_NEAR(a.smallest.at.s, r.smallest.at.s, 1e-9 * lane.to) << b << " " << k;
        for (int w = 0; w < 2; ++w) {
          EXPECT_NEAR(a.largest.at.with[w], r.largest.at.with[w], 1e-9 * scale) << b << " " << k;
          EXPECT_NEAR(a.smallest.at.with[w], r.smallest.at.with[w], 1e-9 * scale) << b << " " << k;
        }
      }
    }
  }
  for (int32_t n = 1; n <= 45; ++n) {
    for (int d = 1; d <= 3; ++d) {
      const LaneExtremes& a = found[0][layout.resultant(n, d)];
      const LaneExtremes& r = found[1][layout.resultant(n, d)];
      EXPECT_NEAR(a.largest.at.value, r.largest.at.value, 1e-9 * scale) << n << " " << d;
      EXPECT_NEAR(a.smallest.at.value, r.smallest.at.value, 1e-9 * scale) << n << " " << d;
    }
  }
  std::printf("the deck numbered both ways: every station's extremes within %.2g of the largest\n",
              worst);
}

}  // namespace
}  // namespace grelha
