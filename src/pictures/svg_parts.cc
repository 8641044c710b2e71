// Page, texts, bar axes, hinges and support symbols of the pictures.
#include "pictures/svg_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "run/check.h"

namespace grelha {
namespace {

// Builds the SVG elements shared by the pictures and works out where their symbols and texts go.
// Drawing functions append to an XmlWriter in call order, and later elements cover earlier ones;
// begin_page leaves the root element open, so all drawing belongs between it and end_page.
// NodeDirections turns the bar angles at a node into unit vectors that suit the direction
// arguments of draw_support and place_towards. The text functions meet in text_place, whose
// estimated box lets a caller compare positions through overlaps before drawing. Page y grows
// downwards throughout, so a direction of (0, 1) points down.
std::string point_text(PagePoint p) { return xml_number(p.x) + " " + xml_number(p.y); }

PagePoint offset(PagePoint p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

// A path through the points.
std::string polyline(const std::vector<PagePoint>& points, bool closed) {
  std::string d;
  for (size_t k = 0; k < points.size(); ++k) {
    d += (k == 0 ? "M " : " L ") + point_text(points[k]);
  }
  if (closed) d += " Z";
  return d;
}

// A zigzag from a to b with `teeth` teeth of half-width w, straight for a
// fifth of the length at both ends.
std::vector<PagePoint> zigzag(PagePoint a, PagePoint b, double w, int teeth) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  // The length is a divisor just below; a spring symbol of size zero would stop here, so symbol
  // sizes have to be positive.
  GRELHA_CHECK(length > 0.0 && teeth > 0, "zigzag of no length or no teeth");
  const double ux = dx / length;
  const double uy = dy / length;
  std::vector<PagePoint> points{a};
  const double lead = 0.2 * length;
  // Each tooth takes two steps of the middle part. For a length of 10 and 3 teeth the lead is 2
  // and the step 1, which puts the corners at 3, 4, 5, 6 and 7 between the straight ends at 2 and
  // 8.
  const double step = (length - 2.0 * lead) / (2.0 * teeth);
  points.push_back({a.x + ux * lead, a.y + uy * lead});
  for (int k = 1; k < 2 * teeth; ++k) {
    const double t = lead + step * k;
    // Odd corners go to one side and even ones to the other, along (-uy, ux), the normal of the
    // line from a to b.
    const double side = (k % 2 == 1) ? w : -w;
    points.push_back({a.x + ux * t - uy * side, a.y + uy * t + ux * side});
  }
  points.push_back({b.x - ux * lead, b.y - uy * lead});
  points.push_back(b);
  return points;
}

constexpr const char* kSupportColour = "#333333";

// A point at `along` units in direction d from p and `across` units to
// its side.
PagePoint towards(PagePoint p, PagePoint d, double along, double across) {
  // The side direction is d turned a quarter, (-d.y, d.x), so d must have length 1 for both
  // distances to be in page units. With d = (0, 1), a positive `across` goes to the left.
  return {p.x + d.x * along - d.y * across, p.y + d.y * along + d.x * across};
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
  // The ground line lies 0.4 u beyond the base of the triangle and is wider than it, so the two
  // stay apart at any symbol size.
  svg.leaf(
      "path",
      {{"class", "ground"},
       {"d", polyline({towards(p, d, 2.1 * u, -1.4 * u), towards(p, d, 2.1 * u, 1.4 * u)}, false)},
       {"stroke", kSupportColour},
       {"stroke-width", "1.5"}});
}

// Z on a spring: a zigzag from the node in direction d to a ground line.
void spring_z(XmlWriter& svg, PagePoint p, double u, PagePoint d) {
  // The zigzag ends at 2.2 u and the ground line stands at 2.3 u, close enough for their strokes
  // to read as joined at small sizes.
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
// the node, or a zigzag for a spring.
void rotation_support(XmlWriter& svg, PagePoint p, double u, double ux, double uy, Support kind,
                      const char* fixed_class, const char* spring_class) {
  // The symbol is centred on the node and 3 u long. A free rotation matches neither branch below
  // and draws nothing.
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
                      {"d", polyline(zigzag(a, b, 0.45 * u, 3), false)},
                      {"fill", "none"},
                      {"stroke", kSupportColour},
                      {"stroke-width", "1.3"}});
  }
}

