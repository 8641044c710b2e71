// Drawing the deflected shape and the colour map of a case's Z
// displacements.
#include "pictures/displacement_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "pictures/colour_map.h"
#include "pictures/plan_axes.h"
#include "pictures/support_symbols.h"
#include "pictures/svg_page.h"
#include "pictures/svg_path.h"
#include "pictures/svg_text.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// Draws two SVG pictures of a case's Z displacements: the deflected grid in an oblique view and a
// colour map on the plan. Both take a vector with node n at n - 1, as printed_z_displacements
// builds it, where NaN means that no value was read and so stays apart from a true zero.
// largest_displacement_node picks the node for the magnification, the ring and the legend, or 0
// for none. In the oblique view DeflectedPage has its view from construction but its frame from
// fit, which must run before a node is placed on the page.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kDeformedColour = "#1f4e9c";
constexpr const char* kLargestColour = "#c62828";
constexpr double kLegendSize = 10.0;

// The oblique view: the grid's longer side across the page, the other
// running back and up at 30 degrees, foreshortened to a half.
constexpr double kDepthShare = 0.5;
constexpr double kDepthAngle = 0.5235987755982988;  // 30 degrees

// Turns a plan point and its displacement into a point of the oblique picture. The displacement
// moves the point straight up or down, magnified by factor; with a factor of 0 the deformed grid
// falls on the undeformed one.
struct ObliqueView {
  bool along_x = true;  // the longer side along X
  double factor = 0.0;
  // The page plan coordinates (Y up) of a plan point lifted by w.
  std::pair<double, double> at(double x, double y, double w) const {
    const double u = along_x ? x : y;
    // For a grid longer along Y the plan is turned by a quarter, not mirrored: the minus sign
    // keeps its handedness.
    const double v = along_x ? y : -x;
    // The depth adds about 0.433 v across and 0.25 v upwards. Along X, the point (4, 2) comes to
    // about (4.87, 0.5); with w = -0.01 and a factor of 100 it drops by 1 to (4.87, -0.5).
    return {u + kDepthShare * std::cos(kDepthAngle) * v,
            kDepthShare * std::sin(kDepthAngle) * v + w * factor};
  }
};

// "-0.0067664 m (NO 8)".
std::string node_value_text(double v, int32_t n, const Units& units) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.7f", v);
  return std::string(buffer) + units.after_value(Dimension::kLength) + " (NO " + std::to_string(n) +
         ")";
}

// "MINIMO ... | MAXIMO ...": the extremes of the displacements, the first
// of equal ones in node order.
std::string extremes_text(const std::vector<double>& w, const Units& units) {
  // Node numbers from 1, with 0 for nothing found yet. For the values NaN, -0.002, -0.002, 0.001
  // the minimum is at node 2 and the maximum at node 4.
  int32_t low = 0, high = 0;
  for (size_t n = 0; n < w.size(); ++n) {
    // A NaN let in as the first value would stay for good, since comparisons with it are false.
    if (std::isnan(w[n])) continue;
    if (low == 0 || w[n] < w[static_cast<size_t>(low - 1)]) low = static_cast<int32_t>(n + 1);
    if (high == 0 || w[n] > w[static_cast<size_t>(high - 1)]) high = static_cast<int32_t>(n + 1);
  }
  if (low == 0) return "SEM DESLOCAMENTOS IMPRESSOS";
  return "MINIMO " + node_value_text(w[static_cast<size_t>(low - 1)], low, units) + " | MAXIMO " +
         node_value_text(w[static_cast<size_t>(high - 1)], high, units);
}

// The ring round the node of the largest displacement.
void draw_largest_ring(XmlWriter& svg, int32_t node, PagePoint p, const char* colour) {
  svg.leaf("circle", {{"class", "largest"},
                      {"data-node", std::to_string(node)},
                      {"cx", xml_number(p.x)},
                      {"cy", xml_number(p.y)},
                      {"r", "4"},
                      {"fill", "none"},
                      {"stroke", colour},
                      {"stroke-width", "1.6"}});
}

