// Drawing the elevation diagrams of a girder.
#include "pictures/girder_elevation.h"

#include <algorithm>
#include <cmath>

#include "pictures/diagram_page.h"
#include "pictures/force_kind.h"
#include "pictures/svg_page.h"
#include "pictures/svg_path.h"
#include "pictures/svg_text.h"
#include "pictures/text_place.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// Draws a girder's moment, shear and torque as three panels stacked on one SVG page. For each
// force make_panel lays the bars' station values end to end along the girder, finds the extremes
// and works out the room the panel needs; draw_girder_elevation then stacks the panels, which
// fixes their axes and the page height, and only after that writes any SVG. Supports, panels and
// node numbers share one horizontal scale from kLeft, so that a node stands at the same x in all
// of them. draw_case_girders repeats this for each girder of a load case.
constexpr double kLeft = 96.0;           // the panel names and units
constexpr double kRight = 24.0;          // room for a value at the girder's end
constexpr double kPanelOrdinate = 48.0;  // the page length of a panel's largest value
constexpr double kLabelSize = 10.0;
constexpr double kLabelRoom = 16.0;  // above and below a panel, for its values
constexpr double kZeroPanel = 26.0;
constexpr double kGap = 10.0;
constexpr double kSupportStrip = 40.0;

// One value along the girder: its distance from the first node and the
// largest and smallest value there, read along the girder.
struct GirderPoint {
  // Measured along the girder, while bar and station below keep the bar's own numbering, so that a
  // label's data-bar and data-station lead back to the station read.
  double s = 0.0;
  double high = 0.0, low = 0.0;
  int32_t bar = 0;
  int station = 0;
};

std::vector<GirderPoint> girder_points(const Girder& g, const StationCurves& c, ForceKind kind) {
  // Shear and torque are read from a bar's initial node: against the
  // girder they change sign, and an envelope's largest becomes its smallest.
  const bool odd = kind != ForceKind::kMoment;
  // Each bar gives all its stations, so an inner node appears twice at the same distance, once
  // from each bar; a jump in the shear there is drawn as a vertical step.
  std::vector<GirderPoint> points;
  for (size_t k = 0; k < g.bars.size(); ++k) {
    const int32_t b = g.bars[k];
    const auto& high = c.high(b);
    const auto& low = c.low(b);
    for (int j = 0; j < kStationCount; ++j) {
      // A reversed bar is read from its last station back, which keeps the points in order of
      // distance.
      const int station = g.reversed[k] ? kStationCount - 1 - j : j;
      const auto at = static_cast<size_t>(station);
      GirderPoint p;
      // distances holds one entry more than bars, the bar's two ends being k and k + 1. A bar from
      // 4 to 9 has its point j = 2 at 4 + 5 * 2 / 10 = 5, read from station 8 if the bar is
      // reversed.
      p.s = g.distances[k] + (g.distances[k + 1] - g.distances[k]) * j / (kStationCount - 1);
      p.bar = b;
      p.station = station;
      p.high = static_cast<double>(high[at]);
      p.low = static_cast<double>(low[at]);
      if (odd && g.reversed[k]) {
        // An envelope of 3 and -5 becomes 5 and -3. For a load case high and low are the same
        // value and both just change sign.
        p.high = -static_cast<double>(low[at]);
        p.low = -static_cast<double>(high[at]);
      }
      points.push_back(p);
    }
  }
  return points;
}

// One force's diagram, ready to be placed. above and below are the room it needs on either side of
// its axis; axis is a page ordinate that make_panel leaves at 0 and draw_girder_elevation sets
// before draw_panel reads it.
struct Panel {
  ForceKind kind;
  std::vector<GirderPoint> points;
  double largest = 0.0, smallest = 0.0;  // over the curves, 0 when negligible
  size_t at_largest = 0, at_smallest = 0;
  double factor = 0.0;  // page units per unit, 0: a panel of zeros
  double sign = 1.0;    // -1: positive values drawn below the axis (the moment)
  double above = 0.0, below = 0.0, axis = 0.0;
};

