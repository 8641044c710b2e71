// Drawing the diagram of one force of a load case.
#include "pictures/force_diagram.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

#include "pictures/diagram_outline.h"
#include "pictures/svg_parts.h"

namespace grelha {
namespace {

constexpr double kDrawingWidth = 1000.0;
constexpr double kDrawingHeight = 700.0;
constexpr double kHeader = 64.0;
constexpr double kFooter = 44.0;
constexpr double kLabelRoom = 50.0;  // beyond the largest ordinate
constexpr double kMinPageWidth = 900.0;
constexpr double kLabelSize = 11.0;
constexpr double kSymbolUnit = 6.0;

constexpr const char* kPositiveColour = "#1f5fbf";
constexpr const char* kNegativeColour = "#c62828";
constexpr const char* kReactionColour = "#0b6e4f";
constexpr const char* kBarColour = "#7a7a7a";

const char* force_title(ForceKind kind) {
  switch (kind) {
    case ForceKind::kMoment: return "MOMENTO FLETOR (M)";
    case ForceKind::kShear: return "ESFORCO CORTANTE (V)";
    case ForceKind::kTorque: return "MOMENTO TORCOR (T)";
  }
  return "";
}

std::string station_text(int k) { return std::to_string(k) + "/10"; }

// A bar on the page: its ends and the unit normal on its left, looking from
// the initial to the final node in the plan (Y up).
struct PageBar {
  PagePoint p1, p2;
  double nx = 0.0, ny = 0.0;
  double length = 0.0;

  PagePoint base(double t) const { return {p1.x + (p2.x - p1.x) * t, p1.y + (p2.y - p1.y) * t}; }
  PagePoint tip(double t, double ordinate) const {
    const PagePoint b = base(t);
    return {b.x + nx * ordinate, b.y + ny * ordinate};
  }
};

PageBar page_bar(const PlanFrame& frame, const GridPlan& plan, int32_t b) {
  PageBar g;
  g.p1 = frame.node(plan, plan.bar(b).start);
  g.p2 = frame.node(plan, plan.bar(b).end);
  const double dx = g.p2.x - g.p1.x;
  const double dy = g.p2.y - g.p1.y;
  g.length = std::hypot(dx, dy);
  if (g.length > 0.0) {
    // The page y runs downwards: the plan's left normal is (dy, -dx).
    g.nx = dy / g.length;
    g.ny = -dx / g.length;
  }
  return g;
}

struct Extreme {
  double value = 0.0;
  int32_t bar = 0;
  int station = 0;
};

struct Extremes {
  Extreme largest;   // the largest positive value, bar 0 if none
  Extreme smallest;  // the most negative value, bar 0 if none
  double magnitude() const { return std::max(largest.value, -smallest.value); }
};

Extremes find_extremes(const CaseResults& results, ForceKind kind) {
  Extremes e;
  for (size_t b = 0; b < results.stations.size(); ++b) {
    const auto& values = force_values(results.stations[b], kind);
    for (int k = 0; k < kStationCount; ++k) {
      const double v = static_cast<double>(values[static_cast<size_t>(k)]);
      if (v > e.largest.value) e.largest = {v, static_cast<int32_t>(b + 1), k};
      if (v < e.smallest.value) e.smallest = {v, static_cast<int32_t>(b + 1), k};
    }
  }
  return e;
}

std::string outline_path(const PageBar& g, const DiagramPiece& piece, double factor) {
  std::string d = "M " + xml_number(g.base(piece.points.front().t).x) + " " +
                  xml_number(g.base(piece.points.front().t).y);
  for (const StationPoint& p : piece.points) {
    const PagePoint q = g.tip(p.t, p.value * factor);
    d += " L " + xml_number(q.x) + " " + xml_number(q.y);
  }
  const PagePoint end = g.base(piece.points.back().t);
  d += " L " + xml_number(end.x) + " " + xml_number(end.y) + " Z";
  return d;
}

// The filled diagram of bar b: one path for its positive pieces and one
// for its negative pieces, inside <g class="diagram" data-bar="b">.
void draw_bar_diagram(XmlWriter& svg, const PageBar& g, const std::array<float, kStationCount>& values,
                      double factor, int32_t b) {
  std::string positive, negative;
  for (const DiagramPiece& piece : diagram_pieces(values)) {
    std::string& d = piece.sign > 0 ? positive : negative;
    d += (d.empty() ? "" : " ") + outline_path(g, piece, factor);
  }
  if (positive.empty() && negative.empty()) return;
  svg.open("g", {{"class", "diagram"}, {"data-bar", std::to_string(b)}});
  const auto fill = [&](const std::string& d, const char* css, const char* colour) {
    if (d.empty()) return;
    svg.leaf("path", {{"class", css},
                      {"d", d},
                      {"fill", colour},
                      {"fill-opacity", "0.35"},
                      {"stroke", colour},
                      {"stroke-width", "1.2"},
                      {"stroke-linejoin", "round"}});
  };
  fill(positive, "positive", kPositiveColour);
  fill(negative, "negative", kNegativeColour);
  svg.close();
}

std::string bar_tooltip(const GridPlan& plan, const CaseResults& results, ForceKind kind,
                        int32_t b) {
  const PlanBar& bar = plan.bar(b);
  std::string t = "BARRA " + std::to_string(b) + " (NOS " + std::to_string(bar.start) + " - " +
                  std::to_string(bar.end) + ") " + force_letter(kind) + ":";
  for (float v : force_values(results.stations[static_cast<size_t>(b - 1)], kind)) {
    t += " " + format_value(static_cast<double>(v));
  }
  return t;
}

// A written value and the box it takes on the page.
struct Label {
  double value = 0.0;
  int32_t bar = 0;
  int station = 0;
  PagePoint at;  // where the text is anchored (baseline)
  TextAnchor anchor = TextAnchor::kMiddle;
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;