void draw_key_line(XmlWriter& svg, PagePoint at, const char* colour, const char* dash, double width,
                   const std::string& text) {
  // The sample is 24 long and lies 4 above the baseline of its text, which starts 6 after it. A
  // dash of "none" gives a solid line.
  svg.leaf("path", {{"d", "M " + xml_number(at.x) + " " + xml_number(at.y - 4.0) + " h 24"},
                    {"stroke", colour},
                    {"stroke-width", xml_number(width, 1)},
                    {"stroke-dasharray", dash}});
  draw_text(svg, {at.x + 30.0, at.y}, text, kLegendSize, TextAnchor::kStart, "legend", false);
}

std::string case_title(const GridPlan& plan, const std::string& case_name, const char* what,
                       const Units& units) {
  return "GRELHA: " + trimmed_text(plan.grid_name) + " | CASO: " + trimmed_text(case_name) + " | " +
         what + units.bracketed(Dimension::kLength);
}

}  // namespace

// Reads the first printed component of each defined node. The result has one entry per node of the
// plan, whatever the length of the printed list; nodes past its end, undefined nodes and texts
// that are not a number stay NaN.
std::vector<double> printed_z_displacements(const GridPlan& plan, const PrintedCase& printed) {
  std::vector<double> w(plan.nodes.size(), kNaN);
  for (size_t n = 0; n < w.size() && n < printed.displacements.size(); ++n) {
    if (!plan.nodes[n].defined) continue;
    const std::string& text = printed.displacements[n][0];
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The number must take up the whole text: "0.1X" stays NaN. The test for an empty text is
    // needed because strtod returns 0 there with end already at the terminator, which would pass
    // for a printed zero.
    if (!text.empty() && end != nullptr && *end == '\0') w[n] = v;
  }
  return w;
}

// Compares absolute values and returns a node number from 1, the first of equal ones: 0, -3, 3
// gives node 2. As size starts at 0 and the comparison is strict, the result is 0 when all values
// are zero or NaN, so a node returned has a displacement other than zero.
int32_t largest_displacement_node(const std::vector<double>& w) {
  int32_t best = 0;
  double size = 0.0;
  for (size_t n = 0; n < w.size(); ++n) {
    if (!std::isnan(w[n]) && std::fabs(w[n]) > size) {
      size = std::fabs(w[n]);
      best = static_cast<int32_t>(n + 1);
    }
  }
  return best;
}

// The magnification at which the largest displacement would measure an eighth of the grid's longer
// side, before round_length. For a side of 8 and a displacement of -0.0067664 that is 1 /
// 0.0067664, about 147.8.
double deflection_factor(const GridPlan& plan, const std::vector<double>& w) {
  const int32_t n = largest_displacement_node(w);
  // Also keeps the division below from meeting a zero displacement or the index -1.
  if (n == 0) return 0.0;
  const double most =
      plan_extent(plan).longer_side() / 8.0 / std::fabs(w[static_cast<size_t>(n - 1)]);
  // A grid without extent gives 0 here and is not passed on for rounding.
  return most > 0.0 ? round_length(most) : 0.0;
}

namespace {

// The grid seen in the oblique view on its page: where a node stands,
// undeformed or moved by its displacement.
struct DeflectedPage {
  // Keeps references to the plan and the values, which must outlive the page. The magnification is
  // set here already, because the titles quote it before the frame can be fitted.
  DeflectedPage(const GridPlan& grid, const std::vector<double>& values) : plan(grid), w(values) {
    view.along_x = plan_extent(plan).along_x();
    view.factor = deflection_factor(plan, w);
  }
  const GridPlan& plan;
  const std::vector<double>& w;
  ObliqueView view;
  // Not usable until fit has run; at() depends on it.
  PlanFrame frame;

