// Drawing the axes and the scale bar of a plan.
#include "pictures/plan_axes.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "pictures/svg_path.h"
#include "pictures/svg_text.h"

namespace grelha {
namespace {

// Draws a row of the legend: two axis arrows from a common origin, then a scale bar to their
// right. The bar's plan length is rounded down to 1, 2 or 5 times a power of ten and turned back
// into page units, so its drawn length varies with the scale. The width returned lets the caller
// place what follows.
constexpr const char* kAxisColour = "#000000";
constexpr double kArrow = 32.0;         // page length of an axis arrow
constexpr double kScaleTarget = 160.0;  // page length the scale bar aims at

// An arrow from `from` to `to` with a filled head at `to`.
void arrow(XmlWriter& svg, PagePoint from, PagePoint to, const char* css) {
  // The two points must differ, because the direction is divided by their distance; both calls
  // below keep them kArrow apart.
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  const double ux = dx / length;
  const double uy = dy / length;
  // The shaft stops 7 units short of the tip, at the base of the head, whose corners lie 3 units
  // to either side.
  const PagePoint back{to.x - 7.0 * ux, to.y - 7.0 * uy};
  svg.leaf("path", {{"class", css},
                    {"d", polyline({from, back}, false)},
                    {"stroke", kAxisColour},
                    {"stroke-width", "1.4"}});
  svg.leaf("path", {{"class", std::string(css) + "-head"},
                    {"d", polyline({to,
                                    {back.x - 3.0 * uy, back.y + 3.0 * ux},
                                    {back.x + 3.0 * uy, back.y - 3.0 * ux}},
                                   true)},
                    {"fill", kAxisColour}});
}

std::string length_text(double length) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", length);
  return buffer;
}

}  // namespace

double round_length(double most) {
  // For 32 the decade is 10: 50 is too long, 20 fits and is returned.
  const double decade = std::pow(10.0, std::floor(std::log10(most)));
  for (double step : {5.0, 2.0, 1.0}) {
    // The small tolerance keeps a length that rounding left a hair under a round value, such as 5,
    // from dropping to 2.
    if (step * decade <= most * (1.0 + 1e-12)) return step * decade;
  }
  return decade;
}

double draw_axes_and_scale(XmlWriter& svg, PagePoint at, double scale, const Units& units) {
  svg.open("g", {{"class", "axes"}});
  const PagePoint origin{at.x + 4.0, at.y};
  arrow(svg, origin, {origin.x + kArrow, origin.y}, "axis-x");
  // The page y grows downwards, so the Y arrow subtracts its length to point up.
  arrow(svg, origin, {origin.x, origin.y - kArrow}, "axis-y");
  draw_text(svg, {origin.x + kArrow + 4.0, origin.y + 4.0}, "X", 12.0, TextAnchor::kStart,
            "axis-name", false);
  draw_text(svg, {origin.x + 6.0, origin.y - kArrow + 6.0}, "Y", 12.0, TextAnchor::kStart,
            "axis-name", false);
  svg.close();

  const double x0 = origin.x + kArrow + 40.0;
  // Written as a negation so that NaN is caught as well as zero and negative scales. Only the axes
  // are drawn then, and the width is 4 + 32 + 40 = 76.
  if (!(scale > 0.0) || !std::isfinite(scale)) return x0 - at.x;
  // At 12 page units per plan unit, 160 / 12 = 13.3 rounds down to 10, drawn 120 long.
  const double length = round_length(kScaleTarget / scale);
  const double page_length = length * scale;
  svg.open("g", {{"class", "scale-bar"}, {"data-length", length_text(length)}});
  // Two halves, black and white, so that the half length reads too.
  for (int half = 0; half < 2; ++half) {
    svg.leaf("rect", {{"x", xml_number(x0 + half * page_length / 2.0)},
                      {"y", xml_number(at.y - 6.0)},
                      {"width", xml_number(page_length / 2.0)},
                      {"height", "6"},
                      {"fill", half == 0 ? kAxisColour : "#ffffff"},
                      {"stroke", kAxisColour},
                      {"stroke-width", "1"}});
  }
  draw_text(svg, {x0, at.y - 10.0}, "0", 11.0, TextAnchor::kMiddle, "scale-text", false);
  draw_text(svg, {x0 + page_length, at.y - 10.0},
            length_text(length) + units.after_value(Dimension::kLength), 11.0, TextAnchor::kMiddle,
            "scale-text", false);
  svg.close();
  return x0 + page_length + 30.0 - at.x;
}

}  // namespace grelha