// Draws the symbols for both draw_support and the legend, which keeps the legend in step with the
// pictures. The support array is ordered Z, rotation about X, rotation about Y. Only the Z symbol
// follows d; the rotation symbols keep to the page axes.
void support_symbols(XmlWriter& svg, PagePoint p, const PlanNode& node, double u, PagePoint d) {
  // Rotations first, so that the Z symbol stays on top.
  rotation_support(svg, p, u, 1.0, 0.0, node.support[1], "fixed-rx", "spring-rx");
  // Upwards on the page is negative y, hence -1.
  rotation_support(svg, p, u, 0.0, -1.0, node.support[2], "fixed-ry", "spring-ry");
  if (node.support[0] == Support::kFixed) fixed_z(svg, p, u, d);
  if (node.support[0] == Support::kSpring) spring_z(svg, p, u, d);
}

// Gives the words of the data-kind attribute. A free support leaves the switch and takes the final
// return, as would a value outside the enum.
const char* support_word(Support s) {
  switch (s) {
    case Support::kFixed:
      return "fixed";
    case Support::kSpring:
      return "spring";
    case Support::kFree:
      break;
  }
  return "free";
}

}  // namespace

// The viewBox repeats the rounded width and height, so one drawing unit is one page unit. The font
// family sits on the root and is inherited by the texts.
void begin_page(XmlWriter& svg, const PlanFrame& frame,
                const std::vector<std::string>& title_lines) {
  const std::string w = xml_number(frame.page_width, 0);
  const std::string h = xml_number(frame.page_height, 0);
  svg.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"version", "1.1"},
                   {"width", w},
                   {"height", h},
                   {"viewBox", "0 0 " + w + " " + h},
                   {"font-family", kFontFamily}});
  // The background has to be the first element drawn, or it would cover the picture.
  svg.leaf("rect", {{"class", "background"},
                    {"x", "0"},
                    {"y", "0"},
                    {"width", w},
                    {"height", h},
                    {"fill", "#ffffff"}});
  // Baseline of the first title line. Each line moves it on by its own size plus 6, so the
  // baselines fall at 26, 49, 68 and so on.
  double y = 26.0;
  for (size_t k = 0; k < title_lines.size(); ++k) {
    const double size = k == 0 ? 17.0 : 13.0;
    draw_text(svg, {16.0, y}, title_lines[k], size, TextAnchor::kStart,
              k == 0 ? "title" : "subtitle", false);
    y += size + 6.0;
  }
}

void end_page(XmlWriter& svg) {
  // A depth of 1 means that only the root svg element is open; anything deeper is a group or path
  // that some drawing function failed to close.
  GRELHA_CHECK(svg.depth() == 1, "page ended with elements still open");
  svg.close();
}

std::string anchor_name(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::kStart:
      return "start";
    case TextAnchor::kMiddle:
      return "middle";
    case TextAnchor::kEnd:
      return "end";
  }
  return "start";
}

void draw_text(XmlWriter& svg, PagePoint at, std::string_view text, double size, TextAnchor anchor,
               std::string_view css_class, bool halo, std::string_view colour) {
  // The white stroke is 3 wide and centred on the outline of the letters. paint-order puts it
  // under the fill; without that it would cover the edges of the letters and thin them.
  if (halo) {
    svg.text_element("text",
                     {{"class", std::string(css_class)},
                      {"x", xml_number(at.x)},
                      {"y", xml_number(at.y)},
                      {"font-size", xml_number(size, 1)},
                      {"text-anchor", anchor_name(anchor)},
                      {"fill", std::string(colour)},
                      {"stroke", "#ffffff"},
                      {"stroke-width", "3"},
                      {"stroke-linejoin", "round"},
                      {"paint-order", "stroke"}},
                     text);
  } else {
    svg.text_element("text",
                     {{"class", std::string(css_class)},
                      {"x", xml_number(at.x)},
                      {"y", xml_number(at.y)},
                      {"font-size", xml_number(size, 1)},
                      {"text-anchor", anchor_name(anchor)},
                      {"fill", std::string(colour)}},
                     text);
  }
}

void draw_bar_axis(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, int32_t b,
                   const BarStroke& stroke, std::string_view tooltip) {
  const PlanBar& bar = plan.bar(b);
  const PagePoint p1 = frame.node(plan, bar.start);
  const PagePoint p2 = frame.node(plan, bar.end);
  // The path is opened rather than written as a leaf because its tooltip is a title element inside
  // it. Bars count from 1, and data-bar carries that number.
  svg.open("path", {{"class", "bar"},
                    {"data-bar", std::to_string(b)},
                    {"data-prop", std::to_string(bar.prop)},
                    {"d", polyline({p1, p2}, false)},
                    {"fill", "none"},
                    {"stroke", stroke.colour},
                    {"stroke-width", xml_number(stroke.width)},
                    {"stroke-dasharray", stroke.dash.empty() ? "none" : stroke.dash},
                    {"stroke-linecap", "round"}});
  svg.text_element("title", {}, tooltip);
  svg.close();
}

