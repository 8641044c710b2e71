// Drawing the plan of the grid.
#include "pictures/grid_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "pictures/diagram_scale.h"
#include "pictures/node_directions.h"
#include "pictures/plan_axes.h"
#include "pictures/support_symbols.h"
#include "pictures/svg_page.h"
#include "pictures/svg_path.h"
#include "pictures/text_place.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// Page units shared by the layout and the drawing of the legend. draw_grid_picture reserves the
// footer from kLegendRow and kAxesRow, and draw_legend counts back from the page's lower edge with
// the same two, so a change to either moves both together.
constexpr double kMargin = 40.0;
constexpr double kLegendRow = 18.0;
// The sample stroke of a legend row runs from x = 16 to x = 66, which leaves 10 units before the
// text. The same value is the start from which draw_grid_picture measures how far the legend
// reaches.
constexpr double kLegendTextX = 76.0;  // after the stroke of a property set
constexpr double kAxesRow = 44.0;
constexpr double kSymbolUnit = 7.0;

// property_stroke steps through the colours first and then through the dashes, by the literal
// lengths 10 and 4. Adding or removing an entry here means changing those divisors too.
constexpr const char* kPalette[] = {"#1f4e9c", "#c0392b", "#1e8449", "#7d3c98", "#d35400",
                                    "#117a65", "#5d6d7e", "#9a7d0a", "#17202a", "#c2185b"};
constexpr const char* kDashes[] = {"", "10 4", "3 3", "10 3 3 3"};

// Four significant digits, without trailing zeros and with an exponent when the value is large or
// small: 0.25 stays 0.25 and 12345.6 becomes 1.235E+04.
std::string number_text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4G", v);
  return buffer;
}

// The hinges are named only when present, so a bar without them ends its text at the length. The
// length goes through format_value rather than number_text, so it is not cut to four digits here.
std::string bar_tooltip(const GridPlan& plan, int32_t b, const Units& units) {
  const PlanBar& bar = plan.bar(b);
  std::string t = "BARRA " + std::to_string(b) + ": NOS " + std::to_string(bar.start) + " - " +
                  std::to_string(bar.end) + ", PROP " + std::to_string(bar.prop) +
                  ", COMPRIMENTO " + format_value(static_cast<double>(bar.length)) +
                  units.after_value(Dimension::kLength);
  if (bar.hinge_start) t += ", ROTULA INICIAL";
  if (bar.hinge_end) t += ", ROTULA FINAL";
  return t;
}

// The words of the support kinds in a tooltip, indexed by Support.
constexpr const char* kSupportWords[] = {"LIVRE", "FIXA", "MOLA"};

// The support of a node in words, with its spring constants.
std::string support_tooltip(const PlanNode& node, int32_t n, const Units& units) {
  std::string t = "NO " + std::to_string(n) + ":";
  // In the order of node.support and node.spring: entry 0 is the translation and takes the unit of
  // a translation spring, entries 1 and 2 are rotations and take that of a rotation spring. A node
  // fixed in Z and otherwise free reads "Z FIXA, ROT X LIVRE, ROT Y LIVRE" after its number.
  const char* directions[] = {"Z", "ROT X", "ROT Y"};
  for (size_t d = 0; d < 3; ++d) {
    t += std::string(d == 0 ? " " : ", ") + directions[d] + " " +
         kSupportWords[static_cast<int>(node.support[d])];
    if (node.support[d] == Support::kSpring) {
      t += " " + number_text(static_cast<double>(node.spring[d])) +
           units.after_value(d == 0 ? Dimension::kTranslationSpring : Dimension::kRotationSpring);
    }
  }
  return t;
}

