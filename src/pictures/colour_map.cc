// Drawing a colour map over the cells of a plan.
#include "pictures/colour_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "pictures/svg_path.h"
#include "pictures/svg_text.h"
#include "pictures/text_place.h"

namespace grelha {
namespace {

// A point of a triangle on the page with its value.
struct ValuePoint {
  PagePoint p;
  double v = 0.0;
};

// The part of a convex polygon where the value is at least (above) or at
// most (below) the level: one clip of Sutherland and Hodgman.
std::vector<ValuePoint> clipped(const std::vector<ValuePoint>& poly, double level, bool above) {
  std::vector<ValuePoint> out;
  // Both tests include the level itself, so neighbouring bands share the points on their common
  // bound and no gap opens between them.
  const auto inside = [&](const ValuePoint& a) { return above ? a.v >= level : a.v <= level; };
  for (size_t k = 0; k < poly.size(); ++k) {
    const ValuePoint& a = poly[k];
    const ValuePoint& b = poly[(k + 1) % poly.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) {
      // The two ends lie on different sides, so their values differ and the divisor is not zero.
      // With a.v = 2, b.v = 6 and level 3, t is 0.25. The new point takes the level itself as its
      // value, not an interpolated one that rounding could push off the bound.
      const double t = (level - a.v) / (b.v - a.v);
      out.push_back({{a.p.x + (b.p.x - a.p.x) * t, a.p.y + (b.p.y - a.p.y) * t}, level});
    }
  }
  return out;
}

// The viridis-like ramp, by stops.
constexpr std::array<std::array<int, 3>, 6> kRamp{
    {{68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98}, {186, 222, 39}, {253, 231, 37}}};

std::string hex_colour(const std::array<double, 3>& c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", static_cast<int>(std::lround(c[0])),
                static_cast<int>(std::lround(c[1])), static_cast<int>(std::lround(c[2])));
  return buffer;
}

}  // namespace

ColourLevels colour_levels(double low, double high, int target) {
  ColourLevels l;
  // Written as a negation so that a NaN at either end also lands here, with one band and step 0,
  // instead of reaching the logarithm.
  if (!(high > low)) {
    l.bounds = {low, high};
    return l;
  }
  // target is a divisor and must be positive. For 0 to 37 with target 10, rough is 3.7 and power
  // is 1, so 5 is the first factor that suffices and the bounds become 0, 5, 10 and so on to 35,
  // then 37: eight bands.
  const double rough = (high - low) / target;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  l.step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= rough * 0.999) {
      l.step = m * power;
      break;
    }
  }
  l.bounds.push_back(low);
  // Multiplying k by the step avoids the drift of repeated addition. The margins leave out a
  // multiple that equals low or high but for rounding, which would make a band of almost no width.
  for (double k = std::floor(low / l.step) + 1.0; k * l.step < high - 1e-9 * l.step; k += 1.0) {
    if (k * l.step > low + 1e-9 * l.step) l.bounds.push_back(k * l.step);
  }
  l.bounds.push_back(high);
  return l;
}

std::string band_colour(size_t band, size_t bands) {
  const double t = bands <= 1 ? 0.5 : static_cast<double>(band) / static_cast<double>(bands - 1);
  const double at = t * static_cast<double>(kRamp.size() - 1);
  // The last band has at = 5; capping k at 4, with f = 1, gives the final stop exactly and keeps k
  // + 1 inside the ramp.
  const size_t k = std::min(kRamp.size() - 2, static_cast<size_t>(at));
  const double f = at - static_cast<double>(k);
  std::array<double, 3> c{};
  for (size_t i = 0; i < 3; ++i) {
    c[i] = kRamp[k][i] + (kRamp[k + 1][i] - kRamp[k][i]) * f;
  }
  return hex_colour(c);
}

std::string level_text(double value, double step) {
  int decimals = 0;
  // A step of 0.5 gives 1 decimal and a step of 5 gives 0. The 1e-9 keeps a logarithm that
  // rounding puts just above a whole number from adding a decimal.
  if (step > 0.0) decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals + 1, 9), value);
  std::string t = buffer;
  // The decimal added for a bound that is not on the step (the ends), cut
  // when it is a zero.
  if (decimals + 1 > 0 && t.size() > 1 && t.back() == '0' && t.find('.') != std::string::npos) {
    // With step 5, 15 is printed as "15.0" and becomes "15", while an end at 37.2 keeps its
    // decimal. With step 0.5, "1.00" becomes "1.0", to match "2.5".
    t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  if (t == "-0") t = "0";
  return t;
}