void draw_hinges(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, int32_t b,
                 double radius) {
  const PlanBar& bar = plan.bar(b);
  const PagePoint p1 = frame.node(plan, bar.start);
  const PagePoint p2 = frame.node(plan, bar.end);
  const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
  // Bar ends that meet on the page give no direction to move along, and the length is a divisor
  // below.
  if (length <= 0.0) return;
  // Beside the node, on the bar, but never past a quarter of it.
  const double t = std::min(2.6 * radius, 0.25 * length) / length;
  // Both ends use the same fraction t, each measured from its own node towards the other. A radius
  // of 4 gives 0.104 on a bar of 100 units, and the limit of 0.25 on one of 20. The white fill
  // hides the axis only when the axis is drawn first.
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
  if (bar.hinge_end) hinge(p2, p1, "final");
}

void draw_support(XmlWriter& svg, PagePoint at, const PlanNode& node, int32_t n, double size,
                  PagePoint direction, std::string_view tooltip) {
  GRELHA_CHECK(node.supported(), "support symbol for a node without support");
  const std::string kinds = std::string("Z ") + support_word(node.support[0]) + ", X " +
                            support_word(node.support[1]) + ", Y " + support_word(node.support[2]);
  // The group ties all symbols of the node to one tooltip and one data-kind, such as "Z fixed, X
  // free, Y spring".
  svg.open("g", {{"class", "support"}, {"data-node", std::to_string(n)}, {"data-kind", kinds}});
  if (!tooltip.empty()) svg.text_element("title", {}, tooltip);
  support_symbols(svg, at, node, size, direction);
  svg.close();
}

// Each of the six support entries advances x by 4.2 u + 80 and the hinge by 3.2 u + 60; with u = 5
// that is 6 * 101 + 76 = 682. The returned width includes the room kept after the last text.
double draw_support_legend(XmlWriter& svg, PagePoint at, double u) {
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
    // The node point is raised by u because the Z symbols hang down from it, which brings them
    // roughly level with the text.
    support_symbols(svg, {x + 2.0 * u, at.y - 1.0 * u}, sample, u, {0.0, 1.0});
    svg.close();
    draw_text(svg, {x + 4.2 * u, at.y + 0.4 * u}, e.text, 11.0, TextAnchor::kStart, "legend",
              false);
    // The 80 units must hold the longest entry: 10 characters at size 11 are about 68 wide by the
    // estimate of text_place.
    x += 4.2 * u + 80.0;
  }
  svg.leaf("circle", {{"class", "legend-hinge"},
                      {"cx", xml_number(x + 2.0 * u)},
                      {"cy", xml_number(at.y)},
                      {"r", xml_number(0.4 * u)},
                      {"fill", "#ffffff"},
                      {"stroke", "#000000"},
                      {"stroke-width", "1.3"}});
  draw_text(svg, {x + 3.2 * u, at.y + 0.4 * u}, "ROTULA", 11.0, TextAnchor::kStart, "legend",
            false);
  x += 3.2 * u + 60.0;
  svg.close();
  return x - at.x;
}

// Each bar adds one angle at either end, the two pointing in opposite directions. Node numbers
// start at 1 and the vector at 0, hence the - 1.
NodeDirections::NodeDirections(const PlanFrame& frame, const GridPlan& plan)
    : angles_(plan.nodes.size()) {
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const PlanBar& bar = plan.bar(b);
    const PagePoint p1 = frame.node(plan, bar.start);
    const PagePoint p2 = frame.node(plan, bar.end);
    // atan2 of two zeros is 0, which would count as a bar pointing right.
    if (p1.x == p2.x && p1.y == p2.y) continue;
    angles_[static_cast<size_t>(bar.start - 1)].push_back(std::atan2(p2.y - p1.y, p2.x - p1.x));
    angles_[static_cast<size_t>(bar.end - 1)].push_back(std::atan2(p1.y - p2.y, p1.x - p2.x));
  }
}

