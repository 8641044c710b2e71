// The pictures of the Z displacements: the deflected shape of a cantilever
// under a tip load, whose nodes stand at w(x) = P x^2 (3 L - x) / (6 E I)
// to the stated factor with the largest ordinate at the tip; the colour
// map of a plate of cells, whose bands and contour lines follow the
// values; the cells of a plan.
#include "pictures/displacement_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "pictures/colour_map.h"
#include "pictures/plan_cells.h"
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

TEST(DeflectedShape, ACantileverBendsAsPL3Over3EIWithItsLargestOrdinateAtTheTip) {
  constexpr double kLength = 6.0, kLoad = 10.0, kEI = 2.0e4;
  const GridPlan plan = beam_plan(4, kLength, {X, X, X}, {F, F, F});
  std::vector<double> w;
  for (const PlanNode& n : plan.nodes) {
    w.push_back(-kLoad * n.x * n.x * (3.0 * kLength - n.x) / (6.0 * kEI));
  }
  ASSERT_NEAR(w.back(), -kLoad * std::pow(kLength, 3) / (3.0 * kEI), 1e-12);
  EXPECT_EQ(largest_displacement_node(w), 5);
  // The largest ordinate an eighth of the length at most, a round factor.
  const double factor = deflection_factor(plan, w);
  EXPECT_LE(std::fabs(w.back()) * factor, kLength / 8.0 + 1e-12);
  EXPECT_GT(std::fabs(w.back()) * factor, kLength / 8.0 / 2.5);

  const std::string svg = draw_deflected_shape(plan, w, "PONTA   ", "VIGA.DAT", {});
  // The scale stated: P L^3 / 3EI = 0.036 at most L / 8 = 0.75: 20 times.
  EXPECT_EQ(factor, 20.0);
  EXPECT_NE(svg.find("DESLOCAMENTOS AMPLIADOS 20 VEZES"), std::string::npos);
  const XmlNode root = parsed(svg);
  const auto nodes = with_class(root, "node");
  ASSERT_EQ(nodes.size(), 5u);
  // The beam along X in the plan: each node's drop on the page is w times
  // the factor times the page scale, the same for every node.
  const double x0 = nodes[0]->number("cx"), y0 = nodes[0]->number("cy");
  const double scale = (nodes[4]->number("cx") - x0) / kLength;
  for (size_t k = 1; k < nodes.size(); ++k) {
    const double drop = nodes[k]->number("cy") - y0;
    EXPECT_NEAR(drop, -w[k] * factor * scale, 0.02) << "node " << k + 1;
  }
  const auto largest = with_class(root, "largest");
  ASSERT_EQ(largest.size(), 1u);
  EXPECT_EQ(largest[0]->attribute("data-node"), "5");
  EXPECT_EQ(with_class(root, "largest-ordinate").at(0)->attribute("data-node"), "5");
}

TEST(DeflectedShape, ZerosAreSaidInWords) {
  const GridPlan plan = beam_plan(2, 4.0, {X, X, X}, {F, F, F});
  const std::vector<double> w(3, 0.0);
  EXPECT_EQ(deflection_factor(plan, w), 0.0);
  const std::string svg = draw_deflected_shape(plan, w, "NADA    ", "VIGA.DAT", {});
  EXPECT_NE(svg.find("TODOS OS DESLOCAMENTOS NULOS"), std::string::npos);
  EXPECT_EQ(svg.find("class=\"largest\""), std::string::npos);
}

// A plate of 2 x 2 square cells, nodes numbered along X in rows.
GridPlan plate() {
  GridPlan plan;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      PlanNode n;
      n.x = static_cast<double>(i);
      n.y = static_cast<double>(j);
      plan.nodes.push_back(n);
    }
  }
  const auto bar = [&](int32_t a, int32_t b) { testing::add_bar(plan, a, b); };

  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 2; ++i) bar(3 * j + i + 1, 3 * j + i + 2);
  }
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 3; ++i) bar(3 * j + i + 1, 3 * j + i + 4);
  }
  bar(1, 2);  // a bar given twice counts once
  return plan;
}

TEST(PlanCells, TheFacesOfTheGraphAnticlockwiseAndCrossingsRefused) {
  const PlanCells cells = find_plan_cells(plate());
  ASSERT_FALSE(cells.crossing);
  ASSERT_EQ(cells.cells.size(), 4u);
  EXPECT_EQ(cells.triangles.size(), 16u);  // a fan of four round each centre
  std::map<std::vector<int32_t>, bool> rings;
  for (const PlanCell& c : cells.cells) {
    std::vector<int32_t> r = c.nodes;
    std::rotate(r.begin(), std::min_element(r.begin(), r.end()), r.end());
    rings[r] = true;
  }
  EXPECT_TRUE(rings.count({1, 2, 5, 4}));
  EXPECT_TRUE(rings.count({5, 6, 9, 8}));

  GridPlan crossed = plate();
  PlanBar diagonal;
  diagonal.start = 1;
  diagonal.end = 9;
  diagonal.prop = 1;
  diagonal.length = 2.8f;
  crossed.bars.push_back(diagonal);  // passes through node 5 without ending there
  const PlanCells refused = find_plan_cells(crossed);
  ASSERT_TRUE(refused.crossing);
  EXPECT_TRUE(refused.cells.empty());
}

TEST(ColourMap, RoundBoundsAndContoursWhereTheValuesCrossThem) {
  const ColourLevels l = colour_levels(-0.0067664, -0.0017355);
  // (0.0050309 / 10 rounds up to 0.001: five bands and two part bands)
  EXPECT_DOUBLE_EQ(l.step, 0.001);
  EXPECT_DOUBLE_EQ(l.bounds.front(), -0.0067664);
  EXPECT_DOUBLE_EQ(l.bounds.back(), -0.0017355);
  EXPECT_EQ(l.bounds.size(), 7u);
  EXPECT_NEAR(l.bounds[1], -0.006, 1e-15);
  EXPECT_EQ(level_text(l.bounds[1], l.step), "-0.006");
  EXPECT_EQ(level_text(l.bounds.front(), l.step), "-0.0068");

  // Values rising along X from 0 to 2: contour lines at the inner bounds
  // only, each a straight line across the plate at its X.
  const GridPlan plan = plate();
  std::vector<double> v;
  for (const PlanNode& n : plan.nodes) v.push_back(n.x);
  const ColourLevels levels = colour_levels(0.0, 2.0, 4);
  EXPECT_EQ(levels.bands(), 4u);
  PlanFrame frame = fit_plan(plan, 200.0, 200.0);
  XmlWriter svg;
  svg.open("svg");
  draw_colour_map(svg, frame, plan, find_plan_cells(plan), v, levels);
  svg.close();
  const XmlNode root = parsed(svg.document());
  EXPECT_EQ(with_class(root, "band").size(), 4u);
  const auto contour = with_class(root, "contour");
  ASSERT_EQ(contour.size(), 1u);
}

}  // namespace
}  // namespace grelha
