// The girders of a grid and their elevations: the lines of collinear bars
// along the longer side found in order, a named line joined end to end
// whatever the direction of its bars, and the elevation of a simple beam
// under a uniform load w, whose bars run either way: M = w x (L - x) / 2
// with w L^2 / 8 at midspan, V = w (L / 2 - x) read along the girder, from
// w L / 2 to -w L / 2, and a torque of zeros said in words.
#include "pictures/girders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "pictures/girder_elevation.h"
#include "tests/support/beam_plan.h"
#include "tests/support/xml_reader.h"

namespace grelha {
namespace {

using testing::beam_plan;
using testing::parsed;
using testing::with_class;
using testing::XmlNode;

constexpr Support X = Support::kFixed;
constexpr Support F = Support::kFree;

// Three girders along X of five bars (nodes numbered across, three a
// section, as the bridge-deck example numbers them), with cross beams.
GridPlan deck() {
  GridPlan plan;
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 3; ++j) {
      PlanNode n;
      n.x = 4.0 * i;
      n.y = 2.5 * j;
      plan.nodes.push_back(n);
    }
  }
  const auto bar = [&](int32_t a, int32_t b) { testing::add_bar(plan, a, b); };

  for (int j = 1; j <= 3; ++j) {
    for (int i = 0; i < 5; ++i) bar(j + 3 * i, j + 3 * (i + 1));
  }
  for (int i = 0; i < 6; ++i) {
    bar(1 + 3 * i, 2 + 3 * i);
    bar(2 + 3 * i, 3 + 3 * i);
  }
  return plan;
}

