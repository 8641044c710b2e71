// Drawing the axis and the hinges of a bar.
#include "pictures/bar_axis.h"

#include <algorithm>
#include <cmath>

#include "pictures/svg_path.h"

namespace grelha {

void draw_bar_axis(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, int32_t b,
                   const BarStroke& stroke, std::string_view tooltip) {
  const PlanBar& bar = plan.bar(b);
  const PagePoint p1 = frame.node(plan, bar.start);
  const PagePoint p2 = frame.node(plan, bar.end);
  svg.open("path", {{"class", "bar"},
                    {"data-bar", std::to_string(b)},
                    {"data-prop", std::to_string(bar.prop)},
                    {"d", polyline({p1, p2}, false)},
                    {"fill", "none"},
                    {"stroke", stroke.colour},
                    {"stroke-width", xml_number(stroke.width)},
                    {"stroke-dasharray", stroke.dash.empty() ? "none" : stroke.dash},
                    {"stroke-linecap", "round"}});
  // Written before close() so that the title becomes a child of the path, which SVG viewers show
  // as its tooltip.
  svg.text_element("title", {}, tooltip);
  svg.close();
}

// SVG paints later elements on top, so the white fill hides the axis only if this runs after
// draw_bar_axis for the bar.
void draw_hinges(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, int32_t b,
                 double radius) {
  const PlanBar& bar = plan.bar(b);
  const PagePoint p1 = frame.node(plan, bar.start);
  const PagePoint p2 = frame.node(plan, bar.end);
  const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
  // Nodes that coincide on the page give no direction to shift along, and t would divide by zero.
  if (length <= 0.0) return;
  // Beside the node, on the bar, but never past a quarter of it.
  const double t = std::min(2.6 * radius, 0.25 * length) / length;
  // t is a fraction of the bar counted from the first point given. With radius 4, a length of 100
  // gives 10.4 / 100 = 0.104, while a length of 20 reaches the cap, 5 / 20 = 0.25.
  const auto hinge = [&](PagePoint from, PagePoint to, const char* end) {
    svg.leaf("circle", {{"class", "hinge"},
                        {"data-bar", std::to_string(b)},
                        {"data-end", end},
                        {"cx", xml_number(from.x + (to.x - from.x) * t)},
                        {"cy", xml_number(from.y + (to.y - from.y) * t)},
                        {"r", xml_number(radius)},
                        {"fill", "#ffffff"},
                        {"stroke", "#000000"},
                        {"stroke-width", "1.3"}});
  };
  if (bar.hinge_start) hinge(p1, p2, "initial");
  // The points are swapped so that t counts back from the end node.
  if (bar.hinge_end) hinge(p2, p1, "final");
}

}  // namespace grelha