  // A node without a value stays at its undeformed place, so its bars can still be drawn. Where a
  // missing value must be told from a zero, read w itself.
  double displacement(int32_t n) const {
    const double v = w[static_cast<size_t>(n - 1)];
    return std::isnan(v) ? 0.0 : v;
  }
  PagePoint at(int32_t n, bool deformed) const {
    const auto [x, y] = view.at(plan.node(n).x, plan.node(n).y, deformed ? displacement(n) : 0.0);
    return frame.page(x, y);
  }
  // The frame that holds the view's points, undeformed and deformed alike.
  void fit(size_t title_lines) {
    GridPlan seen;
    for (int32_t n = 1; n <= plan.node_count(); ++n) {
      if (!plan.node(n).defined) continue;
      // Each node goes in twice, at rest and displaced, so that neither shape runs out of the
      // frame.
      for (double lift : {0.0, displacement(n)}) {
        PlanNode p;
        std::tie(p.x, p.y) = view.at(plan.node(n).x, plan.node(n).y, lift);
        seen.nodes.push_back(p);
      }
    }
    frame = fit_drawing(seen);
    // The height of the title band depends on the number of lines, so the titles must be fitted
    // first.
    place_drawing(frame, 30.0, 52.0, kMinPageWidth, title_lines);
  }
};

// Every bar as a line between its nodes, undeformed or deformed.
void draw_view_bars(XmlWriter& svg, const DeflectedPage& page, bool deformed) {
  // All bars go into a single path, each as a separate straight stroke; bending between the nodes
  // is not shown.
  CompactPath d;
  for (int32_t b = 1; b <= page.plan.bar_count(); ++b) {
    d.move_to(page.at(page.plan.bar(b).start, deformed));
    d.line_to(page.at(page.plan.bar(b).end, deformed));
  }
  if (d.empty()) return;
  if (!deformed) {
    svg.leaf("path", {{"class", "bar-line"},
                      {"d", d.data()},
                      {"fill", "none"},
                      {"stroke", "#9a9a9a"},
                      {"stroke-width", "0.8"},
                      {"stroke-dasharray", "4 3"}});
    return;
  }
  svg.leaf("path", {{"class", "bar-line"},
                    {"d", d.data()},
                    {"fill", "none"},
                    {"stroke", kDeformedColour},
                    {"stroke-width", "1.6"},
                    {"stroke-linejoin", "round"}});
}

// A small triangle under each undeformed node held in Z (open for a spring).
void draw_view_supports(XmlWriter& svg, const DeflectedPage& page) {
  svg.open("g", {{"class", "supports"}});
  for (int32_t n = 1; n <= page.plan.node_count(); ++n) {
    const PlanNode& node = page.plan.node(n);
    // Index 0 of the support is the restraint in Z; a node held in other directions alone gets no
    // triangle.
    if (!node.defined || node.support[0] == Support::kFree) continue;
    // The apex touches the node and the base lies 7 below it, 8 wide. The triangle stays at the
    // undeformed position.
    svg.leaf("path", {{"class", "support"},
                      {"data-node", std::to_string(n)},
                      {"d", "M " + point_text(page.at(n, false)) + " l -4 7 h 8 Z"},
                      {"fill", node.support[0] == Support::kFixed ? "#000000" : "none"},
                      {"stroke", "#000000"},
                      {"stroke-width", "0.8"}});
  }
  svg.close();
}

// Each node where it moved, with its displacement, for the tooltips and
// for a reader that checks the drawing (not in a grid's compact form);
// the largest ringed, with its ordinate.
void draw_view_nodes(XmlWriter& svg, const DeflectedPage& page, const Units& units) {
  const GridPlan& plan = page.plan;
  // The limit on the bars is part of the loop condition: above kDetailedBarLimit no node circle is
  // written, while the largest ordinate and its ring below still are.
  for (int32_t n = 1; n <= plan.node_count() && plan.bar_count() <= kDetailedBarLimit; ++n) {
    if (!plan.node(n).defined) continue;
    const PagePoint p = page.at(n, true);
    // Read from w and not through displacement(), which would turn a missing value into 0. Here it
    // leaves data-w empty, and the tooltip gives the node number alone.
    const double wn = page.w[static_cast<size_t>(n - 1)];
    // Opened rather than written as a leaf, because the tooltip is a title element inside the
    // circle.
    svg.open("circle", {{"class", "node"},
                        {"data-node", std::to_string(n)},
                        {"data-w", std::isnan(wn) ? "" : xml_number(wn, 7)},
                        {"cx", xml_number(p.x)},
                        {"cy", xml_number(p.y)},
                        {"r", "1.6"},
                        {"fill", kDeformedColour}});
    svg.text_element("title", {},
                     std::isnan(wn) ? "NO " + std::to_string(n) : node_value_text(wn, n, units));
    svg.close();
  }
  const int32_t largest = largest_displacement_node(page.w);
  if (largest == 0) return;
  // This line is vertical, since the view moves a point by its displacement in height only.
  svg.leaf("path", {{"class", "largest-ordinate"},
                    {"data-node", std::to_string(largest)},
                    {"d", "M " + point_text(page.at(largest, false)) + " L " +
                              point_text(page.at(largest, true))},
                    {"stroke", kLargestColour},
                    {"stroke-width", "1.2"}});
  draw_largest_ring(svg, largest, page.at(largest, true), kLargestColour);
}

void draw_deflected_legend(XmlWriter& svg, const DeflectedPage& page, const Units& units) {
  const double y = page.frame.page_height - 18.0;
  const int32_t largest = largest_displacement_node(page.w);
  svg.open("g", {{"class", "legend"}});
  draw_key_line(svg, {kPageMargin, y}, kDeformedColour, "none", 1.6, "DEFORMADA");
  draw_key_line(svg, {kPageMargin + 130.0, y}, "#9a9a9a", "4 3", 0.8, "GRELHA INDEFORMADA");
  // The letter O stands for the ring and takes its colour. The value keeps its sign, although the
  // node was chosen by absolute value.
  draw_text(svg, {kPageMargin + 320.0, y},
            largest != 0 ? "O: MAIOR DESLOCAMENTO, " +
                               node_value_text(page.displacement(largest), largest, units)
                         : std::string("NENHUM DESLOCAMENTO"),
            kLegendSize, TextAnchor::kStart, "legend", false, kLargestColour);
  svg.close();
}

}  // namespace