// Each bar in the stroke of its set, with its data in a tooltip; in the
// compact form one path per property set, without tooltips.
void draw_bars(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, bool compact,
               const Units& units) {
  svg.open("g", {{"class", "bars"}});
  if (!compact) {
    for (int32_t b = 1; b <= plan.bar_count(); ++b) {
      draw_bar_axis(svg, frame, plan, b, property_stroke(plan, plan.bar(b).prop),
                    bar_tooltip(plan, b, units));
    }
    svg.close();
    return;
  }
  // Indexed by the property number itself, hence one entry more than there are sets. Entry 0
  // gathers the bars whose number names no set, so that they are still drawn, in the default
  // stroke property_stroke returns for 0.
  std::vector<CompactPath> paths(plan.properties.size() + 1);  // set 0: undefined
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const PlanBar& bar = plan.bar(b);
    const PagePoint p1 = frame.node(plan, bar.start);
    const PagePoint p2 = frame.node(plan, bar.end);
    // The test against 1 comes before the cast to size_t, where a negative number would turn into
    // a huge one. With 3 sets paths has 4 entries: set 3 is kept, while 0, -1 and 4 all go to
    // entry 0.
    const size_t set = bar.prop >= 1 && static_cast<size_t>(bar.prop) < paths.size()
                           ? static_cast<size_t>(bar.prop)
                           : 0;
    paths[set].move_to(p1);
    paths[set].line_to(p2);
  }
  // Strokes as wide as in a small grid would cover the room between the
  // bars: they narrow with the spacing of the nodes.
  const double narrowing = std::min(1.0, node_spacing(plan, frame) / 20.0);
  for (size_t p = 0; p < paths.size(); ++p) {
    // A set that no bar uses gets no path element, though it keeps its row in the legend.
    if (paths[p].empty()) continue;
    BarStroke stroke = property_stroke(plan, static_cast<int32_t>(p));
    // At a node spacing of 10 the factor is 0.5 and a stroke of 4.6 becomes 2.3. At a spacing of 4
    // it is 0.2, and a stroke of 1.6 would shrink to 0.32, so the floor of 0.5 keeps it visible.
    // The legend shows the widths without this narrowing.
    stroke.width = std::max(0.5, stroke.width * narrowing);
    svg.leaf("path", {{"class", "bar-set"},
                      {"data-prop", std::to_string(p)},
                      {"d", paths[p].data()},
                      {"fill", "none"},
                      {"stroke", stroke.colour},
                      {"stroke-width", xml_number(stroke.width)},
                      {"stroke-dasharray", stroke.dash.empty() ? "none" : stroke.dash}});
  }
  svg.close();
}

// A dot per node; in the compact form all dots in one path (zero-length
// strokes with round caps).
void draw_nodes(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, bool compact) {
  svg.open("g", {{"class", "nodes"}});
  CompactPath dots;
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    if (!plan.node(n).defined) continue;
    const PagePoint p = frame.node(plan, n);
    if (compact) {
      dots.dot(p);
      continue;
    }
    svg.leaf("circle", {{"class", "node"},
                        {"data-node", std::to_string(n)},
                        {"cx", xml_number(p.x)},
                        {"cy", xml_number(p.y)},
                        {"r", "2.8"},
                        {"fill", "#000000"}});
  }
  // Empty in the detailed form, where each node got its circle above, and in a grid without
  // defined nodes.
  if (!dots.empty()) {
    // The stroke width is the diameter of the dot: a spacing of 10 gives 2.0, while spacings under
    // 5 stay at 1.0 and those over 15 at 3.0.
    const double width = std::clamp(0.2 * node_spacing(plan, frame), 1.0, 3.0);
    svg.leaf("path", {{"class", "node-dots"},
                      {"d", dots.data()},
                      {"stroke", "#000000"},
                      {"stroke-width", xml_number(width, 1)},
                      {"stroke-linecap", "round"}});
  }
  svg.close();
}

