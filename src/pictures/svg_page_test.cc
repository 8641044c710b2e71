// Every text of a picture inside its page: the titles, the legends, the
// scale of the ordinates, the values and the reactions, each by the box the
// pictures expect it to cover, within the viewBox, for pages as narrow as
// they come (a beam along Y: the page at its least width), as wide as they
// come (a beam along X, a bar at the page's left edge) and for the longest
// names, units and values the data and the options allow.
#include "pictures/svg_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "pictures/force_diagram.h"
#include "pictures/grid_picture.h"
#include "pictures/text_place.h"
#include "tests/support/xml_reader.h"

namespace grelha {
namespace {

using testing::named;
using testing::parsed;
using testing::XmlNode;

constexpr Support F = Support::kFree;
constexpr Support X = Support::kFixed;

enum class Shape {
  kAlongY,  // four bars along Y: the drawing a line, the page kMinPageWidth wide
  kAlongX,  // four bars along X: the page as wide as the drawing area and its margins
  kEll,     // a bar along Y at the left end of a beam along X, its ordinates out of the page
  kGrid,    // 12 x 12 nodes held at the corners: short ordinates, the reactions off the corners
};

// The bars from node 1 on, property set 1; the ends held in Z.
GridPlan shape_plan(Shape shape, const std::string& grid_name) {
  GridPlan plan;
  plan.grid_name = grid_name;
  const auto node = [&](double x, double y, bool held) {
    PlanNode n;
    n.x = x;
    n.y = y;
    if (held) n.support = {X, F, F};
    plan.nodes.push_back(n);
  };
  const auto bar = [&](int32_t i, int32_t j) {
    PlanBar b;
    b.start = i;
    b.end = j;
    b.prop = 1;
    const PlanNode& a = plan.node(i);
    const PlanNode& e = plan.node(j);
    b.length = static_cast<float>(std::hypot(e.x - a.x, e.y - a.y));
    plan.bars.push_back(b);
  };
  if (shape == Shape::kGrid) {
    constexpr int32_t kSide = 12;
    for (int32_t j = 0; j < kSide; ++j) {
      for (int32_t i = 0; i < kSide; ++i) {
        node(1.5 * i, 1.5 * j, (i == 0 || i == kSide - 1) && (j == 0 || j == kSide - 1));
      }
    }
    for (int32_t j = 0; j < kSide; ++j) {
      for (int32_t i = 0; i < kSide; ++i) {
        const int32_t n = j * kSide + i + 1;
        if (i + 1 < kSide) bar(n, n + 1);
        if (j + 1 < kSide) bar(n, n + kSide);
      }
    }
  } else if (shape == Shape::kEll) {
    node(0.0, 5.0, true);
    node(0.0, 0.0, false);
    for (int k = 1; k <= 4; ++k) node(2.5 * k, 0.0, k == 4);
    bar(2, 1);  // upwards: its positive ordinates point to the left
    for (int32_t n = 2; n <= 5; ++n) bar(n, n + 1);
  } else {
    for (int k = 0; k <= 4; ++k) {
      const double s = 2.5 * k;
      node(shape == Shape::kAlongX ? s : 0.0, shape == Shape::kAlongY ? s : 0.0, k == 0 || k == 4);
    }
    for (int32_t n = 1; n <= 4; ++n) bar(n, n + 1);
  }
  plan.properties.push_back({12, -1.234e5f, 0.0016f, -1.234e-5f, 0.4f});
  return plan;
}

// Every force a parabola over each bar peaking at `peak` at its middle
// station, every held node with a resultant of `peak` in Z.
CaseResults peak_results(const GridPlan& plan, const std::string& case_name, double peak) {
  CaseResults r;
  r.case_name = case_name;
  r.base_name = case_name;
  for (const PlanBar& bar : plan.bars) {
    ResultStations s;
    s.length = bar.length;
    for (int k = 0; k < kStationCount; ++k) {
      const float v = static_cast<float>(peak * k * (10 - k) / 25.0);
      s.moment[static_cast<size_t>(k)] = v;
      s.shear[static_cast<size_t>(k)] = -v;
      s.torque[static_cast<size_t>(k)] = v;
    }
    r.stations.push_back(s);
  }
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    ResultantRecord rr;
    rr.node = n;
    if (plan.node(n).supported()) rr.force_z = static_cast<float>(peak);
    r.resultants.push_back(rr);
  }
  return r;
}

struct PageCase {
  const char* what;
  Shape shape;
  const char* units;  // "" for none
  double peak;
  const char* grid_name = "GRELHA DE ENSAIO    ";
  const char* case_name = "CASO1   ";
  const char* source = "ENSAIO.DAT";
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.what; }

// The longest names: 20 characters of grid name, 8 of case name, 12 of
// each unit, and a data file name of any length.
constexpr const char* kLongGrid = "PONTE SOBRE O RIO X1";
constexpr const char* kLongCase = "CARGAMOV";
constexpr const char* kLongUnits = "kilonewtons1,millimetres1";
constexpr const char* kLongSource = "tabuleiro_da_ponte_sobre_o_rio_revisao_final_2026.dat";

const PageCase kPageCases[] = {
    {"narrow", Shape::kAlongY, "", 83.724},
    {"narrow_with_units", Shape::kAlongY, "kN,m", 83.724},
    {"narrow_large_values", Shape::kAlongY, "kN,m", -1.234e5},
    {"narrow_long_names", Shape::kAlongY, kLongUnits, -1.234e5, kLongGrid, kLongCase, kLongSource},
    {"wide", Shape::kAlongX, "", 83.724},
    {"wide_large_values", Shape::kAlongX, "kN,m", -1.234e5},
    {"wide_long_names", Shape::kAlongX, kLongUnits, -1.234e5, kLongGrid, kLongCase, kLongSource},
    {"edge", Shape::kEll, "", 123456.789},
    {"edge_with_units", Shape::kEll, "kN,m", -123456.789},
    {"edge_long_names", Shape::kEll, kLongUnits, 123456.789, kLongGrid, kLongCase, kLongSource},
    {"corners", Shape::kGrid, "", -123456.789},
    {"corners_with_units", Shape::kGrid, "kN,m", -123456.789},
};

// The characters of a UTF-8 text, counted here on their own.
size_t characters_of(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

TextAnchor anchor_of(const std::string& name) {
  if (name == "middle") return TextAnchor::kMiddle;
  if (name == "end") return TextAnchor::kEnd;
  return TextAnchor::kStart;
}

// Every text element of the picture whose expected box leaves the viewBox,
// one line each; empty when all lie inside.
std::string texts_outside(const std::string& svg, const std::string& what) {
  const XmlNode root = parsed(svg, what);
  double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
  std::istringstream(root.attribute("viewBox")) >> x >> y >> width >> height;
  EXPECT_GT(width, 0.0) << what;
  std::string outside;
  for (const XmlNode* t : named(root, "text")) {
    const TextPlace box =
        text_place({t->number("x"), t->number("y")}, anchor_of(t->attribute("text-anchor")),
                   t->number("font-size"), characters_of(t->text));
    if (box.x0 >= x && box.y0 >= y && box.x1 <= x + width && box.y1 <= y + height) continue;
    char line[160];
    std::snprintf(line, sizeof line, "  %s: box %.1f,%.1f to %.1f,%.1f on a page of %.0f x %.0f: ",
                  t->attribute("class").c_str(), box.x0, box.y0, box.x1, box.y1, width, height);
    outside += line + t->text + "\n";
  }
  return outside;
}

class TextsInsideThePage : public ::testing::TestWithParam<PageCase> {};

TEST_P(TextsInsideThePage, OfTheGridAndOfEveryForceDiagram) {
  const PageCase& c = GetParam();
  const GridPlan plan = shape_plan(c.shape, c.grid_name);
  PictureOptions options;
  if (*c.units != '\0') {
    std::string problem;
    const std::optional<Units> units = parse_units(c.units, problem);
    ASSERT_TRUE(units) << problem;
    options.units = *units;
  }
  EXPECT_EQ(texts_outside(draw_grid_picture(plan, c.source, options), "grid"), "") << "grid";
  const CaseResults results = peak_results(plan, c.case_name, c.peak);
  for (ForceKind kind : {ForceKind::kMoment, ForceKind::kShear, ForceKind::kTorque}) {
    const std::string what = std::string("diagram ") + force_letter(kind);
    EXPECT_EQ(texts_outside(draw_force_diagram(plan, results, kind, c.source, options), what), "")
        << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, TextsInsideThePage, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& page) {
                           return std::string(page.param.what);
                         });

}  // namespace
}  // namespace grelha