std::string draw_deflected_shape(const GridPlan& plan, const std::vector<double>& w,
                                 const std::string& case_name, std::string_view source,
                                 const PictureOptions& options) {
  DeflectedPage page(plan, w);
  const std::string scale = page.view.factor > 0.0 ? "DESLOCAMENTOS AMPLIADOS " +
                                                         xml_number(page.view.factor, 3) + " VEZES"
                                                   : "TODOS OS DESLOCAMENTOS NULOS";
  // Fitted to kMinPageWidth, the least width that fit asks for, and made before fit because their
  // number sets the title band.
  const std::vector<std::string> titles =
      fitted_titles({case_title(plan, case_name, "DEFORMADA (DESLOCAMENTO Z)", options.units),
                     std::string(source) + " | " + extremes_text(w, options.units),
                     "VISTA OBLIQUA, " + std::string(page.view.along_x ? "X" : "Y") +
                         " NA HORIZONTAL | " + scale},
                    kMinPageWidth);
  page.fit(titles.size());
  XmlWriter svg;
  begin_page(svg, page.frame, titles);
  svg.open("g", {{"class", "undeformed"}});
  // The undeformed grid and its supports come first, so that the deformed shape is painted over
  // them.
  draw_view_bars(svg, page, false);
  svg.close();
  draw_view_supports(svg, page);
  svg.open("g", {{"class", "deformed"}});
  draw_view_bars(svg, page, true);
  draw_view_nodes(svg, page, options.units);
  svg.close();
  draw_deflected_legend(svg, page, options.units);
  end_page(svg);
  return svg.document();
}