// Every node and bar number where it covers no other number, support
// symbol, node dot or bar line: a node number in the room between its
// bars (for a supported node, beside the symbol first), a bar number on
// either side of its middle, each at two distances; else left out (its
// data stay in the tooltip).  In the compact form the numbers also keep a
// clearance from each other, so that a few spread over a dense grid.
void draw_numbers(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan,
                  const NodeDirections& room, bool compact, double symbol) {
  // Filled completely before the first number is placed, so that a number also avoids the bars and
  // symbols of nodes that come later in the loops.
  Obstacles drawing;
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    drawing.add_segment(frame.node(plan, plan.bar(b).start), frame.node(plan, plan.bar(b).end));
  }
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    if (!plan.node(n).defined) continue;
    drawing.add_symbol(frame.node(plan, n), 3.0);  // the node's dot
    if (plan.node(n).supported()) drawing.add_support(frame.node(plan, n), symbol, room.free(n)[0]);
  }
  const double clearance = compact ? 30.0 : 0.0;
  std::vector<TextPlace> taken;
  // Claims a place, or returns false and leaves the list unchanged. The drawing is tested with the
  // text's own box, the earlier numbers with the widened one. What is stored is the box without
  // its clearance, so the 30 units between two numbers count once and not twice. The first to ask
  // wins: low node numbers come before high ones, and node numbers before bar numbers.
  const auto take = [&](const TextPlace& t) {
    TextPlace wide = t;
    wide.x0 -= clearance;
    wide.x1 += clearance;
    wide.y0 -= clearance;
    wide.y1 += clearance;
    if (drawing.covers(t)) return false;
    for (const TextPlace& o : taken) {
      if (o.overlaps(wide)) return false;
    }
    taken.push_back(t);
    return true;
  };
  svg.open("g", {{"class", "node-numbers"}});
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    if (!plan.node(n).defined) continue;
    // A free node: the widest room, then the next.  A supported one,
    // whose symbol stands in the widest: the next room, then the widest on
    // either side of the symbol, then beyond it.
    const auto free = room.free(n);
    const bool supported = plan.node(n).supported();
    // The widest direction rotated about the node, its length unchanged: (1, 0) turned by 60
    // degrees gives (0.5, 0.866).
    const auto turned = [&](double degrees) {
      const double a = degrees * 3.14159265358979323846 / 180.0;
      return PagePoint{free[0].x * std::cos(a) - free[0].y * std::sin(a),
                       free[0].x * std::sin(a) + free[0].y * std::cos(a)};
    };
    const std::vector<PagePoint> ways =
        supported ? std::vector<PagePoint>{free[1], turned(60.0), turned(-60.0), free[0]}
                  : std::vector<PagePoint>{free[0], free[1]};
    const std::string text = std::to_string(n);
    bool placed = false;
    for (const PagePoint& d : ways) {
      for (double distance : {7.0, 12.0}) {
        // Leaves just the loop over distances. The outer loop still visits the remaining
        // directions, and this test ends each of them at once, so a number is drawn at most once.
        if (placed) break;
        const TextPlace t =
            place_towards(frame.node(plan, n), d, supported ? distance + 1.6 * symbol : distance,
                          10.0, text.size());
        if (!take(t)) continue;
        draw_text(svg, t.at, text, 10.0, t.anchor, "node-number");
        placed = true;
      }
    }
  }
  svg.close();
  svg.open("g", {{"class", "bar-numbers"}});
  // In the compact form the condition fails at the first bar, so the group is written but stays
  // empty.
  for (int32_t b = 1; b <= plan.bar_count() && !compact; ++b) {
    const PlanBar& bar = plan.bar(b);
    const PagePoint p1 = frame.node(plan, bar.start);
    const PagePoint p2 = frame.node(plan, bar.end);
    const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // The ends fall on the same page point, so the bar has no direction and the division below
    // would be by zero.
    if (length == 0.0) continue;
    const PagePoint mid{(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0};
    // The unit normal of the bar. With y downwards on the page, a bar running from (0, 0) to (10,
    // 0) gives (0, -1), so the place above it is tried before the one below.
    const PagePoint left{(p2.y - p1.y) / length, -(p2.x - p1.x) / length};
    const std::string text = std::to_string(b);
    for (const PagePoint& d : {left, PagePoint{-left.x, -left.y}}) {
      bool placed = false;
      for (double distance : {4.0, 8.0}) {
        const TextPlace t = place_towards(mid, d, distance, 10.0, text.size());
        if (!take(t)) continue;
        draw_text(svg, t.at, text, 10.0, t.anchor, "bar-number", true,
                  property_stroke(plan, bar.prop).colour);
        placed = true;
        break;
      }
      if (placed) break;
    }
  }
  svg.close();
}

// Used both to measure the legend in draw_grid_picture and to draw it in draw_legend, which keeps
// the page width in step with the text.
std::string property_text(const PlanProperty& prop, int32_t p, const Units& units) {
  const auto with = [&](float v, Dimension q) {
    return number_text(static_cast<double>(v)) + units.after_value(q);
  };
  return "PROP " + std::to_string(p) + " | MAT " + std::to_string(prop.material) + " | AREA " +
         with(prop.area, Dimension::kArea) + " | I FLEXAO " +
         with(prop.bending_inertia, Dimension::kInertia) + " | I TORCAO " +
         with(prop.torsion_inertia, Dimension::kInertia) + " | ALTURA " +
         with(prop.height, Dimension::kLength);
}

void draw_legend(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, const Units& units) {
  // The baseline of the first row, counted up from the lower edge. With 3 sets it is 54 + 40 + 44
  // = 138 above that edge, against a footer of 154. After the rows y stands 84 above the edge,
  // which puts the support symbols at 70 and the axes at 14, whatever the number of sets.
  double y = frame.page_height - kLegendRow * static_cast<double>(plan.properties.size()) - 40.0 -
             kAxesRow;
  svg.open("g", {{"class", "legend"}});
  for (int32_t p = 1; p <= static_cast<int32_t>(plan.properties.size()); ++p) {
    const PlanProperty& prop = plan.properties[static_cast<size_t>(p - 1)];
    const BarStroke stroke = property_stroke(plan, p);
    svg.leaf("path", {{"class", "legend-stroke"},
                      {"data-prop", std::to_string(p)},
                      {"d", "M 16 " + xml_number(y - 4.0) + " L 66 " + xml_number(y - 4.0)},
                      {"stroke", stroke.colour},
                      {"stroke-width", xml_number(stroke.width)},
                      {"stroke-dasharray", stroke.dash.empty() ? "none" : stroke.dash}});
    draw_text(svg, {kLegendTextX, y}, property_text(prop, p, units), 10.0, TextAnchor::kStart,
              "legend", false);
    y += kLegendRow;
  }
  draw_support_legend(svg, {16.0, y + 14.0}, kSymbolUnit);
  svg.close();
  draw_axes_and_scale(svg, {16.0, frame.page_height - 14.0}, frame.scale, units);
}