  bool overlaps(const Label& o) const {
    constexpr double kGap = 2.0;
    return x0 < o.x1 + kGap && o.x0 < x1 + kGap && y0 < o.y1 + kGap && o.y0 < y1 + kGap;
  }
};

// The label of a value at the tip of its ordinate, set just beyond the tip
// on the side the ordinate points to.
Label place_label(const PageBar& g, double value, int32_t bar, int station, double factor) {
  Label l;
  l.value = value;
  l.bar = bar;
  l.station = station;
  const double t = static_cast<double>(station) / (kStationCount - 1);
  const PagePoint tip = g.tip(t, value * factor);
  const double out_x = value > 0.0 ? g.nx : -g.nx;
  const double out_y = value > 0.0 ? g.ny : -g.ny;
  const PagePoint a{tip.x + 4.0 * out_x, tip.y + 4.0 * out_y};
  const double width = 0.62 * kLabelSize * static_cast<double>(format_value(value).size());
  const double height = kLabelSize;
  if (out_y <= -0.5) {  // above the tip
    l.anchor = TextAnchor::kMiddle;
    l.at = {a.x, a.y};
  } else if (out_y >= 0.5) {  // below it
    l.anchor = TextAnchor::kMiddle;
    l.at = {a.x, a.y + 0.8 * height};
  } else {  // beside it
    l.anchor = out_x > 0.0 ? TextAnchor::kStart : TextAnchor::kEnd;
    l.at = {a.x, a.y + 0.35 * height};
  }
  switch (l.anchor) {
    case TextAnchor::kStart: l.x0 = l.at.x; break;
    case TextAnchor::kMiddle: l.x0 = l.at.x - width / 2.0; break;
    case TextAnchor::kEnd: l.x0 = l.at.x - width; break;
  }
  l.x1 = l.x0 + width;
  l.y0 = l.at.y - 0.8 * height;
  l.y1 = l.at.y + 0.2 * height;
  return l;
}

// The extreme values of every bar (its largest positive and its most
// negative station), written largest first wherever they do not cover a
// value already written; the extremes of the whole grid always come first.
void draw_extreme_values(XmlWriter& svg, const GridPlan& plan, const CaseResults& results,
                         ForceKind kind, const std::vector<PageBar>& bars, double factor,
                         double magnitude) {
  std::vector<Label> candidates;
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const auto& values = force_values(results.stations[static_cast<size_t>(b - 1)], kind);
    const auto high = std::max_element(values.begin(), values.end());
    const auto low = std::min_element(values.begin(), values.end());
    const PageBar& g = bars[static_cast<size_t>(b - 1)];
    // Values that print as 0.000 or are lost in the scale are not written.
    const double noise = std::max(0.0005, 0.005 * magnitude);
    if (static_cast<double>(*high) >= noise) {
      candidates.push_back(place_label(g, static_cast<double>(*high), b,
                                       static_cast<int>(high - values.begin()), factor));
    }
    if (static_cast<double>(*low) <= -noise) {
      candidates.push_back(place_label(g, static_cast<double>(*low), b,
                                       static_cast<int>(low - values.begin()), factor));
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Label& a, const Label& b) {
    return std::fabs(a.value) > std::fabs(b.value);
  });
  std::vector<Label> written;
  svg.open("g", {{"class", "extremes"}});
  for (const Label& l : candidates) {
    const bool covered = std::any_of(written.begin(), written.end(),
                                     [&](const Label& w) { return w.overlaps(l); });
    if (covered) continue;
    written.push_back(l);
    svg.text_element("text",
                     {{"class", "extreme"},
                      {"data-bar", std::to_string(l.bar)},
                      {"data-station", std::to_string(l.station)},
                      {"x", xml_number(l.at.x)},
                      {"y", xml_number(l.at.y)},
                      {"font-size", xml_number(kLabelSize, 1)},
                      {"text-anchor", anchor_name(l.anchor)},
                      {"fill", l.value > 0.0 ? kPositiveColour : kNegativeColour},
                      {"stroke", "#ffffff"},
                      {"stroke-width", "3"},
                      {"stroke-linejoin", "round"},
                      {"paint-order", "stroke"}},
                     format_value(l.value));
  }
  svg.close();
}

// The resultants of the supported directions of every supported node.
void draw_reactions(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan,
                    const CaseResults& results, const NodeDirections& room) {
  svg.open("g", {{"class", "reactions"}});
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    const PlanNode& node = plan.node(n);
    if (!node.supported()) continue;
    const ResultantRecord& r = results.resultants[static_cast<size_t>(n - 1)];
    // In the widest room at the node, beyond the support symbol (diagrams
    // stand beside the bars, so the room between them stays clearest), a
    // line per held direction.
    const PagePoint d = room.free(n)[0];
    const char* names[] = {"Fz", "Mx", "My"};
    const float values[] = {r.force_z, r.moment_x, r.moment_y};
    std::vector<std::string> lines;
    for (size_t k = 0; k < 3; ++k) {
      if (node.support[k] == Support::kFree) continue;
      lines.push_back(std::string(names[k]) + " = " +
                      format_value(static_cast<double>(values[k])));
    }
    // Read from the top down; a block above the node ends next to it.
    const PagePoint at = frame.node(plan, n);
    const double first = d.y < -0.3 ? -12.0 * static_cast<double>(lines.size() - 1) : 0.0;
    svg.open("g", {{"class", "reaction"}, {"data-node", std::to_string(n)}});
    for (size_t k = 0; k < lines.size(); ++k) {
      const double shift = first + 12.0 * static_cast<double>(k);
      draw_text_towards(svg, {at.x, at.y + shift}, d, 3.0 * kSymbolUnit, lines[k], 10.0,
                        "reaction-value", kReactionColour);
    }
    svg.close();
  }
  svg.close();
}

