// The force diagrams, checked against the mechanics of a simply supported
// beam under a uniform load w over a span L: the moment peaks at midspan
// with w L^2 / 8 written beside it, the shear runs from +w L / 2 to
// -w L / 2 in two colours, the reactions w L / 2 stand at the supports,
// and the ordinates stand perpendicular to the bar however it lies.
#include "pictures/force_diagram.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pictures/diagram_page.h"
#include "pictures/diagram_scale.h"
#include "tests/support/beam_plan.h"
#include "tests/support/xml_reader.h"

namespace grelha {
namespace {

using testing::beam_plan;
using testing::named;
using testing::parsed;
using testing::path_numbers;
using testing::Segment;
using testing::segment_of;
using testing::with_class;
using testing::XmlNode;

constexpr Support F = Support::kFree;
constexpr Support X = Support::kFixed;

constexpr double kLoad = 10.0;  // w, downwards
constexpr double kSpan = 8.0;   // L

// The side-file contents of the beam of `bars` bars: station values from
// the exact formulas (sagging moment positive), reactions w L / 2 upwards.
CaseResults beam_results(const GridPlan& plan, double moment_sign = 1.0) {
  CaseResults r;
  r.case_name = "UNIFORME";
  r.base_name = "UNIFORME";
  const int bars = plan.bar_count();
  for (int b = 0; b < bars; ++b) {
    ResultStations s;
    s.length = static_cast<float>(kSpan / bars);
    for (int k = 0; k < kStationCount; ++k) {
      const double x = kSpan * (b + k / 10.0) / bars;
      s.moment[static_cast<size_t>(k)] =
          static_cast<float>(moment_sign * kLoad * x * (kSpan - x) / 2.0);
      s.shear[static_cast<size_t>(k)] = static_cast<float>(kLoad * (kSpan / 2.0 - x));
    }
    r.stations.push_back(s);
  }
  for (int n = 1; n <= plan.node_count(); ++n) {
    ResultantRecord rr;
    rr.node = n;
    if (n == 1 || n == plan.node_count()) rr.force_z = static_cast<float>(kLoad * kSpan / 2.0);
    r.resultants.push_back(rr);
  }
  return r;
}

const XmlNode* extreme_with_value(const XmlNode& root, double value) {
  for (const XmlNode* t : with_class(root, "extreme")) {
    if (std::fabs(std::atof(t->text.c_str()) - value) < 0.0005) return t;
  }
  return nullptr;
}

// Beams of one bar (midspan at station 5/10) and of four bars (midspan at
// the node between bars 2 and 3), sagging drawn positive or negative.
struct BeamCase {
  int bars;
  double sign;
};
class SimpleBeamMoment : public ::testing::TestWithParam<BeamCase> {};

TEST_P(SimpleBeamMoment, PeakAtMidspanWithWL2Over8WrittenBesideIt) {
  const BeamCase c = GetParam();
  const GridPlan plan = beam_plan(c.bars, kSpan, {X, F, F}, {X, F, F});
  const XmlNode root =
      parsed(draw_force_diagram(plan, beam_results(plan, c.sign), ForceKind::kMoment, "VIGA.DAT"));

  const auto bars = with_class(root, "bar");
  ASSERT_EQ(bars.size(), static_cast<size_t>(c.bars));
  const Segment first = segment_of(*bars.front());
  const Segment last = segment_of(*bars.back());
  const double axis_y = first.y1;
  const double mid_x = (first.x1 + last.x2) / 2.0;

  // The largest ordinate reaches the chosen height at midspan, on the side
  // of its sign (positive to the left of the bar, which runs along +X: up
  // on the page), and every piece has that one sign.
  // The height its page chose from the spacing of the nodes.
  const StationCurves curves = case_curves(beam_results(plan, c.sign), ForceKind::kMoment);
  const PictureOptions options;
  const double height = DiagramPage(plan, ForceKind::kMoment, options, curves).height;
  const char* side = c.sign > 0 ? "positive" : "negative";
  const char* other = c.sign > 0 ? "negative" : "positive";
  EXPECT_TRUE(with_class(root, other).empty());
  double peak_x = 0.0, peak_offset = 0.0;
  for (const XmlNode* piece : with_class(root, side)) {
    const auto v = path_numbers(*piece);
    for (size_t k = 0; k + 1 < v.size(); k += 2) {
      const double offset = axis_y - v[k + 1];
      EXPECT_GE(offset * c.sign, -1e-9);
      if (std::fabs(offset) > std::fabs(peak_offset)) peak_offset = offset, peak_x = v[k];
    }
  }
  EXPECT_NEAR(std::fabs(peak_offset), height, 0.01);
  EXPECT_NEAR(peak_x, mid_x, 0.01);

  // w L^2 / 8 = 80 written just beyond the tip of that ordinate.
  const XmlNode* label = extreme_with_value(root, c.sign * kLoad * kSpan * kSpan / 8.0);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, c.sign > 0 ? "80.000" : "-80.000");
  EXPECT_NEAR(label->number("x"), mid_x, 0.01);
  const double beyond = (axis_y - label->number("y")) * c.sign;
  EXPECT_GT(beyond, height);
  EXPECT_LT(beyond, height + 30.0);