// Nodes are counted by those defined, since the numbering may have gaps that the drawing skips
// too. The units are added only when the options give them.
std::string subtitle(const GridPlan& plan, std::string_view source, const Units& units) {
  std::string t = std::string(source) + " | " + std::to_string(plan.defined_node_count()) +
                  " NOS, " + std::to_string(plan.bar_count()) + " BARRAS, " +
                  std::to_string(plan.properties.size()) + " PROPRIEDADES";
  if (units.given()) t += " | UNIDADES: " + units.force + ", " + units.length;
  return t;
}

}  // namespace

BarStroke property_stroke(const GridPlan& plan, int32_t p) {
  BarStroke stroke;
  const int32_t count = static_cast<int32_t>(plan.properties.size());
  // Zero, negative numbers and numbers past the last set get the default BarStroke; draw_bars
  // relies on this for its entry 0.
  if (p < 1 || p > count) return stroke;
  // Set 11 has the colour of set 1 with the dash "10 4". The 40 pairs run out at set 40, and set
  // 41 looks like set 1 again except for its width.
  stroke.colour = kPalette[(p - 1) % 10];
  stroke.dash = kDashes[((p - 1) / 10) % 4];
  // Rank of the bending inertia among the sets: 0 for the smallest.
  const float inertia = plan.properties[static_cast<size_t>(p - 1)].bending_inertia;
  // Counts the sets strictly below this one, so equal inertias share a rank and a width. Inertias
  // 1, 2 and 2 give ranks 0, 1 and 1, hence widths 1.6, 3.1 and 3.1.
  int rank = 0;
  for (const PlanProperty& other : plan.properties) {
    if (other.bending_inertia < inertia) ++rank;
  }
  stroke.width =
      count > 1 ? 1.6 + 3.0 * static_cast<double>(rank) / static_cast<double>(count - 1) : 2.5;
  return stroke;
}

std::string draw_grid_picture(const GridPlan& plan, std::string_view source,
                              const PictureOptions& options) {
  const Units& units = options.units;
  // A grid with exactly kDetailedBarLimit bars is still drawn in full detail.
  const bool compact = plan.bar_count() > kDetailedBarLimit;
  const std::vector<std::string> titles = fitted_titles(
      {"GRELHA: " + trimmed_text(plan.grid_name), subtitle(plan, source, units)}, kMinPageWidth);
  // The rows of the legend, the room around the support symbols and the row of the axes. It has to
  // stay in step with the offsets in draw_legend, which place everything from the page's lower
  // edge.
  const double footer = kLegendRow * static_cast<double>(plan.properties.size()) + 56.0 + kAxesRow;
  PlanFrame frame = fit_drawing(plan);
  place_drawing(frame, kMargin, footer, kMinPageWidth, titles.size());
  // Wider when the legend of the property sets would pass its edge.
  double end = 0.0;
  for (int32_t p = 1; p <= static_cast<int32_t>(plan.properties.size()); ++p) {
    const PlanProperty& prop = plan.properties[static_cast<size_t>(p - 1)];
    end = std::max(end, text_end(kLegendTextX, property_text(prop, p, units), 10.0));
  }
  const double width = width_holding(frame.page_width, end);
  // The frame is placed again before anything is drawn, because every page coordinate below is
  // read from it. Moving a drawing call above this line would leave it at the old position when
  // the legend widens the page.
  if (width > frame.page_width) place_drawing(frame, kMargin, footer, width, titles.size());

  XmlWriter svg;
  begin_page(svg, frame, titles);
  // SVG paints later elements over earlier ones, so this order puts supports, node dots, hinges
  // and numbers on top of the bars.
  draw_bars(svg, frame, plan, compact, units);
  // Built from the final frame, and shared with unit by the support symbols and draw_numbers, so
  // that the numbers avoid each symbol at the size and direction in which it was drawn.
  const NodeDirections room(frame, plan);
  const double unit = symbol_unit(plan, frame, kSymbolUnit);
  svg.open("g", {{"class", "supports"}});
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    if (plan.node(n).supported()) {
      draw_support(svg, frame.node(plan, n), plan.node(n), n, unit, room.free(n)[0],
                   support_tooltip(plan.node(n), n, units));
    }
  }
  svg.close();
  draw_nodes(svg, frame, plan, compact);
  svg.open("g", {{"class", "hinges"}});
  for (int32_t b = 1; b <= plan.bar_count(); ++b) draw_hinges(svg, frame, plan, b, 3.5);
  svg.close();
  draw_numbers(svg, frame, plan, room, compact, unit);
  draw_legend(svg, frame, plan, units);
  end_page(svg);
  return svg.document();
}

}  // namespace grelha