Panel make_panel(const Girder& g, const StationCurves& c, ForceKind kind) {
  Panel p;
  p.kind = kind;
  // Page ordinates grow downwards, and draw_panel subtracts sign * value from the axis, so -1 puts
  // a positive moment below it.
  p.sign = kind == ForceKind::kMoment ? -1.0 : 1.0;
  p.points = girder_points(g, c, kind);
  for (size_t k = 0; k < p.points.size(); ++k) {
    // largest starts at 0 and smallest too, so only a positive value can become the one and only a
    // negative value the other; of equal values the first along the girder stays.
    if (p.points[k].high > p.largest) {
      p.largest = p.points[k].high;
      p.at_largest = k;
    }
    if (p.points[k].low < p.smallest) {
      p.smallest = p.points[k].low;
      p.at_smallest = k;
    }
  }
  // Kept from before the clearing, so that clearing the largest does not change the limit for the
  // smallest.
  const double magnitude = std::max(p.largest, -p.smallest);
  if (p.largest < kPrintedZero || negligible(p.largest, magnitude)) p.largest = 0.0;
  if (-p.smallest < kPrintedZero || negligible(p.smallest, magnitude)) p.smallest = 0.0;
  // The factor stays 0, which tells draw_panel to write words instead of a diagram, and which also
  // avoids dividing by zero below. The axis gets kZeroPanel above it for that text and no room
  // below.
  if (p.largest == 0.0 && p.smallest == 0.0) {
    p.above = kZeroPanel;
    return p;
  }
  // One factor serves both signs, so the larger extreme reaches kPanelOrdinate and the other keeps
  // its proportion. Moments of 30 and -10 give 48 / 30 = 1.6: the -10 rises 16 above the axis and
  // the 30 falls 48 below it, so above is 32 and below 64 with the label room.
  p.factor = kPanelOrdinate / std::max(p.largest, -p.smallest);
  const double up = (p.sign > 0 ? p.largest : -p.smallest) * p.factor;
  const double down = (p.sign > 0 ? -p.smallest : p.largest) * p.factor;
  p.above = up + kLabelRoom;
  p.below = down + kLabelRoom;
  return p;
}

std::string panel_name(const Panel& p, const Units& u) {
  const ForceKindRow& row = force_kind_row(p.kind);
  return std::string(row.letter) + u.bracketed(row.dimension);
}

void draw_panel(XmlWriter& svg, const Panel& p, double x0, double scale, bool envelope,
                const Units& units) {
  // Turns a distance along the girder into a page abscissa; x0 and scale must match the Span used
  // for the supports and nodes, or the diagram would shift against them.
  const auto x = [&](double s) { return x0 + s * scale; };
  const double axis = p.axis;
  // The last point lies at the girder's far end; back() needs a girder with at least one bar.
  const double x_end = x(p.points.back().s);
  svg.open("g", {{"class", "girder-panel"}, {"data-force", force_letter(p.kind)}});
  draw_text(svg, {kPageMargin, axis + 4.0}, panel_name(p, units), kLabelSize, TextAnchor::kStart,
            "legend", false);
  if (p.factor == 0.0) {
    svg.leaf("path",
             {{"class", "bar-line"},
              {"d", "M " + xml_number(x(0.0)) + " " + xml_number(axis) + " H " + xml_number(x_end)},
              {"stroke", "#7a7a7a"},
              {"stroke-width", "1.2"}});
    draw_text(svg, {(x(0.0) + x_end) / 2.0, axis - 6.0},
              std::string(force_kind_row(p.kind).column) + ": TODOS OS VALORES NULOS", kLabelSize,
              TextAnchor::kMiddle, "zero-diagram", false, "#555555");
    svg.close();
    return;
  }
  // With the moment's sign of -1, a value of 30 at a factor of 1.6 lands 48 below the axis.
  const auto y = [&](double v) { return axis - p.sign * v * p.factor; };
  const auto outline = [&](bool high) {
    // The path starts and ends on the axis, so the fill covers the area between the curve and the
    // axis even where the end values are not zero.
    std::string d = "M " + xml_number(x(0.0)) + " " + xml_number(axis);
    for (const GirderPoint& q : p.points) {
      d += " L " + xml_number(x(q.s)) + " " + xml_number(y(high ? q.high : q.low));
    }
    return d + " L " + xml_number(x_end) + " " + xml_number(axis) + " Z";
  };
  const char* curves[] = {kPositiveColour, kNegativeColour};
  // A load case has equal high and low at every point, so one outline is enough; an envelope gets
  // the largest first and then the smallest, each in its own colour.
  for (int c = 0; c < (envelope ? 2 : 1); ++c) {
    const char* colour = envelope ? curves[c] : "#1f5fbf";
    svg.leaf("path", {{"class", "girder-diagram"},
                      {"d", outline(c == 0)},
                      {"fill", colour},
                      {"fill-opacity", envelope ? "0.18" : "0.3"},
                      {"stroke", colour},
                      {"stroke-width", "1.2"},
                      {"stroke-linejoin", "round"}});
  }
  // Written after the diagrams, because SVG paints in document order and the axis must stay
  // visible over their fills.
  svg.leaf("path",
           {{"class", "bar-line"},
            {"d", "M " + xml_number(x(0.0)) + " " + xml_number(axis) + " H " + xml_number(x_end)},
            {"stroke", "#404040"},
            {"stroke-width", "1.2"}});
  // The extremes, each beyond its tip, kept apart and inside the drawing.
  std::vector<TextPlace> taken;
  // The largest goes first and so keeps its place; if the smallest would overlap it, the smallest
  // is left out.
  for (const bool largest : {true, false}) {
    const double v = largest ? p.largest : p.smallest;
    if (v == 0.0) continue;
    const GirderPoint& q = p.points[largest ? p.at_largest : p.at_smallest];
    // Which side of the axis the tip is on depends on the sign of the panel as well as of the
    // value: a positive moment has its tip below.
    const bool up = p.sign * v > 0.0;
    const double tip = y(v);
    // The ordinate is the text's baseline, so a label under its tip goes down by most of the
    // letter height too: 4 + 0.8 * 10 = 12.
    const double base = up ? tip - 4.0 : tip + 4.0 + 0.8 * kLabelSize;
    const std::string text = format_value(v);
    TextPlace t = text_place({x(q.s), base}, TextAnchor::kMiddle, kLabelSize, text.size());
    // A label that sticks out on the left moves right by the excess, and one past the right limit
    // moves left. One reaching from 86 to 126 moves by 96 - 86 = 10.
    const double shift = std::max(0.0, kLeft - t.x0) - std::max(0.0, t.x1 - (x_end + kRight - 2.0));
    t = text_place({x(q.s) + shift, base}, TextAnchor::kMiddle, kLabelSize, text.size());
    if (std::any_of(taken.begin(), taken.end(), [&](const TextPlace& o) { return o.overlaps(t); }))
      continue;
    taken.push_back(t);
    svg.text_element("text",
                     {{"class", "extreme"},
                      {"data-bar", std::to_string(q.bar)},
                      {"data-station", std::to_string(q.station)},
                      {"x", xml_number(t.at.x)},
                      {"y", xml_number(t.at.y)},
                      {"font-size", xml_number(kLabelSize, 1)},
                      {"text-anchor", "middle"},
                      {"fill", v > 0.0 ? kPositiveColour : kNegativeColour}},
                     text);
  }
  svg.close();
}

}  // namespace