TEST(Girders, TheLinesAlongTheLongerSideInOrderAcross) {
  const GridPlan plan = deck();
  std::string problem;
  const std::vector<Girder> girders = find_girders(plan, GirderChoice{}, problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(girders.size(), 3u);
  for (size_t g = 0; g < 3; ++g) {
    EXPECT_EQ(girder_bars_text(girders[g]),
              "BARRAS " + std::to_string(5 * g + 1) + "-" + std::to_string(5 * g + 5));
    EXPECT_EQ(girders[g].nodes.front(), static_cast<int32_t>(g + 1));
    EXPECT_EQ(girders[g].nodes.back(), static_cast<int32_t>(g + 16));
    EXPECT_DOUBLE_EQ(girders[g].length(), 20.0);
  }
}

TEST(Girders, ANamedLineJoinsEndToEndOrIsRefused) {
  GridPlan plan = deck();
  std::swap(plan.bars[2].start, plan.bars[2].end);  // bar 3 runs against the girder
  std::string problem;
  std::optional<GirderChoice> choice = parse_girders("5,4,3,1-2", problem);
  ASSERT_TRUE(choice) << problem;
  const std::vector<Girder> one = find_girders(plan, *choice, problem);
  ASSERT_EQ(one.size(), 1u) << problem;
  EXPECT_EQ(one[0].bars, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(one[0].reversed, (std::vector<bool>{false, false, true, false, false}));

  const struct {
    const char* text;
    const char* problem;
  } refused[] = {
      {"1,2,4", "--girders: BARRAS 1-2, 4 do not join end to end in one straight line"},
      {"1,16", "--girders: BARRAS 1, 16 do not join end to end in one straight line"},
      {"1-99", "--girders: the grid has no bar 28 to draw"},
  };
  for (const auto& r : refused) {
    problem.clear();
    choice = parse_girders(r.text, problem);
    ASSERT_TRUE(choice) << r.text;
    EXPECT_TRUE(find_girders(plan, *choice, problem).empty()) << r.text;
    EXPECT_EQ(problem, r.problem);
  }
  for (const char* bad : {"", "x", "5-1", "1-5/", "1,,2"}) {
    problem.clear();
    EXPECT_FALSE(parse_girders(bad, problem)) << bad;
    EXPECT_NE(problem.find("--girders takes auto or lines of bars"), std::string::npos) << bad;
  }
}

TEST(GirderElevation, ASimpleBeamReadAlongTheGirderWhicheverWayItsBarsRun) {
  constexpr double kSpan = 8.0, kLoad = 10.0;
  GridPlan plan = beam_plan(2, kSpan, {X, X, F}, {X, F, F});
  std::swap(plan.bars[1].start, plan.bars[1].end);  // bar 2 from node 3 to node 2
  CaseResults results;
  results.case_name = "UNIFORME";
  for (int b = 0; b < 2; ++b) {
    ResultStations s;
    s.length = static_cast<float>(kSpan / 2.0);
    for (int k = 0; k < kStationCount; ++k) {
      // Bar 2 from the far end: x from L back to L / 2, its shear the rate
      // of change of M along it.
      const double x = b == 0 ? kSpan / 2.0 * k / 10.0 : kSpan - kSpan / 2.0 * k / 10.0;
      const double along = b == 0 ? 1.0 : -1.0;
      s.moment[static_cast<size_t>(k)] = static_cast<float>(kLoad * x * (kSpan - x) / 2.0);
      s.shear[static_cast<size_t>(k)] = static_cast<float>(along * kLoad * (kSpan / 2.0 - x));
    }
    results.stations.push_back(s);
  }
  std::string problem;
  const std::vector<Girder> girders = find_girders(plan, GirderChoice{}, problem);
  ASSERT_EQ(girders.size(), 1u) << problem;
  const std::vector<std::string> pictures =
      draw_case_girders(plan, girders, results, "VIGA.DAT", {});
  ASSERT_EQ(pictures.size(), 1u);
  const XmlNode root = parsed(pictures[0]);
  std::map<std::string, std::vector<const XmlNode*>> extremes;
  for (const XmlNode* panel : with_class(root, "girder-panel")) {
    extremes[panel->attribute("data-force")] = with_class(*panel, "extreme");
  }
  // M: w L^2 / 8 = 80 at midspan, the end of bar 1; no negative value.
  ASSERT_EQ(extremes["M"].size(), 1u);
  EXPECT_EQ(extremes["M"][0]->text, "80.000");
  EXPECT_EQ(extremes["M"][0]->attribute("data-bar"), "1");
  EXPECT_EQ(extremes["M"][0]->attribute("data-station"), "10");
  // V: w L / 2 = 40 at the first support, -40 at the last, the initial end
  // of bar 2, which runs against the girder.
  ASSERT_EQ(extremes["V"].size(), 2u);
  EXPECT_EQ(extremes["V"][0]->text, "40.000");
  EXPECT_EQ(extremes["V"][0]->attribute("data-bar"), "1");
  EXPECT_EQ(extremes["V"][1]->text, "-40.000");
  EXPECT_EQ(extremes["V"][1]->attribute("data-bar"), "2");
  EXPECT_EQ(extremes["V"][1]->attribute("data-station"), "0");
  // Positive moments below the axis (on the page, y downwards), positive
  // shears above theirs.
  std::map<std::string, double> axis;
  for (const XmlNode* panel : with_class(root, "girder-panel")) {
    double x = 0.0, y = 0.0;
    std::sscanf(with_class(*panel, "bar-line").at(0)->attribute("d").c_str(), "M %lf %lf", &x, &y);
    axis[panel->attribute("data-force")] = y;
  }
  EXPECT_GT(extremes["M"][0]->number("y"), axis["M"]);
  EXPECT_LT(extremes["V"][0]->number("y"), axis["V"]);
  EXPECT_GT(extremes["V"][1]->number("y"), axis["V"]);
  EXPECT_TRUE(extremes["T"].empty());
  EXPECT_EQ(with_class(root, "zero-diagram").at(0)->text, "M TORCOR: TODOS OS VALORES NULOS");
  // The two supports marked under the panels.
  EXPECT_EQ(with_class(root, "support").size(), 2u);
}

}  // namespace
}  // namespace grelha
