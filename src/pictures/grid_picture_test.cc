// The plan of the grid: a well-formed SVG with one path per bar drawn to
// scale between its nodes, one support symbol per supported node with the
// parts of its kind, the hinges at the right ends, node and bar numbers,
// and one stroke per property set.
#include "pictures/grid_picture.h"
#include "pictures/svg_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "pictures/plan_axes.h"
#include "tests/support/xml_reader.h"

namespace grelha {
namespace {

using testing::parsed;
using testing::Segment;
using testing::segment_of;
using testing::with_class;
using testing::with_class_inside;
using testing::XmlNode;

constexpr Support F = Support::kFree;
constexpr Support X = Support::kFixed;
constexpr Support S = Support::kSpring;

// A 2 x 3 grid: longitudinal bars 1-4 (property 1) along X, 6 m, and
// cross bars 5-7 (property 2) along Y, 2.5 m; a fully fixed node, a node on
// a vertical spring with a fixed rotation about X, a node with a rotational
// spring about Y only; hinges at both ends of cross bar 6.
//
//   4 ---3--- 5 ---4--- 6        y = 2.5
//   |         |         |
//   5         6         7
//   |         |         |
//   1 ---1--- 2 ---2--- 3        y = 0
GridPlan small_grid() {
  GridPlan plan;
  plan.grid_name = "GRELHA & <TESTE> \xC3";
  const double xs[] = {0.0, 6.0, 12.0};
  for (double y : {0.0, 2.5}) {
    for (double x : xs) {
      PlanNode n;
      n.x = x;
      n.y = y;
      plan.nodes.push_back(n);
    }
  }
  plan.nodes[0].support = {X, X, X};
  plan.nodes[2].support = {S, X, F};
  plan.nodes[2].spring = {2.0e5f, 1.0e37f, 0.0f};
  plan.nodes[5].support = {F, F, S};
  const auto bar = [&](int32_t i, int32_t j, int32_t prop) {
    PlanBar b;
    b.start = i;
    b.end = j;
    b.prop = prop;
    const PlanNode& a = plan.node(i);
    const PlanNode& c = plan.node(j);
    b.length = static_cast<float>(std::hypot(c.x - a.x, c.y - a.y));
    plan.bars.push_back(b);
  };
  bar(1, 2, 1);
  bar(2, 3, 1);
  bar(4, 5, 1);
  bar(5, 6, 1);
  bar(1, 4, 2);
  bar(2, 5, 2);
  bar(3, 6, 2);
  plan.bars[5].hinge_start = true;
  plan.bars[5].hinge_end = true;
  plan.properties.push_back({1, 1.2f, 0.45f, 0.05f, 1.5f});
  plan.properties.push_back({1, 0.4f, 0.05f, 0.01f, 1.0f});
  return plan;
}

class GridPictureTest : public ::testing::Test {
 protected:
  GridPlan plan = small_grid();
  XmlNode root = parsed(draw_grid_picture(plan, "GRADE.DAT"));
};

TEST_F(GridPictureTest, IsAnSvgDocumentWithTheGridNameEscaped) {
  EXPECT_EQ(root.name, "svg");
  EXPECT_EQ(root.attribute("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_GT(root.number("width"), 0.0);
  EXPECT_GT(root.number("height"), 0.0);
  auto titles = with_class(root, "title");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0]->text, "GRELHA: GRELHA & <TESTE> \xC3\x83");
}

TEST_F(GridPictureTest, OnePathPerBarBetweenItsNodesToScale) {
  auto bars = with_class(root, "bar");
  ASSERT_EQ(bars.size(), plan.bars.size());
  std::map<int, const XmlNode*> node_circles;
  for (const XmlNode* c : with_class(root, "node")) {
    node_circles[std::atoi(c->attribute("data-node").c_str())] = c;
  }
  ASSERT_EQ(node_circles.size(), plan.nodes.size());
  double scale = 0.0;
  for (size_t k = 0; k < bars.size(); ++k) {
    EXPECT_EQ(bars[k]->name, "path");
    EXPECT_EQ(bars[k]->attribute("data-bar"), std::to_string(k + 1));
    const Segment s = segment_of(*bars[k]);
    const XmlNode* a = node_circles[plan.bars[k].start];
    const XmlNode* b = node_circles[plan.bars[k].end];
    EXPECT_NEAR(s.x1, a->number("cx"), 0.01);
    EXPECT_NEAR(s.y1, a->number("cy"), 0.01);
    EXPECT_NEAR(s.x2, b->number("cx"), 0.01);
    EXPECT_NEAR(s.y2, b->number("cy"), 0.01);
    // One scale for every bar, whatever its direction.
    const double page_length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    const double ratio = page_length / static_cast<double>(plan.bars[k].length);
    if (k == 0) scale = ratio;
    EXPECT_NEAR(ratio, scale, 0.01 * scale) << "bar " << k + 1;
  }
  // Y upwards in the plan is upwards on the page: node 4 above node 1.
  EXPECT_LT(node_circles[4]->number("cy"), node_circles[1]->number("cy"));
  // The 12 m length takes the 1000-unit drawing width.
  EXPECT_NEAR(scale * 12.0, kDrawingWidth, 0.5);
}

TEST_F(GridPictureTest, OneSupportSymbolPerSupportedNodeDrawnByKind) {
  auto supports = with_class(root, "support");
  ASSERT_EQ(supports.size(), 3u);
  EXPECT_EQ(supports[0]->attribute("data-node"), "1");
  EXPECT_EQ(supports[1]->attribute("data-node"), "3");
  EXPECT_EQ(supports[2]->attribute("data-node"), "6");
  struct Row {
    const char* part;
    size_t count;
  };
  // Node 1: fixed Z, X, Y; node 3: spring Z, fixed X; node 6: spring Y.
  const Row rows[] = {{"fixed-z", 1},   {"spring-z", 1}, {"fixed-rx", 2},
                      {"spring-rx", 0}, {"fixed-ry", 1}, {"spring-ry", 1}};
  for (const Row& r : rows) {
    EXPECT_EQ(with_class_inside(root, "support", r.part).size(), r.count) << r.part;
  }
  // The parts belong to their own node's symbol.
  std::set<std::string> node3;
  std::string tooltip;
  for (const XmlNode& part : supports[1]->children) {
    if (part.name == "title")
      tooltip = part.text;
    else
      node3.insert(part.attribute("class"));
  }
  EXPECT_EQ(node3, (std::set<std::string>{"spring-z", "ground", "fixed-rx"}));
  // The spring constant is told on pointing at the symbol.
  EXPECT_EQ(tooltip, "NO 3: Z MOLA 2E+05, ROT X FIXA, ROT Y LIVRE");
}

TEST_F(GridPictureTest, HingesSitBesideTheirEnds) {
  auto hinges = with_class(root, "hinge");
  ASSERT_EQ(hinges.size(), 2u);
  const Segment bar6 = segment_of(*with_class(root, "bar")[5]);
  for (const XmlNode* h : hinges) {
    EXPECT_EQ(h->attribute("data-bar"), "6");
    const bool initial = h->attribute("data-end") == "initial";
    const double nx = initial ? bar6.x1 : bar6.x2;
    const double ny = initial ? bar6.y1 : bar6.y2;
    const double d = std::hypot(h->number("cx") - nx, h->number("cy") - ny);
    EXPECT_GT(d, 0.0);
    EXPECT_LT(d, 0.25 * std::hypot(bar6.x2 - bar6.x1, bar6.y2 - bar6.y1) + 0.01);
  }
}

TEST_F(GridPictureTest, EveryNodeAndBarIsNumbered) {
  std::set<std::string> nodes, bars;
  for (const XmlNode* t : with_class(root, "node-number")) nodes.insert(t->text);
  for (const XmlNode* t : with_class(root, "bar-number")) bars.insert(t->text);
  EXPECT_EQ(nodes, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(bars, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(GridPictureTest, EachPropertySetHasItsOwnStroke) {
  auto bars = with_class(root, "bar");
  const auto stroke = [](const XmlNode* n) {
    return n->attribute("stroke") + "/" + n->attribute("stroke-width") + "/" +
           n->attribute("stroke-dasharray");
  };
  for (size_t k = 0; k < bars.size(); ++k) {
    EXPECT_EQ(bars[k]->attribute("data-prop"), std::to_string(plan.bars[k].prop));
    for (size_t j = 0; j < bars.size(); ++j) {
      EXPECT_EQ(stroke(bars[k]) == stroke(bars[j]), plan.bars[k].prop == plan.bars[j].prop);
    }
  }
  // The stiffer set draws the wider line; the legend shows each set once.
  EXPECT_GT(bars[0]->number("stroke-width"), bars[4]->number("stroke-width"));
  auto legend = with_class(root, "legend-stroke");
  ASSERT_EQ(legend.size(), 2u);
  EXPECT_EQ(legend[0]->attribute("stroke"), bars[0]->attribute("stroke"));
  EXPECT_EQ(legend[1]->attribute("stroke"), bars[4]->attribute("stroke"));
}

// The axes point the way the coordinates run, and the scale bar is as long
// on the page as its length in the plan: its length in plan units times
// the page units per plan unit read off bar 1 (6 m).
TEST_F(GridPictureTest, AxesAndALengthScaleBarToScale) {
  ASSERT_EQ(with_class(root, "axes").size(), 1u);
  const Segment x_axis = segment_of(*with_class(root, "axis-x").at(0));
  const Segment y_axis = segment_of(*with_class(root, "axis-y").at(0));
  EXPECT_GT(x_axis.x2, x_axis.x1);
  EXPECT_EQ(x_axis.y2, x_axis.y1);
  EXPECT_LT(y_axis.y2, y_axis.y1);  // up on the page
  EXPECT_EQ(y_axis.x2, y_axis.x1);
  const auto scale = with_class(root, "scale-bar");
  ASSERT_EQ(scale.size(), 1u);
  const double length = scale[0]->number("data-length");
  double drawn = 0.0;
  for (const XmlNode& c : scale[0]->children) {
    if (c.name == "rect") drawn += c.number("width");
  }
  const Segment bar1 = segment_of(*with_class(root, "bar").at(0));
  const double page_per_metre = (bar1.x2 - bar1.x1) / 6.0;
  EXPECT_NEAR(drawn, length * page_per_metre, 0.02);
  // A round length: 1, 2 or 5 times a power of ten.
  EXPECT_EQ(round_length(length), length);
}

TEST(RoundLength, OneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double most, length;
  } rows[] = {{3.2, 2.0}, {9.99, 5.0}, {10.0, 10.0}, {0.047, 0.02}, {160.0, 100.0}, {1.0, 1.0}};
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(round_length(r.most), r.length) << r.most;
}

TEST(GridPicture, UnitsInTheLegendAndTheTooltipsOnlyWhenGiven) {
  const GridPlan plan = small_grid();
  PictureOptions options;
  options.units = Units{"kN", "m"};
  const XmlNode root = parsed(draw_grid_picture(plan, "GRADE.DAT", options));
  const auto legend = with_class(root, "legend");
  bool area = false;
  for (const XmlNode* l : legend) {
    for (const XmlNode& t : l->children) {
      area = area ||
             t.text.find("AREA 1.2 m\xC2\xB2 | I FLEXAO 0.45 m\xE2\x81\xB4") != std::string::npos;
    }
  }
  EXPECT_TRUE(area);
  EXPECT_NE(with_class(root, "subtitle").at(0)->text.find("UNIDADES: kN, m"), std::string::npos);
  const auto supports = with_class(root, "support");
  EXPECT_NE(supports.at(1)->children.at(0).text.find("MOLA 2E+05 kN/m"), std::string::npos);
  const XmlNode bare = parsed(draw_grid_picture(plan, "GRADE.DAT"));
  EXPECT_EQ(with_class(bare, "subtitle").at(0)->text.find("UNIDADES"), std::string::npos);
  EXPECT_NE(with_class(bare, "support").at(1)->children.at(0).text.find("MOLA 2E+05,"),
            std::string::npos);
}

// A grid of more bars than the detailed form takes: one path per property
// set, the nodes in one path, a few node numbers spread apart, no bar
// numbers, no tooltip per bar.
TEST(GridPicture, ALargeGridInAFewPathsWithItsNumbersThinned) {
  GridPlan plan;
  plan.grid_name = "GRANDE";
  const int side = 40;  // 40 x 40 nodes, 3120 bars
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      PlanNode n;
      n.x = i;
      n.y = j;
      plan.nodes.push_back(n);
    }
  }
  const auto id = [&](int i, int j) { return static_cast<int32_t>(j * side + i + 1); };
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      if (i + 1 < side) plan.bars.push_back({id(i, j), id(i + 1, j), false, false, 1, 1.0f});
      if (j + 1 < side) plan.bars.push_back({id(i, j), id(i, j + 1), false, false, 2, 1.0f});
    }
  }
  plan.properties = {{1, 1.0f, 1.0f, 1.0f, 1.0f}, {1, 1.0f, 2.0f, 1.0f, 1.0f}};
  ASSERT_GT(plan.bar_count(), kDetailedBarLimit);
  const XmlNode root = parsed(draw_grid_picture(plan, "GRANDE.DAT"));
  EXPECT_TRUE(with_class(root, "bar").empty());
  EXPECT_EQ(with_class(root, "bar-set").size(), 2u);
  EXPECT_EQ(with_class(root, "node-dots").size(), 1u);
  EXPECT_TRUE(with_class(root, "bar-number").empty());
  const auto numbers = with_class(root, "node-number");
  EXPECT_GT(numbers.size(), 4u);
  EXPECT_LT(numbers.size(), static_cast<size_t>(side * side) / 10);
  EXPECT_TRUE(testing::named(root, "title").empty());
}

TEST(PropertyStroke, ElevenSetsStayDistinct) {
  GridPlan plan;
  for (int p = 1; p <= 11; ++p) {
    plan.properties.push_back({1, 1.0f, static_cast<float>(p), 1.0f, 1.0f});
  }
  std::set<std::string> seen;
  for (int p = 1; p <= 11; ++p) {
    const BarStroke s = property_stroke(plan, p);
    seen.insert(s.colour + "/" + s.dash);
  }
  EXPECT_EQ(seen.size(), 11u);
  EXPECT_LT(property_stroke(plan, 1).width, property_stroke(plan, 11).width);
}

}  // namespace
}  // namespace grelha