namespace {

// Where the girder's length goes across the page: from kLeft, at a scale.
struct Span {
  double scale = 1.0;
  double x(double s) const { return kLeft + s * scale; }
};

// The supports held in Z: a dashed line down through the panels from
// `top` and a triangle on the girder's axis at `strip`.
void draw_girder_supports(XmlWriter& svg, const GridPlan& plan, const Girder& girder,
                          const Span& span, double top, double strip) {
  // A support takes its x from the node's distance along the girder, not from its place in plan,
  // so it lines up with the panels for a girder in any direction.
  svg.open("g", {{"class", "supports"}});
  for (size_t k = 0; k < girder.nodes.size(); ++k) {
    const PlanNode& node = plan.node(girder.nodes[k]);
    if (node.support[0] == Support::kFree) continue;
    const double sx = span.x(girder.distances[k]);
    svg.leaf("path",
             {{"class", "support-line"},
              {"d", "M " + xml_number(sx) + " " + xml_number(top) + " V " + xml_number(strip)},
              {"stroke", "#9a9a9a"},
              {"stroke-width", "0.6"},
              {"stroke-dasharray", "3 3"}});
    // The triangle's tip touches the girder's axis and its base lies 9 lower; it is filled for a
    // fixed support and hollow for the others that hold Z.
    svg.leaf("path", {{"class", "support"},
                      {"data-node", std::to_string(girder.nodes[k])},
                      {"d", "M " + xml_number(sx) + " " + xml_number(strip) + " l -5 9 h 10 Z"},
                      {"fill", node.support[0] == Support::kFixed ? "#000000" : "none"},
                      {"stroke", "#000000"}});
  }
  svg.close();
}

// The girder's axis under the panels with its nodes numbered, each number
// that keeps clear of the one before.
void draw_girder_nodes(XmlWriter& svg, const Girder& girder, const Span& span, double strip) {
  svg.open("g", {{"class", "girder-nodes"}});
  svg.leaf("path", {{"class", "bar-line"},
                    {"d", "M " + xml_number(span.x(0.0)) + " " + xml_number(strip) + " H " +
                              xml_number(span.x(girder.length()))},
                    {"stroke", "#404040"},
                    {"stroke-width", "1.2"}});
  // Far to the left of the page, so the first node's number is not held back.
  double free_from = -1e9;
  for (size_t k = 0; k < girder.nodes.size(); ++k) {
    const std::string text = std::to_string(girder.nodes[k]);
    const TextPlace t = text_place({span.x(girder.distances[k]), strip + 24.0}, TextAnchor::kMiddle,
                                   kLabelSize, text.size());
    // A skipped number leaves free_from as it was, so the next one is measured from the last
    // number written.
    if (t.x0 < free_from) continue;
    free_from = t.x1 + 4.0;
    draw_text(svg, t.at, text, kLabelSize, TextAnchor::kMiddle, "node-number", false);
  }
  draw_text(svg, {kPageMargin, strip + 24.0}, "NOS", kLabelSize, TextAnchor::kStart, "legend",
            false);
  svg.close();
}

std::vector<std::string> girder_titles(const GridPlan& plan, const Girder& girder, size_t number,
                                       bool envelope, const std::string& what,
                                       std::string_view source, const Units& u) {
  // The nodes in the order of the chain, so the first one named is the end from which distances,
  // shear and torque are read.
  const std::string nodes_text =
      "NOS " + std::to_string(girder.nodes.front()) + " A " + std::to_string(girder.nodes.back());
  return fitted_titles(
      {"GRELHA: " + trimmed_text(plan.grid_name) + " | " + what + " | LONGARINA " +
           std::to_string(number) + " EM ELEVACAO",
       std::string(source) + " | " + girder_bars_text(girder) + " (" + nodes_text +
           "), COMPRIMENTO " + format_value(girder.length()) + u.after_value(Dimension::kLength),
       std::string(envelope ? "MAXIMO (AZUL) E MINIMO (VERMELHO); " : "") +
           "M POSITIVO (TRACIONA EMBAIXO) PARA BAIXO | V E T POSITIVOS PARA CIMA, DO PRIMEIRO NO"},
      kMinPageWidth);
}

}  // namespace

