// Drawing the support symbols of a node and their legend.
#include "pictures/support_symbols.h"

#include "pictures/text_place.h"

#include <cmath>
#include <string>
#include <vector>

#include "pictures/svg_path.h"
#include "pictures/svg_text.h"
#include "run/check.h"

namespace grelha {
namespace {

constexpr const char* kSupportColour = "#333333";

PagePoint offset(PagePoint p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

// A point at `along` units in direction d from p and `across` units to
// its side.
PagePoint towards(PagePoint p, PagePoint d, double along, double across) {
  return {p.x + d.x * along - d.y * across, p.y + d.y * along + d.x * across};
}

// The length of the line from a to b and its unit vector.
struct Line {
  double length, ux, uy;
};
Line line_from(PagePoint a, PagePoint b) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  GRELHA_CHECK(length > 0.0, "symbol along a line of no length");
  return {length, (b.x - a.x) / length, (b.y - a.y) / length};
}

// A zigzag from a to b with `teeth` teeth of half-width w, straight for a
// fifth of the length at both ends.
std::vector<PagePoint> zigzag(PagePoint a, PagePoint b, double w, int teeth) {
  GRELHA_CHECK(teeth > 0, "zigzag without teeth");
  const auto [length, ux, uy] = line_from(a, b);
  std::vector<PagePoint> points{a};
  const double lead = 0.2 * length;
  const double step = (length - 2.0 * lead) / (2.0 * teeth);
  points.push_back({a.x + ux * lead, a.y + uy * lead});
  for (int k = 1; k < 2 * teeth; ++k) {
    const double t = lead + step * k;
    const double side = (k % 2 == 1) ? w : -w;
    points.push_back({a.x + ux * t - uy * side, a.y + uy * t + ux * side});
  }
  points.push_back({b.x - ux * lead, b.y - uy * lead});
  points.push_back(b);
  return points;
}

// A coil from a to b: `turns` loops of radius r about the line, a helix
// seen from its side.  Its loops tell a rotational spring from the zigzag
// of a spring in Z, whichever way either lies.
std::vector<PagePoint> coil(PagePoint a, PagePoint b, double r, int turns) {
  constexpr double kTurn = 2.0 * 3.14159265358979323846;
  constexpr int kPointsPerTurn = 16;
  GRELHA_CHECK(turns > 0, "coil without turns");
  const auto [length, ux, uy] = line_from(a, b);
  std::vector<PagePoint> points;
  const int count = turns * kPointsPerTurn;
  for (int k = 0; k <= count; ++k) {
    const double share = static_cast<double>(k) / count;
    const double angle = kTurn * turns * share;
    const double along = share * length - r + r * std::cos(angle);
    const double across = r * std::sin(angle);
    points.push_back({a.x + ux * along - uy * across, a.y + uy * along + ux * across});
  }
  return points;
}

// Z held: a filled triangle with its apex on the node, standing out in
// direction d, and the ground line under it.
void fixed_z(XmlWriter& svg, PagePoint p, double u, PagePoint d) {
  svg.leaf("path",
           {{"class", "fixed-z"},
            {"d", polyline({p, towards(p, d, 1.7 * u, -u), towards(p, d, 1.7 * u, u)}, true)},
            {"fill", kSupportColour},
            {"stroke", kSupportColour},
            {"stroke-width", "1"}});
  svg.leaf(
      "path",
      {{"class", "ground"},
       {"d", polyline({towards(p, d, 2.1 * u, -1.4 * u), towards(p, d, 2.1 * u, 1.4 * u)}, false)},
       {"stroke", kSupportColour},
       {"stroke-width", "1.5"}});
}

// Z on a spring: a zigzag from the node in direction d to a ground line.
void spring_z(XmlWriter& svg, PagePoint p, double u, PagePoint d) {
  svg.leaf("path", {{"class", "spring-z"},
                    {"d", polyline(zigzag(p, towards(p, d, 2.2 * u, 0.0), 0.6 * u, 3), false)},
                    {"fill", "none"},
                    {"stroke", kSupportColour},
                    {"stroke-width", "1.3"}});
  svg.leaf("path", {{"class", "ground"},
                    {"d", polyline({towards(p, d, 2.3 * u, -u), towards(p, d, 2.3 * u, u)}, false)},
                    {"stroke", kSupportColour},
                    {"stroke-width", "1.5"}});
}

// A rotation held about the page direction (ux, uy): a thick bar across
// the node, or a coil for a spring.
void rotation_support(XmlWriter& svg, PagePoint p, double u, double ux, double uy, Support kind,
                      const char* fixed_class, const char* spring_class) {
  const PagePoint a = offset(p, -1.5 * u * ux, -1.5 * u * uy);
  const PagePoint b = offset(p, 1.5 * u * ux, 1.5 * u * uy);
  if (kind == Support::kFixed) {
    svg.leaf("path", {{"class", fixed_class},
                      {"d", polyline({a, b}, false)},
                      {"stroke", kSupportColour},
                      {"stroke-width", xml_number(0.55 * u)},
                      {"stroke-linecap", "butt"}});
  } else if (kind == Support::kSpring) {
    svg.leaf("path", {{"class", spring_class},
                      {"d", polyline(coil(a, b, 0.45 * u, 3), false)},
                      {"fill", "none"},
                      {"stroke", kSupportColour},
                      {"stroke-width", "1.3"}});
  }
}

void support_symbols(XmlWriter& svg, PagePoint p, const PlanNode& node, double u, PagePoint d) {
  // Rotations first, so that the Z symbol stays on top.
  rotation_support(svg, p, u, 1.0, 0.0, node.support[1], "fixed-rx", "spring-rx");
  rotation_support(svg, p, u, 0.0, -1.0, node.support[2], "fixed-ry", "spring-ry");
  if (node.support[0] == Support::kFixed) fixed_z(svg, p, u, d);
  if (node.support[0] == Support::kSpring) spring_z(svg, p, u, d);
}

// The word of a support kind in the data-kind attribute, indexed by Support.
constexpr const char* kSupportWords[] = {"free", "fixed", "spring"};

const char* support_word(Support s) { return kSupportWords[static_cast<int>(s)]; }

}  // namespace

void draw_support(XmlWriter& svg, PagePoint at, const PlanNode& node, int32_t n, double size,
                  PagePoint direction, std::string_view tooltip) {
  GRELHA_CHECK(node.supported(), "support symbol for a node without support");
  const std::string kinds = std::string("Z ") + support_word(node.support[0]) + ", X " +
                            support_word(node.support[1]) + ", Y " + support_word(node.support[2]);
  svg.open("g", {{"class", "support"}, {"data-node", std::to_string(n)}, {"data-kind", kinds}});
  if (!tooltip.empty()) svg.text_element("title", {}, tooltip);
  support_symbols(svg, at, node, size, direction);
  svg.close();
}

double draw_support_legend(XmlWriter& svg, PagePoint at, double u) {
  constexpr double kLegendText = 10.0;
  struct Entry {
    Support z, rx, ry;
    const char* text;
  };
  const Entry entries[] = {
      {Support::kFixed, Support::kFree, Support::kFree, "Z FIXO"},
      {Support::kSpring, Support::kFree, Support::kFree, "Z MOLA"},
      {Support::kFree, Support::kFixed, Support::kFree, "ROT X FIXA"},
      {Support::kFree, Support::kSpring, Support::kFree, "ROT X MOLA"},
      {Support::kFree, Support::kFree, Support::kFixed, "ROT Y FIXA"},
      {Support::kFree, Support::kFree, Support::kSpring, "ROT Y MOLA"},
  };
  svg.open("g", {{"class", "legend-supports"}});
  double x = at.x;
  for (const Entry& e : entries) {
    PlanNode sample;
    sample.support = {e.z, e.rx, e.ry};
    svg.open("g", {{"class", "legend-symbol"}});
    support_symbols(svg, {x + 2.0 * u, at.y - 1.0 * u}, sample, u, {0.0, 1.0});
    svg.close();
    draw_text(svg, {x + 4.2 * u, at.y + 0.4 * u}, e.text, kLegendText, TextAnchor::kStart, "legend",
              false);
    x += 4.2 * u + text_width(kLegendText, character_count(e.text)) + 12.0;
  }
  svg.leaf("circle", {{"class", "legend-hinge"},
                      {"cx", xml_number(x + 2.0 * u)},
                      {"cy", xml_number(at.y)},
                      {"r", xml_number(0.4 * u)},
                      {"fill", "#ffffff"},
                      {"stroke", "#000000"},
                      {"stroke-width", "1.3"}});
  draw_text(svg, {x + 3.2 * u, at.y + 0.4 * u}, "ROTULA", kLegendText, TextAnchor::kStart, "legend",
            false);
  x += 3.2 * u + text_width(kLegendText, 6);
  svg.close();
  return x - at.x;
}

}  // namespace grelha