void draw_colour_map(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan,
                     const PlanCells& cells, const std::vector<double>& values,
                     const ColourLevels& levels) {
  const size_t bands = levels.bands();
  // Paths are gathered over all triangles before anything is written, so a band becomes one
  // element and the contours, written last, lie on top of the fills.
  std::vector<CompactPath> fills(bands);
  CompactPath contours;
  for (const CellTriangle& t : cells.triangles) {
    const PlanCell& cell = cells.cells[t.cell];
    std::vector<ValuePoint> tri;
    bool complete = true;
    for (int32_t n : t.corners) {
      // Corner 0 stands for the centre of the cell, valued at the mean of the cell's nodes: 1, 2,
      // 4 and 5 give 3. Node numbers start at 1, hence the n - 1 below.
      if (n == 0) {
        double sum = 0.0;
        for (int32_t m : cell.nodes) sum += values[static_cast<size_t>(m - 1)];
        const auto [x, y] = cell_centre(plan, cell);
        tri.push_back({frame.page(x, y), sum / static_cast<double>(cell.nodes.size())});
        continue;
      }
      const double v = values[static_cast<size_t>(n - 1)];
      if (std::isnan(v)) complete = false;
      tri.push_back({frame.node(plan, n), v});
    }
    if (!complete) continue;
    for (size_t b = 0; b < bands; ++b) {
      // The outer bands take everything beyond them, against rounding.
      std::vector<ValuePoint> part = tri;
      if (b > 0) part = clipped(part, levels.bounds[b], true);
      if (b + 1 < bands && part.size() >= 3) part = clipped(part, levels.bounds[b + 1], false);
      if (part.size() < 3) continue;
      fills[b].move_to(part[0].p);
      for (size_t k = 1; k < part.size(); ++k) fills[b].line_to(part[k].p);
      fills[b].close();
    }
    for (size_t b = 1; b < bands; ++b) {
      const double level = levels.bounds[b];
      std::vector<PagePoint> ends;
      for (size_t k = 0; k < 3; ++k) {
        const ValuePoint& a = tri[k];
        const ValuePoint& c = tri[(k + 1) % 3];
        // A corner exactly on the level counts as the upper side, so a level crosses either no
        // edge or two, and the divisor is not zero. Values 5, 3 and 8 at level 5 cross on the
        // first two edges, at f = 0 and f = 0.4.
        if ((a.v < level) == (c.v < level)) continue;
        const double f = (level - a.v) / (c.v - a.v);
        ends.push_back({a.p.x + (c.p.x - a.p.x) * f, a.p.y + (c.p.y - a.p.y) * f});
      }
      if (ends.size() != 2) continue;
      contours.move_to(ends[0]);
      contours.line_to(ends[1]);
    }
  }
  svg.open("g", {{"class", "colour-map"}});
  for (size_t b = 0; b < bands; ++b) {
    if (fills[b].empty()) continue;
    // A stroke of the fill's own colour closes the hairlines between the
    // pieces that anti-aliasing would leave.
    const std::string colour = band_colour(b, bands);
    svg.leaf("path", {{"class", "band"},
                      {"data-band", std::to_string(b)},
                      {"d", fills[b].data()},
                      {"fill", colour},
                      {"stroke", colour},
                      {"stroke-width", "0.4"},
                      {"stroke-linejoin", "round"}});
  }
  if (!contours.empty()) {
    svg.leaf("path", {{"class", "contour"},
                      {"d", contours.data()},
                      {"fill", "none"},
                      {"stroke", "#202020"},
                      {"stroke-width", "0.7"},
                      {"stroke-opacity", "0.7"}});
  }
  svg.close();
}

double draw_colour_legend(XmlWriter& svg, PagePoint at, double width, const ColourLevels& levels,
                          const std::string& title) {
  constexpr double kSize = 10.0;
  constexpr double kBandHeight = 12.0;
  const size_t bands = levels.bands();
  svg.open("g", {{"class", "colour-legend"}});
  draw_text(svg, {at.x, at.y + kSize}, title, kSize, TextAnchor::kStart, "legend", false);
  const double top = at.y + kSize + 5.0;
  const double band_width = width / static_cast<double>(std::max<size_t>(bands, 1));
  for (size_t b = 0; b < bands; ++b) {
    svg.leaf("rect", {{"x", xml_number(at.x + band_width * static_cast<double>(b))},
                      {"y", xml_number(top)},
                      {"width", xml_number(band_width)},
                      {"height", xml_number(kBandHeight)},
                      {"fill", band_colour(b, bands)}});
  }
  // The bounds under the edges, the two ends first, then each inner one
  // whose text keeps clear of those already written.
  const size_t count = levels.bounds.size();
  std::vector<TextPlace> written;
  std::vector<size_t> order{0};
  if (count > 1) order.push_back(count - 1);
  for (size_t k = 1; k + 1 < count; ++k) order.push_back(k);
  for (size_t k : order) {
    const std::string text = level_text(levels.bounds[k], levels.step);
    const double x = at.x + band_width * static_cast<double>(k);
    const TextAnchor anchor = k == 0           ? TextAnchor::kStart
                              : k + 1 == count ? TextAnchor::kEnd
                                               : TextAnchor::kMiddle;
    TextPlace t =
        text_place({x, top + kBandHeight + kSize + 2.0}, anchor, kSize, character_count(text));
    // The places already written were widened in the same way, so two texts that pass the test
    // stand at least 6 units apart. The text itself is still drawn at t.at, which the widening
    // does not move.
    t.x0 -= 3.0;
    t.x1 += 3.0;
    if (std::any_of(written.begin(), written.end(),
                    [&](const TextPlace& o) { return o.overlaps(t); })) {
      continue;
    }
    written.push_back(t);
    draw_text(svg, t.at, text, kSize, anchor, "legend", false);
  }
  svg.close();
  // Counted from at.y, the top of the title: 41 units, 2 below the baseline of the bounds at 39.
  return kSize + 5.0 + kBandHeight + kSize + 4.0;
}

}  // namespace grelha