std::string draw_girder_elevation(const GridPlan& plan, const Girder& girder, size_t number,
                                  const GirderForces& forces, const std::string& what,
                                  std::string_view source, const PictureOptions& options) {
  // Only the moment's curves are asked, so the three sets must be all of a load case or all of an
  // envelope.
  const bool envelope = forces.curves[0]->envelope();
  std::vector<Panel> panels;
  // The three pointers must be set and follow the order of kForceKinds, since the index picks both
  // the curves and the kind.
  for (size_t f = 0; f < 3; ++f) {
    panels.push_back(make_panel(girder, *forces.curves[f], kForceKinds[f].kind));
  }
  const std::vector<std::string> titles =
      girder_titles(plan, girder, number, envelope, what, source, options.units);
  // Spreads the girder over the page width left between the margins; its length must not be zero.
  const Span span{(kMinPageWidth - kLeft - kRight) / girder.length()};
  // The panels one under the other, each as tall as its values need.
  const double top = title_band(titles.size()) + 8.0;
  double y = top;
  for (Panel& p : panels) {
    // Each panel starts where the one before ended plus kGap; a panel with above 32 and below 64
    // moves y on by 32 + 64 + 10 = 106.
    p.axis = y + p.above;
    y = p.axis + p.below + kGap;
  }
  const double strip = y + 8.0;
  PlanFrame frame;
  frame.page_width = kMinPageWidth;
  frame.page_height = strip + kSupportStrip + 20.0;
  XmlWriter svg;
  begin_page(svg, frame, titles);
  // Written before the panels, so that the dashed lines lie under the diagrams.
  draw_girder_supports(svg, plan, girder, span, top, strip);
  for (const Panel& p : panels) draw_panel(svg, p, kLeft, span.scale, envelope, options.units);
  draw_girder_nodes(svg, girder, span, strip);
  end_page(svg);
  return svg.document();
}

std::vector<std::string> draw_case_girders(const GridPlan& plan, const std::vector<Girder>& girders,
                                           const CaseResults& results, std::string_view source,
                                           const PictureOptions& options) {
  if (girders.empty()) return {};
  // Gathered once for all girders; forces only points at these curves, which must outlive the
  // loop.
  const StationCurves curves[3] = {case_curves(results, kForceKinds[0].kind),
                                   case_curves(results, kForceKinds[1].kind),
                                   case_curves(results, kForceKinds[2].kind)};
  const GirderForces forces{{&curves[0], &curves[1], &curves[2]}};
  std::vector<std::string> pictures;
  for (size_t g = 0; g < girders.size(); ++g) {
    pictures.push_back(draw_girder_elevation(plan, girders[g], g + 1, forces,
                                             "CASO: " + trimmed_text(results.case_name), source,
                                             options));
  }
  return pictures;
}

}  // namespace grelha