std::string draw_displacement_map(const GridPlan& plan, const PlanCells& cells,
                                  const std::vector<double>& w, const std::string& case_name,
                                  std::string_view source, const PictureOptions& options) {
  // The limits start crossed over, so the first value read replaces both. If there is none they
  // remain crossed, and the test after the loop sets both to 0.
  double low = std::numeric_limits<double>::max(), high = -low;
  for (double v : w) {
    if (std::isnan(v)) continue;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  if (low > high) low = high = 0.0;
  const ColourLevels levels = colour_levels(low, high);
  const std::string contour = levels.step > 0.0 ? "CURVAS DE NIVEL A CADA " +
                                                      level_text(levels.step, levels.step) +
                                                      options.units.after_value(Dimension::kLength)
                                                : "DESLOCAMENTO CONSTANTE";
  // Bars that cross away from a node are reported before an absence of cells, since the crossing
  // is the reason for it. A note takes the place of the contour text in the titles.
  std::string note = cells.crossing ? "BARRAS " + std::to_string(cells.crossing->first) + " E " +
                                          std::to_string(cells.crossing->second) +
                                          " SE CRUZAM FORA DE UM NO: SEM CELULAS, SEM MAPA"
                     : cells.cells.empty() ? "NENHUMA CELULA FECHADA POR BARRAS: SEM MAPA"
                                           : "";
  const std::vector<std::string> titles =
      fitted_titles({case_title(plan, case_name, "DESLOCAMENTO Z (MAPA DE CORES)", options.units),
                     std::string(source) + " | " + extremes_text(w, options.units),
                     note.empty() ? contour + " | LINEAR EM CADA TRIANGULO DAS CELULAS" : note},
                    kMinPageWidth);
  constexpr double kLegendHeight = 44.0;
  PlanFrame frame = fit_drawing(plan);
  // The space below the drawing is 100: the colour legend starts 90 above the bottom edge and has
  // 44 for itself, and the axes stand at 10.
  place_drawing(frame, 24.0, kLegendHeight + 56.0, kMinPageWidth, titles.size());
  XmlWriter svg;
  begin_page(svg, frame, titles);
  draw_colour_map(svg, frame, plan, cells, w, levels);
  // Drawn after the colours, which would otherwise cover the bar lines.
  CompactPath bars;
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    bars.move_to(frame.node(plan, plan.bar(b).start));
    bars.line_to(frame.node(plan, plan.bar(b).end));
  }
  svg.open("g", {{"class", "bars"}});
  if (!bars.empty()) {
    svg.leaf("path", {{"class", "bar-line"},
                      {"d", bars.data()},
                      {"fill", "none"},
                      {"stroke", "#404040"},
                      {"stroke-width", "0.6"}});
  }
  svg.close();
  svg.open("g", {{"class", "extreme-nodes"}});
  const int32_t largest = largest_displacement_node(w);
  if (largest != 0) {
    const PagePoint p = frame.node(plan, largest);
    // White, to stand out against the colours of the map; the legend mentions the ring under the
    // same condition, largest != 0.
    draw_largest_ring(svg, largest, p, "#ffffff");
  }
  svg.close();
  // At most 420 wide, and on a narrow page no wider than its margins leave.
  const double width = std::min(frame.page_width - 2.0 * kPageMargin, 420.0);
  const double top = frame.page_height - kLegendHeight - 46.0;
  draw_colour_legend(svg, {kPageMargin, top}, width, levels,
                     "DESLOCAMENTO Z" + options.units.bracketed(Dimension::kLength) +
                         (largest != 0 ? "; O: O MAIOR EM VALOR ABSOLUTO" : ""));
  draw_axes_and_scale(svg, {kPageMargin, frame.page_height - 10.0}, frame.scale, options.units);
  end_page(svg);
  return svg.document();
}

}  // namespace grelha