  // The subtitle names the extreme and where it is.
  const std::string subtitle = with_class(root, "subtitle").at(0)->text;
  EXPECT_NE(subtitle.find(c.sign > 0 ? "MAXIMO 80.000" : "MINIMO -80.000"), std::string::npos)
      << subtitle;
}

INSTANTIATE_TEST_SUITE_P(Models, SimpleBeamMoment,
                         ::testing::Values(BeamCase{1, 1.0}, BeamCase{4, 1.0}, BeamCase{1, -1.0},
                                           BeamCase{4, -1.0}));

TEST(SimpleBeamShear, RunsFromPlusToMinusWL2InTwoColours) {
  const GridPlan plan = beam_plan(1, kSpan, {X, F, F}, {X, F, F});
  const XmlNode root =
      parsed(draw_force_diagram(plan, beam_results(plan), ForceKind::kShear, "VIGA.DAT"));
  auto positive = with_class(root, "positive");
  auto negative = with_class(root, "negative");
  ASSERT_EQ(positive.size(), 1u);
  ASSERT_EQ(negative.size(), 1u);
  EXPECT_NE(positive[0]->attribute("fill"), negative[0]->attribute("fill"));
  const XmlNode* plus = extreme_with_value(root, 40.0);
  const XmlNode* minus = extreme_with_value(root, -40.0);
  ASSERT_NE(plus, nullptr);
  ASSERT_NE(minus, nullptr);
  EXPECT_EQ(plus->attribute("data-station"), "0");
  EXPECT_EQ(minus->attribute("data-station"), "10");
  EXPECT_EQ(plus->attribute("fill"), positive[0]->attribute("fill"));
  EXPECT_EQ(minus->attribute("fill"), negative[0]->attribute("fill"));
}

TEST(Reactions, WrittenAtTheSupportedNodesOnly) {
  // Node 1 held in Z and about X, node 5 in Z; nodes 2 to 4 free.
  const GridPlan plan = beam_plan(4, kSpan, {X, X, F}, {X, F, F});
  const XmlNode root =
      parsed(draw_force_diagram(plan, beam_results(plan), ForceKind::kMoment, "VIGA.DAT"));
  auto reactions = with_class(root, "reaction");
  ASSERT_EQ(reactions.size(), 2u);
  EXPECT_EQ(reactions[0]->attribute("data-node"), "1");
  EXPECT_EQ(reactions[1]->attribute("data-node"), "5");
  ASSERT_EQ(reactions[0]->children.size(), 2u);  // Fz and Mx
  EXPECT_EQ(reactions[0]->children[0].text, "Fz = 40.000");
  EXPECT_EQ(reactions[0]->children[1].text, "Mx = 0.000");
  ASSERT_EQ(reactions[1]->children.size(), 1u);
  EXPECT_EQ(reactions[1]->children[0].text, "Fz = 40.000");
  EXPECT_EQ(with_class(root, "support").size(), 2u);
}

TEST(Reactions, CrowdedOnesStayInTheTooltipOfTheirSupport) {
  // 21 supports 40 page units apart: the blocks of neighbours would meet.
  GridPlan plan = beam_plan(20, kSpan, {X, F, F}, {X, F, F});
  for (PlanNode& n : plan.nodes) n.support = {X, F, F};
  const XmlNode root =
      parsed(draw_force_diagram(plan, beam_results(plan), ForceKind::kMoment, "VIGA.DAT"));
  const auto supports = with_class(root, "support");
  ASSERT_EQ(supports.size(), 21u);
  const size_t written = with_class(root, "reaction").size();
  EXPECT_GT(written, 1u);
  EXPECT_LT(written, 21u);
  for (const XmlNode* s : supports) {
    ASSERT_FALSE(s->children.empty());
    EXPECT_EQ(s->children[0].name, "title");
    EXPECT_EQ(s->children[0].text.rfind("NO " + s->attribute("data-node") + ": Fz = ", 0), 0u)
        << s->children[0].text;
  }
}

TEST(ForceDiagram, NoForceDrawsNothingButSaysSo) {
  // No torque at all, and a torque that is only rounding residue (it
  // prints as 0.000 in the listing): nothing drawn to the full scale.
  for (float residue : {0.0f, 0.00049f, -0.0004f}) {
    const GridPlan plan = beam_plan(2, kSpan, {X, F, F}, {X, F, F});
    CaseResults results = beam_results(plan);
    results.stations[1].torque[4] = residue;
    const XmlNode root = parsed(draw_force_diagram(plan, results, ForceKind::kTorque, "VIGA.DAT"));
    EXPECT_TRUE(with_class(root, "diagram").empty()) << residue;
    EXPECT_TRUE(with_class(root, "extreme").empty()) << residue;
    EXPECT_EQ(with_class(root, "bar").size(), 2u);
    EXPECT_NE(with_class(root, "subtitle").at(0)->text.find("TODOS OS VALORES NULOS"),
              std::string::npos);
  }
}

// Of equal values the first station is named, as the report's table of
// extremes names it (the first in the listing's order).
TEST(ForceDiagram, AConstantValueIsNamedAtItsFirstStation) {
  const GridPlan plan = beam_plan(1, kSpan, {X, X, F}, {X, X, F});
  CaseResults results = beam_results(plan);
  results.stations[0].torque.fill(-2.69f);
  const XmlNode root = parsed(draw_force_diagram(plan, results, ForceKind::kTorque, "VIGA.DAT"));
  const auto labels = with_class(root, "extreme");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text, "-2.690");
  EXPECT_EQ(labels[0]->attribute("data-station"), "0");
  EXPECT_NE(with_class(root, "subtitle").at(0)->text.find("MINIMO -2.690 (BARRA 1, 0/10)"),
            std::string::npos);
}