std::array<PagePoint, 2> NodeDirections::free(int32_t n) const {
  constexpr double kTurn = 2.0 * 3.14159265358979323846;
  // Sorted as a copy, since the method is const and the stored angles keep their bar order.
  std::vector<double> a = angles_[static_cast<size_t>(n - 1)];
  if (a.empty()) return {PagePoint{0.0, 1.0}, PagePoint{0.7071, -0.7071}};
  std::sort(a.begin(), a.end());
  // Each gap runs from a bar to the next one counter-clockwise on the page.
  struct Gap {
    double width, middle;
  };
  std::vector<Gap> gaps;
  for (size_t k = 0; k < a.size(); ++k) {
    const double from = a[k];
    // The last gap wraps round to the first bar, a full turn later. Bars at 0 and 90 degrees give
    // gaps of 90 and 270, so the first direction is 225 degrees, up and left on the page, and the
    // second 45, down and right.
    const double to = k + 1 < a.size() ? a[k + 1] : a[0] + kTurn;
    gaps.push_back({to - from, (from + to) / 2.0});
  }
  // Widths that differ by rounding alone count as equal and stay in order of angle, so a regular
  // crossing with four equal gaps gets a steady choice.
  std::stable_sort(gaps.begin(), gaps.end(),
                   [](const Gap& x, const Gap& y) { return x.width > y.width + 1e-9; });
  const double first = gaps[0].middle;
  // One bar leaves one gap: the second direction a quarter turn from the
  // first.
  const double second = gaps.size() > 1 ? gaps[1].middle : first + kTurn / 4.0;
  return {PagePoint{std::cos(first), std::sin(first)},
          PagePoint{std::cos(second), std::sin(second)}};
}

// Boxes less than 2 units apart count as overlapping: one ending at x = 100 clashes with one
// starting at 101.5 but not at 102, provided they also meet vertically.
bool TextPlace::overlaps(const TextPlace& o) const {
  constexpr double kGap = 2.0;
  return x0 < o.x1 + kGap && o.x0 < x1 + kGap && y0 < o.y1 + kGap && o.y0 < y1 + kGap;
}

TextPlace text_place(PagePoint at, TextAnchor anchor, double size, size_t characters) {
  TextPlace t;
  t.at = at;
  t.anchor = anchor;
  // An average character is taken as 0.62 of the font size wide. Five characters of size 10
  // centred at (100, 50) are 31 wide and cover 84.5 to 115.5 across and 42 to 52 down.
  const double width = 0.62 * size * static_cast<double>(characters);
  switch (anchor) {
    case TextAnchor::kStart:
      t.x0 = at.x;
      break;
    case TextAnchor::kMiddle:
      t.x0 = at.x - width / 2.0;
      break;
    case TextAnchor::kEnd:
      t.x0 = at.x - width;
      break;
  }
  t.x1 = t.x0 + width;
  t.y0 = at.y - 0.8 * size;
  t.y1 = at.y + 0.2 * size;
  return t;
}

TextPlace place_towards(PagePoint at, PagePoint d, double distance, double size,
                        size_t characters) {
  const PagePoint p{at.x + d.x * distance, at.y + d.y * distance};
  // Anchoring on the near side makes the text grow away from the point; within 0.3 of vertical it
  // is centred instead. For size 10, d = (1, 0) and a distance of 8 from (100, 50), the text
  // starts at x = 108 with its baseline at 53.5.
  const TextAnchor anchor =
      d.x > 0.3 ? TextAnchor::kStart : (d.x < -0.3 ? TextAnchor::kEnd : TextAnchor::kMiddle);
  // The baseline: below the point when the text hangs downwards, through
  // its middle when it stands beside it.
  const double baseline = d.y > 0.3 ? 0.85 * size : (d.y < -0.3 ? 0.0 : 0.35 * size);
  return text_place({p.x, p.y + baseline}, anchor, size, characters);
}

void draw_text_towards(XmlWriter& svg, PagePoint at, PagePoint d, double distance,
                       std::string_view text, double size, std::string_view css_class,
                       std::string_view colour) {
  // Goes through place_towards so that the text lands where a caller's own check with the same
  // arguments put it. The length affects only the box, which is not used here.
  const TextPlace t = place_towards(at, d, distance, size, text.size());
  draw_text(svg, t.at, text, size, t.anchor, css_class, true, colour);
}

std::string trimmed_text(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // An empty or all-blank text ends here, so the search for the last character below cannot fail.
  // Only spaces are trimmed; tabs and inner blanks stay.
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string format_value(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  std::string s(buffer);
  // A small negative value such as -0.0004 rounds to zero but keeps its sign in the output.
  if (s == "-0.000") s = "0.000";
  return s;
}

}  // namespace grelha