std::string extremes_text(const Extremes& e) {
  if (e.largest.bar == 0 && e.smallest.bar == 0) return "TODOS OS VALORES NULOS";
  std::string t;
  if (e.largest.bar != 0) {
    t += "MAXIMO " + format_value(e.largest.value) + " (BARRA " + std::to_string(e.largest.bar) +
         ", " + station_text(e.largest.station) + ")";
  }
  if (e.smallest.bar != 0) {
    if (!t.empty()) t += "   ";
    t += "MINIMO " + format_value(e.smallest.value) + " (BARRA " +
         std::to_string(e.smallest.bar) + ", " + station_text(e.smallest.station) + ")";
  }
  return t;
}

void draw_sign_legend(XmlWriter& svg, const PlanFrame& frame, double height, double magnitude) {
  const double y = frame.page_height - 20.0;
  svg.open("g", {{"class", "legend"}});
  const auto swatch = [&](double x, const char* colour, const char* text) {
    svg.leaf("rect", {{"x", xml_number(x)},
                      {"y", xml_number(y - 10.0)},
                      {"width", "22"},
                      {"height", "12"},
                      {"fill", colour},
                      {"fill-opacity", "0.35"},
                      {"stroke", colour}});
    draw_text(svg, {x + 28.0, y}, text, 11.0, TextAnchor::kStart, "legend", false);
  };
  swatch(16.0, kPositiveColour, "POSITIVO");
  swatch(106.0, kNegativeColour, "NEGATIVO");
  draw_text(svg, {200.0, y}, "REACOES", 11.0, TextAnchor::kStart, "legend", false,
            kReactionColour);
  draw_text(svg, {270.0, y},
            "ORDENADAS NORMAIS A BARRA, POSITIVAS A ESQUERDA DE QUEM VAI DO NO INICIAL AO "
            "FINAL;  " +
                format_value(magnitude) + " = " + xml_number(height, 0) + " px",
            11.0, TextAnchor::kStart, "legend", false);
  svg.close();
}

}  // namespace

const char* force_letter(ForceKind kind) {
  switch (kind) {
    case ForceKind::kMoment: return "M";
    case ForceKind::kShear: return "V";
    case ForceKind::kTorque: return "T";
  }
  return "";
}

