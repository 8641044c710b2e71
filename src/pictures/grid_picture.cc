// Drawing the plan of the grid.
#include "pictures/grid_picture.h"

#include <cmath>
#include <cstdio>

#include "pictures/node_directions.h"
#include "pictures/support_symbols.h"
#include "pictures/svg_page.h"
#include "pictures/text_place.h"
#include "pictures/value_text.h"

namespace grelha {
namespace {

constexpr double kDrawingWidth = 1000.0;
constexpr double kDrawingHeight = 700.0;
constexpr double kMargin = 60.0;
constexpr double kHeader = 64.0;
constexpr double kLegendRow = 18.0;
constexpr double kSymbolUnit = 9.0;
constexpr double kMinPageWidth = 900.0;

constexpr const char* kPalette[] = {"#1f4e9c", "#c0392b", "#1e8449", "#7d3c98", "#d35400",
                                    "#117a65", "#5d6d7e", "#9a7d0a", "#17202a", "#c2185b"};
constexpr const char* kDashes[] = {"", "10 4", "3 3", "10 3 3 3"};

std::string number_text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4G", v);
  return buffer;
}

std::string bar_tooltip(const GridPlan& plan, int32_t b) {
  const PlanBar& bar = plan.bar(b);
  std::string t = "BARRA " + std::to_string(b) + ": NOS " + std::to_string(bar.start) + " - " +
                  std::to_string(bar.end) + ", PROP " + std::to_string(bar.prop) +
                  ", COMPRIMENTO " + format_value(static_cast<double>(bar.length));
  if (bar.hinge_start) t += ", ROTULA INICIAL";
  if (bar.hinge_end) t += ", ROTULA FINAL";
  return t;
}

// The words of the support kinds in a tooltip, indexed by Support.
constexpr const char* kSupportWords[] = {"LIVRE", "FIXA", "MOLA"};

// The support of a node in words, with its spring constants.
std::string support_tooltip(const PlanNode& node, int32_t n) {
  std::string t = "NO " + std::to_string(n) + ":";
  const char* directions[] = {"Z", "ROT X", "ROT Y"};
  for (size_t d = 0; d < 3; ++d) {
    t += std::string(d == 0 ? " " : ", ") + directions[d] + " " +
         kSupportWords[static_cast<int>(node.support[d])];
    if (node.support[d] == Support::kSpring) {
      t += " " + number_text(static_cast<double>(node.spring[d]));
    }
  }
  return t;
}

void draw_node(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, int32_t n) {
  const PagePoint p = frame.node(plan, n);
  svg.leaf("circle", {{"class", "node"},
                      {"data-node", std::to_string(n)},
                      {"cx", xml_number(p.x)},
                      {"cy", xml_number(p.y)},
                      {"r", "2.8"},
                      {"fill", "#000000"}});
}

void draw_numbers(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan,
                  const NodeDirections& room) {
  svg.open("g", {{"class", "bar-numbers"}});
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const PlanBar& bar = plan.bar(b);
    const PagePoint p1 = frame.node(plan, bar.start);
    const PagePoint p2 = frame.node(plan, bar.end);
    const PagePoint mid{(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0 + 3.5};
    draw_text(svg, mid, std::to_string(b), 10.0, TextAnchor::kMiddle, "bar-number", true,
              property_stroke(plan, bar.prop).colour);
  }
  svg.close();
  svg.open("g", {{"class", "node-numbers"}});
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    if (!plan.node(n).defined) continue;
    // A supported node has its Z symbol in the widest room.
    const auto free = room.free(n);
    draw_text_towards(svg, frame.node(plan, n), plan.node(n).supported() ? free[1] : free[0], 9.0,
                      std::to_string(n), 10.0, "node-number");
  }
  svg.close();
}

void draw_legend(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan) {
  double y = frame.page_height - kLegendRow * static_cast<double>(plan.properties.size()) - 40.0;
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
    draw_text(svg, {76.0, y},
              "PROP " + std::to_string(p) + " | MAT " + std::to_string(prop.material) + " | AREA " +
                  number_text(static_cast<double>(prop.area)) + " | I FLEXAO " +
                  number_text(static_cast<double>(prop.bending_inertia)) + " | I TORCAO " +
                  number_text(static_cast<double>(prop.torsion_inertia)) + " | ALTURA " +
                  number_text(static_cast<double>(prop.height)),
              11.0, TextAnchor::kStart, "legend", false);
    y += kLegendRow;
  }
  draw_support_legend(svg, {16.0, y + 14.0}, kSymbolUnit);
  svg.close();
}

}  // namespace

BarStroke property_stroke(const GridPlan& plan, int32_t p) {
  BarStroke stroke;
  const int32_t count = static_cast<int32_t>(plan.properties.size());
  if (p < 1 || p > count) return stroke;
  stroke.colour = kPalette[(p - 1) % 10];
  stroke.dash = kDashes[((p - 1) / 10) % 4];
  // Rank of the bending inertia among the sets: 0 for the smallest.
  const float inertia = plan.properties[static_cast<size_t>(p - 1)].bending_inertia;
  int rank = 0;
  for (const PlanProperty& other : plan.properties) {
    if (other.bending_inertia < inertia) ++rank;
  }
  stroke.width =
      count > 1 ? 1.6 + 3.0 * static_cast<double>(rank) / static_cast<double>(count - 1) : 2.5;
  return stroke;
}

std::string draw_grid_picture(const GridPlan& plan, std::string_view source) {
  PlanFrame frame = fit_plan(plan, kDrawingWidth, kDrawingHeight);
  const double footer = kLegendRow * static_cast<double>(plan.properties.size()) + 56.0;
  place_on_page(frame, kMargin, kHeader, footer, kMinPageWidth);

  XmlWriter svg;
  begin_page(svg, frame,
             {"GRELHA: " + trimmed_text(plan.grid_name),
              std::string(source) + " | " + std::to_string(plan.defined_node_count()) + " NOS, " +
                  std::to_string(plan.bar_count()) + " BARRAS, " +
                  std::to_string(plan.properties.size()) + " PROPRIEDADES"});

  svg.open("g", {{"class", "bars"}});
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    draw_bar_axis(svg, frame, plan, b, property_stroke(plan, plan.bar(b).prop),
                  bar_tooltip(plan, b));
  }
  svg.close();
  const NodeDirections room(frame, plan);
  svg.open("g", {{"class", "supports"}});
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    if (plan.node(n).supported()) {
      draw_support(svg, frame.node(plan, n), plan.node(n), n, kSymbolUnit, room.free(n)[0],
                   support_tooltip(plan.node(n), n));
    }
  }
  svg.close();
  svg.open("g", {{"class", "nodes"}});
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    if (plan.node(n).defined) draw_node(svg, frame, plan, n);
  }
  svg.close();
  svg.open("g", {{"class", "hinges"}});
  for (int32_t b = 1; b <= plan.bar_count(); ++b) draw_hinges(svg, frame, plan, b, 3.5);
  svg.close();
  draw_numbers(svg, frame, plan, room);
  draw_legend(svg, frame, plan);
  end_page(svg);
  return svg.document();
}

}  // namespace grelha