// The beam turned in the plan: the midspan ordinate stays perpendicular to
// the bar and keeps its length.
class TurnedBeam : public ::testing::TestWithParam<double> {};

TEST_P(TurnedBeam, OrdinatesStayPerpendicularToTheBar) {
  const double angle = GetParam() * std::acos(-1.0) / 180.0;
  GridPlan plan = beam_plan(1, kSpan, {X, F, F}, {X, F, F});
  plan.nodes[1].x = kSpan * std::cos(angle);
  plan.nodes[1].y = kSpan * std::sin(angle);
  const XmlNode root =
      parsed(draw_force_diagram(plan, beam_results(plan), ForceKind::kMoment, "VIGA.DAT"));
  const Segment ends = segment_of(*with_class(root, "bar").at(0));
  const double ux = (ends.x2 - ends.x1) / std::hypot(ends.x2 - ends.x1, ends.y2 - ends.y1);
  const double uy = (ends.y2 - ends.y1) / std::hypot(ends.x2 - ends.x1, ends.y2 - ends.y1);
  // Outline: axis at 0/10, tips 0/10 to 10/10, axis at 10/10.
  const auto v = path_numbers(*with_class(root, "positive").at(0));
  ASSERT_EQ(v.size(), 2u * 13u);
  const double base_x = (ends.x1 + ends.x2) / 2.0, base_y = (ends.y1 + ends.y2) / 2.0;
  const double tip_x = v[2 * 6], tip_y = v[2 * 6 + 1];  // station 5/10
  const double ox = tip_x - base_x, oy = tip_y - base_y;
  const StationCurves curves = case_curves(beam_results(plan), ForceKind::kMoment);
  const PictureOptions options;
  const DiagramPage page(plan, ForceKind::kMoment, options, curves);
  EXPECT_NEAR(std::hypot(ox, oy), ordinate_height(plan, page.frame), 0.02);
  EXPECT_NEAR(ox * ux + oy * uy, 0.0, 0.02);
  // On the left of the bar in the plan: the cross product on the page
  // (y downwards) is negative.
  EXPECT_LT(ux * oy - uy * ox, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnedBeam, ::testing::Values(0.0, 30.0, 90.0, 135.0, 200.0));

TEST(OrdinateHeight, KeepsNeighbouringParallelBarsApart) {
  // Two parallel beams 2 m apart, bars 4 m long: the largest ordinate is
  // 0.45 of the spacing, so the two diagrams cannot meet.
  GridPlan plan = beam_plan(3, 12.0, {X, F, F}, {X, F, F});
  GridPlan second = beam_plan(3, 12.0, {X, F, F}, {X, F, F});
  for (PlanNode n : second.nodes) {
    n.y = 2.0;
    plan.nodes.push_back(n);
  }
  for (PlanBar b : second.bars) {
    b.start += 4;
    b.end += 4;
    plan.bars.push_back(b);
  }
  PlanFrame frame = fit_plan(plan, 1000.0, 700.0);
  const double h = ordinate_height(plan, frame);
  EXPECT_NEAR(h, 0.45 * 2.0 * frame.scale, 1e-9);
  EXPECT_LT(2.0 * h, 2.0 * frame.scale);
  // Alone, the beam may use 15 % of the drawing.
  const GridPlan alone = beam_plan(3, 12.0, {X, F, F}, {X, F, F});
  PlanFrame alone_frame = fit_plan(alone, 1000.0, 700.0);
  EXPECT_NEAR(ordinate_height(alone, alone_frame), 150.0, 1e-9);
}

// Two parallel beams 2 m apart, bars along X, joined by cross bars along
// Y at every node: the forces of the beams and of the cross bars given.
struct Deck {
  GridPlan plan;
  CaseResults results;
};
Deck two_beams_with_cross_bars() {
  Deck d;
  d.plan = beam_plan(2, 8.0, {X, F, F}, {X, F, F});
  GridPlan second = beam_plan(2, 8.0, {X, F, F}, {X, F, F});
  for (PlanNode n : second.nodes) {
    n.y = 2.0;
    d.plan.nodes.push_back(n);
  }
  for (PlanBar b : second.bars) {
    b.start += 3;
    b.end += 3;
    d.plan.bars.push_back(b);
  }
  for (int32_t n = 1; n <= 3; ++n) {
    PlanBar cross;
    cross.start = n;
    cross.end = n + 3;
    cross.prop = 2;
    cross.length = 2.0f;
    d.plan.bars.push_back(cross);
  }
  d.plan.properties.push_back(d.plan.properties.front());
  d.results = beam_results(d.plan);
  // The cross bars carry the largest moment of all.
  for (size_t b = 4; b < 7; ++b) d.results.stations[b].moment.fill(500.0f);
  return d;
}

TEST(ForceDiagram, DrawsTheChosenBarsOnlyToTheirOwnScale) {
  const Deck d = two_beams_with_cross_bars();
  PictureOptions girders;
  std::string problem;
  girders.bars = *parse_bar_selection("x", problem);
  const XmlNode root =
      parsed(draw_force_diagram(d.plan, d.results, ForceKind::kMoment, "D.DAT", girders));
  const auto diagrams = with_class(root, "diagram");
  ASSERT_EQ(diagrams.size(), 4u);
  for (const XmlNode* g : diagrams) EXPECT_LE(std::atoi(g->attribute("data-bar").c_str()), 4);
  // Every bar keeps its axis; those not drawn in a lighter grey.
  const auto bars = with_class(root, "bar");
  ASSERT_EQ(bars.size(), 7u);
  EXPECT_NE(bars[0]->attribute("stroke"), bars[6]->attribute("stroke"));
  // The extremes and the scale are the girders': the cross bars' 500 is
  // neither written nor named.
  EXPECT_EQ(extreme_with_value(root, 500.0), nullptr);
  float girders_largest = 0.0f;
  for (size_t b = 0; b < 4; ++b) {
    for (float v : d.results.stations[b].moment) girders_largest = std::max(girders_largest, v);
  }
  char expected[64];
  std::snprintf(expected, sizeof expected, "BARRAS AO LONGO DE X | MAXIMO %.3f",
                static_cast<double>(girders_largest));
  const std::string subtitle = with_class(root, "subtitle").at(0)->text;
  EXPECT_NE(subtitle.find(expected), std::string::npos) << subtitle;
  // Drawn all, the cross bars set the scale.
  const XmlNode all = parsed(draw_force_diagram(d.plan, d.results, ForceKind::kMoment, "D.DAT"));
  EXPECT_EQ(with_class(all, "diagram").size(), 7u);
  EXPECT_NE(extreme_with_value(all, 500.0), nullptr);
}

TEST(ForceDiagram, UnitsInTheTitleTheLegendAndTheReactions) {
  const GridPlan plan = beam_plan(2, kSpan, {X, X, F}, {X, F, F});
  PictureOptions options;
  options.units = Units{"kN", "m"};
  const XmlNode root =
      parsed(draw_force_diagram(plan, beam_results(plan), ForceKind::kMoment, "VIGA.DAT", options));
  EXPECT_NE(with_class(root, "title").at(0)->text.find("MOMENTO FLETOR (M) [kN\xC2\xB7m]"),
            std::string::npos);
  EXPECT_NE(with_class(root, "subtitle").at(0)->text.find("MAXIMO 80.000 kN\xC2\xB7m"),
            std::string::npos);
  const auto reactions = with_class(root, "reaction");
  ASSERT_EQ(reactions.size(), 2u);
  EXPECT_EQ(reactions[0]->children[0].text, "Fz = 40.000 kN");
  EXPECT_EQ(reactions[0]->children[1].text, "Mx = 0.000 kN\xC2\xB7m");
  EXPECT_FALSE(with_class(root, "scale-bar").empty());
  EXPECT_FALSE(with_class(root, "axis-x").empty());
  // Without units, none claimed.
  const XmlNode bare =
      parsed(draw_force_diagram(plan, beam_results(plan), ForceKind::kMoment, "VIGA.DAT"));
  EXPECT_EQ(with_class(bare, "reaction").at(0)->children[0].text, "Fz = 40.000");
}

TEST(ForceDiagram, ALargeGridInAFewPathsWithoutATextPerBar) {
  // A beam of more bars than the detailed form takes.
  const int bars = kDetailedBarLimit + 1;
  const GridPlan plan = beam_plan(bars, 100.0, {X, F, F}, {X, F, F});
  const std::string svg =
      draw_force_diagram(plan, beam_results(plan), ForceKind::kMoment, "GRANDE.DAT");
  const XmlNode root = parsed(svg);
  EXPECT_TRUE(with_class(root, "diagram").empty());
  EXPECT_TRUE(with_class(root, "bar").empty());
  EXPECT_EQ(with_class(root, "positive").size(), 1u);
  EXPECT_EQ(with_class(root, "drawn-bars").size(), 1u);
  // Only the extremes of the grid are written; the reactions stay in the
  // tooltips of the supports, the only texts besides the titles and legend.
  EXPECT_LE(with_class(root, "extreme").size(), 2u);
  EXPECT_TRUE(with_class(root, "reaction").empty());
  EXPECT_EQ(named(root, "title").size(), 2u);  // the two supports
  EXPECT_LT(svg.size(), 200u * static_cast<size_t>(bars));
}

}  // namespace
}  // namespace grelha