const std::array<float, kStationCount>& force_values(const ResultStations& s, ForceKind kind) {
  switch (kind) {
    case ForceKind::kMoment: return s.moment;
    case ForceKind::kShear: return s.shear;
    case ForceKind::kTorque: break;
  }
  return s.torque;
}

double ordinate_height(const GridPlan& plan, const PlanFrame& frame) {
  constexpr double kSmallest = 24.0;
  const double span = frame.drawn_span();
  const double largest = std::max(kSmallest, 0.15 * span);
  std::vector<PagePoint> points;  // the defined nodes, plan units
  for (const PlanNode& n : plan.nodes) {
    if (n.defined) points.push_back({n.x, n.y});
  }
  if (plan.bars.empty() || points.size() < 2) return kSmallest;
  // All nodes on the line through the first node and the one farthest
  // from it: no neighbour to run into.
  const PagePoint a = points.front();
  PagePoint far = a;
  for (const PagePoint& p : points) {
    if (std::hypot(p.x - a.x, p.y - a.y) > std::hypot(far.x - a.x, far.y - a.y)) far = p;
  }
  const double reach = std::hypot(far.x - a.x, far.y - a.y);
  bool on_one_line = true;
  for (const PagePoint& p : points) {
    const double off = std::fabs((far.x - a.x) * (p.y - a.y) - (far.y - a.y) * (p.x - a.x));
    if (off > 1e-6 * reach * reach) on_one_line = false;
  }
  if (on_one_line) return largest;
  // The typical spacing: the median over the nodes of the distance to the
  // nearest other node.
  std::vector<double> nearest;
  for (const PagePoint& p : points) {
    double d = std::numeric_limits<double>::max();
    for (const PagePoint& q : points) {
      const double e = std::hypot(q.x - p.x, q.y - p.y);
      if (e > 0.0 && e < d) d = e;
    }
    if (d < std::numeric_limits<double>::max()) nearest.push_back(d);
  }
  if (nearest.empty()) return largest;
  std::nth_element(nearest.begin(), nearest.begin() + static_cast<long>(nearest.size() / 2),
                   nearest.end());
  const double spacing = nearest[nearest.size() / 2] * frame.scale;
  return std::clamp(0.45 * spacing, kSmallest, largest);
}

std::string draw_force_diagram(const GridPlan& plan, const CaseResults& results, ForceKind kind,
                               std::string_view source) {
  assert(results.stations.size() == plan.bars.size());
  assert(results.resultants.size() == plan.nodes.size());
  PlanFrame frame = fit_plan(plan, kDrawingWidth, kDrawingHeight);
  const double height = ordinate_height(plan, frame);
  place_on_page(frame, height + kLabelRoom, kHeader, kFooter, kMinPageWidth);
  const Extremes extremes = find_extremes(results, kind);
  const double magnitude = extremes.magnitude();
  const double factor = magnitude > 0.0 ? height / magnitude : 0.0;

  XmlWriter svg;
  begin_page(svg, frame,
             {"GRELHA: " + trimmed_text(plan.grid_name) + "   CASO: " +
                  trimmed_text(results.case_name) + "   " + force_title(kind),
              std::string(source) + "  -  " + extremes_text(extremes)});
  std::vector<PageBar> bars;
  for (int32_t b = 1; b <= plan.bar_count(); ++b) bars.push_back(page_bar(frame, plan, b));

  svg.open("g", {{"class", "diagrams"}});
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    draw_bar_diagram(svg, bars[static_cast<size_t>(b - 1)],
                     force_values(results.stations[static_cast<size_t>(b - 1)], kind), factor, b);
  }
  svg.close();
  svg.open("g", {{"class", "bars"}});
  BarStroke stroke;
  stroke.colour = kBarColour;
  stroke.width = 1.6;
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    draw_bar_axis(svg, frame, plan, b, stroke, bar_tooltip(plan, results, kind, b));
  }
  svg.close();
  const NodeDirections room(frame, plan);
  svg.open("g", {{"class", "supports"}});
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    if (plan.node(n).supported()) {
      draw_support(svg, frame.node(plan, n), plan.node(n), n, kSymbolUnit, room.free(n)[0]);
    }
  }
  svg.close();
  svg.open("g", {{"class", "hinges"}});
  for (int32_t b = 1; b <= plan.bar_count(); ++b) draw_hinges(svg, frame, plan, b, 3.0);
  svg.close();
  draw_extreme_values(svg, plan, results, kind, bars, factor, magnitude);
  draw_reactions(svg, frame, plan, results, room);
  draw_sign_legend(svg, frame, height, magnitude);
  end_page(svg);
  return svg.document();
}

}  // namespace grelha
