// Drawing the diagram of one force of a load case.
#include "pictures/force_diagram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "pictures/diagram_outline.h"
#include "pictures/svg_parts.h"
#include "run/check.h"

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
constexpr double kPrintedZero = 0.0005;  // prints as 0.000 with three decimals

constexpr const char* kPositiveColour = "#1f5fbf";
constexpr const char* kNegativeColour = "#c62828";
constexpr const char* kReactionColour = "#0b6e4f";
constexpr const char* kBarColour = "#7a7a7a";

const char* force_title(ForceKind kind) {
  switch (kind) {
    case ForceKind::kMoment:
      return "MOMENTO FLETOR (M)";
    case ForceKind::kShear:
      return "ESFORCO CORTANTE (V)";
    case ForceKind::kTorque:
      return "MOMENTO TORCOR (T)";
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

// The station of the largest (or the most negative) value of a bar; of
// stations that hold the same value (a constant torque, say), the one
// nearest the middle of the bar.
int extreme_station(const std::array<float, kStationCount>& values, bool largest) {
  int best = 0;
  for (int k = 1; k < kStationCount; ++k) {
    const float v = values[static_cast<size_t>(k)];
    const float b = values[static_cast<size_t>(best)];
    if (largest ? v > b : v < b) best = k;
  }
  const double extreme = static_cast<double>(values[static_cast<size_t>(best)]);
  const int middle = (kStationCount - 1) / 2;
  for (int k = 0; k < kStationCount; ++k) {
    const double v = static_cast<double>(values[static_cast<size_t>(k)]);
    const bool same = std::fabs(v - extreme) <= 1e-6 * std::fabs(extreme);
    if (same && std::abs(k - middle) < std::abs(best - middle)) best = k;
  }
  return best;
}

// The extremes of the whole grid; values that the listing prints as 0.000
// count as none, so that the rounding residue of a force the structure
// does not carry is not blown up to the full scale.
Extremes find_extremes(const CaseResults& results, ForceKind kind) {
  Extremes e;
  for (size_t b = 0; b < results.stations.size(); ++b) {
    const auto& values = force_values(results.stations[b], kind);
    const int high = extreme_station(values, true);
    const int low = extreme_station(values, false);
    const double vh = static_cast<double>(values[static_cast<size_t>(high)]);
    const double vl = static_cast<double>(values[static_cast<size_t>(low)]);
    const auto bar = static_cast<int32_t>(b + 1);
    if (vh >= kPrintedZero && vh > e.largest.value) e.largest = {vh, bar, high};
    if (vl <= -kPrintedZero && vl < e.smallest.value) e.smallest = {vl, bar, low};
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
void draw_bar_diagram(XmlWriter& svg, const PageBar& g,
                      const std::array<float, kStationCount>& values, double factor, int32_t b) {
  if (factor == 0.0) return;  // nothing to draw in the whole grid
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

// A value to write at a station, and where.
struct Label {
  double value = 0.0;
  int32_t bar = 0;
  int station = 0;
  TextPlace place;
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
  const size_t characters = format_value(value).size();
  if (out_y <= -0.5) {  // above the tip
    l.place = text_place(a, TextAnchor::kMiddle, kLabelSize, characters);
  } else if (out_y >= 0.5) {  // below it
    l.place =
        text_place({a.x, a.y + 0.8 * kLabelSize}, TextAnchor::kMiddle, kLabelSize, characters);
  } else {  // beside it
    l.place =
        text_place({a.x, a.y + 0.35 * kLabelSize},
                   out_x > 0.0 ? TextAnchor::kStart : TextAnchor::kEnd, kLabelSize, characters);
  }
  return l;
}

// The resultants of the held directions of a supported node, in the room
// between its bars beyond the support symbol, a line per direction.
// In a dense grid the blocks of neighbouring nodes would cover each
// other: a block that would is not written (its values stay in the
// tooltip of the support symbol).
struct ReactionBlock {
  int32_t node = 0;
  std::vector<std::string> lines;
  std::vector<TextPlace> places;  // empty: not written
};

// Where the diagrams stand at each node: the sum of the page ordinates of
// the bar ends there.
std::vector<PagePoint> occupation(const GridPlan& plan, const CaseResults& results, ForceKind kind,
                                  const std::vector<PageBar>& bars, double factor) {
  std::vector<PagePoint> occupied(plan.nodes.size());
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const PageBar& g = bars[static_cast<size_t>(b - 1)];
    const auto& values = force_values(results.stations[static_cast<size_t>(b - 1)], kind);
    const double ends[] = {static_cast<double>(values.front()) * factor,
                           static_cast<double>(values.back()) * factor};
    const int32_t nodes[] = {plan.bar(b).start, plan.bar(b).end};
    for (size_t k = 0; k < 2; ++k) {
      PagePoint& o = occupied[static_cast<size_t>(nodes[k] - 1)];
      o.x += g.nx * ends[k];
      o.y += g.ny * ends[k];
    }
  }
  return occupied;
}

std::vector<ReactionBlock> place_reactions(const PlanFrame& frame, const GridPlan& plan,
                                           const CaseResults& results, const NodeDirections& room,
                                           const std::vector<PagePoint>& occupied) {
  std::vector<ReactionBlock> blocks;
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    const PlanNode& node = plan.node(n);
    if (!node.supported()) continue;
    const ResultantRecord& r = results.resultants[static_cast<size_t>(n - 1)];
    ReactionBlock block;
    block.node = n;
    const char* names[] = {"Fz", "Mx", "My"};
    const float values[] = {r.force_z, r.moment_x, r.moment_y};
    for (size_t k = 0; k < 3; ++k) {
      if (node.support[k] == Support::kFree) continue;
      block.lines.push_back(std::string(names[k]) + " = " +
                            format_value(static_cast<double>(values[k])));
    }
    // Of the two widest rooms, the one the diagrams at the node point
    // away from.  Read from the top down; a block above the node ends next
    // to it.
    const auto free = room.free(n);
    const PagePoint o = occupied[static_cast<size_t>(n - 1)];
    const double toward_first = free[0].x * o.x + free[0].y * o.y;
    const double toward_second = free[1].x * o.x + free[1].y * o.y;
    const PagePoint d = toward_second < toward_first - 1.0 ? free[1] : free[0];  // 1 page unit
    const PagePoint at = frame.node(plan, n);
    const double first = d.y < -0.3 ? -12.0 * static_cast<double>(block.lines.size() - 1) : 0.0;
    for (size_t k = 0; k < block.lines.size(); ++k) {
      const double shift = first + 12.0 * static_cast<double>(k);
      block.places.push_back(
          place_towards({at.x, at.y + shift}, d, 3.0 * kSymbolUnit, 10.0, block.lines[k].size()));
    }
    const bool covers = std::any_of(blocks.begin(), blocks.end(), [&](const ReactionBlock& other) {
      return std::any_of(other.places.begin(), other.places.end(), [&](const TextPlace& p) {
        return std::any_of(block.places.begin(), block.places.end(),
                           [&](const TextPlace& q) { return p.overlaps(q); });
      });
    });
    if (covers) block.places.clear();
    blocks.push_back(block);
  }
  return blocks;
}

void draw_reactions(XmlWriter& svg, const std::vector<ReactionBlock>& blocks) {
  svg.open("g", {{"class", "reactions"}});
  for (const ReactionBlock& block : blocks) {
    if (block.places.empty()) continue;
    svg.open("g", {{"class", "reaction"}, {"data-node", std::to_string(block.node)}});
    for (size_t k = 0; k < block.lines.size(); ++k) {
      draw_text(svg, block.places[k].at, block.lines[k], 10.0, block.places[k].anchor,
                "reaction-value", true, kReactionColour);
    }
    svg.close();
  }
  svg.close();
}

// The extreme values of every bar (its largest positive and its most
// negative station), written largest first wherever they cover neither a
// value already written nor a reaction; the extremes of the whole grid
// therefore always show.
void draw_extreme_values(XmlWriter& svg, const GridPlan& plan, const CaseResults& results,
                         ForceKind kind, const std::vector<PageBar>& bars, double factor,
                         double magnitude, const std::vector<ReactionBlock>& reactions) {
  std::vector<Label> candidates;
  // Values that print as 0.000 or are lost in the scale are not written.
  const double noise = std::max(kPrintedZero, 0.005 * magnitude);
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const auto& values = force_values(results.stations[static_cast<size_t>(b - 1)], kind);
    const PageBar& g = bars[static_cast<size_t>(b - 1)];
    for (bool largest : {true, false}) {
      const int k = extreme_station(values, largest);
      const double v = static_cast<double>(values[static_cast<size_t>(k)]);
      if (largest ? v >= noise : v <= -noise) candidates.push_back(place_label(g, v, b, k, factor));
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Label& a, const Label& b) {
    return std::fabs(a.value) > std::fabs(b.value);
  });
  std::vector<TextPlace> taken;
  for (const ReactionBlock& r : reactions)
    taken.insert(taken.end(), r.places.begin(), r.places.end());
  const size_t reaction_places = taken.size();
  svg.open("g", {{"class", "extremes"}});
  for (const Label& l : candidates) {
    // The largest value of all is written even over a reaction.
    const auto from = &l == &candidates.front() ? taken.begin() + static_cast<long>(reaction_places)
                                                : taken.begin();
    const bool covered =
        std::any_of(from, taken.end(), [&](const TextPlace& t) { return t.overlaps(l.place); });
    if (covered) continue;
    taken.push_back(l.place);
    svg.text_element("text",
                     {{"class", "extreme"},
                      {"data-bar", std::to_string(l.bar)},
                      {"data-station", std::to_string(l.station)},
                      {"x", xml_number(l.place.at.x)},
                      {"y", xml_number(l.place.at.y)},
                      {"font-size", xml_number(kLabelSize, 1)},
                      {"text-anchor", anchor_name(l.place.anchor)},
                      {"fill", l.value > 0.0 ? kPositiveColour : kNegativeColour},
                      {"stroke", "#ffffff"},
                      {"stroke-width", "3"},
                      {"stroke-linejoin", "round"},
                      {"paint-order", "stroke"}},
                     format_value(l.value));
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
    if (!t.empty()) t += " | ";
    t += "MINIMO " + format_value(e.smallest.value) + " (BARRA " + std::to_string(e.smallest.bar) +
         ", " + station_text(e.smallest.station) + ")";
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
  draw_text(svg, {200.0, y}, "REACOES", 11.0, TextAnchor::kStart, "legend", false, kReactionColour);
  draw_text(svg, {270.0, y},
            "ORDENADAS NORMAIS A BARRA, POSITIVAS A ESQUERDA DE QUEM VAI DO NO INICIAL AO "
            "FINAL;  " +
                format_value(magnitude) + " = " + xml_number(height, 0) + " px",
            11.0, TextAnchor::kStart, "legend", false);
  svg.close();
}

// The typical spacing of the nodes: the median over the points of the
// distance to the nearest other point (points at one place are one).
// Sorted by x, the search for a point's neighbour stops where the x
// distance alone exceeds the best found, which keeps a grid of thousands of
// nodes fast.  At least two distinct points.
double median_nearest_distance(std::vector<PagePoint> points) {
  std::sort(points.begin(), points.end(),
            [](const PagePoint& a, const PagePoint& b) { return a.x < b.x; });
  std::vector<double> nearest;  // squared distances
  const auto n = static_cast<long>(points.size());
  for (long i = 0; i < n; ++i) {
    const PagePoint& p = points[static_cast<size_t>(i)];
    double best = std::numeric_limits<double>::max();
    for (int step : {1, -1}) {
      for (long j = i + step; j >= 0 && j < n; j += step) {
        const PagePoint& q = points[static_cast<size_t>(j)];
        const double dx = q.x - p.x;
        if (dx * dx >= best) break;
        const double d = dx * dx + (q.y - p.y) * (q.y - p.y);
        if (d > 0.0 && d < best) best = d;
      }
    }
    if (best < std::numeric_limits<double>::max()) nearest.push_back(best);
  }
  GRELHA_CHECK(!nearest.empty(), "no bar to measure the label spacing from");
  std::nth_element(nearest.begin(), nearest.begin() + static_cast<long>(nearest.size() / 2),
                   nearest.end());
  return std::sqrt(nearest[nearest.size() / 2]);
}

}  // namespace

const char* force_letter(ForceKind kind) {
  switch (kind) {
    case ForceKind::kMoment:
      return "M";
    case ForceKind::kShear:
      return "V";
    case ForceKind::kTorque:
      return "T";
  }
  return "";
}

const std::array<float, kStationCount>& force_values(const ResultStations& s, ForceKind kind) {
  switch (kind) {
    case ForceKind::kMoment:
      return s.moment;
    case ForceKind::kShear:
      return s.shear;
    case ForceKind::kTorque:
      break;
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
  const double spacing = median_nearest_distance(points) * frame.scale;
  return std::clamp(0.45 * spacing, kSmallest, largest);
}

std::string draw_force_diagram(const GridPlan& plan, const CaseResults& results, ForceKind kind,
                               std::string_view source) {
  GRELHA_CHECK(results.stations.size() == plan.bars.size(), "station values not one set a bar");
  GRELHA_CHECK(results.resultants.size() == plan.nodes.size(), "resultants not one a node");
  PlanFrame frame = fit_plan(plan, kDrawingWidth, kDrawingHeight);
  const double height = ordinate_height(plan, frame);
  place_on_page(frame, height + kLabelRoom, kHeader, kFooter, kMinPageWidth);
  const Extremes extremes = find_extremes(results, kind);
  const double magnitude = extremes.magnitude();
  const double factor = magnitude > 0.0 ? height / magnitude : 0.0;

  XmlWriter svg;
  begin_page(svg, frame,
             {"GRELHA: " + trimmed_text(plan.grid_name) +
                  " | CASO: " + trimmed_text(results.case_name) + " | " + force_title(kind),
              std::string(source) + " | " + extremes_text(extremes)});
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
  const std::vector<ReactionBlock> reactions =
      place_reactions(frame, plan, results, room, occupation(plan, results, kind, bars, factor));
  svg.open("g", {{"class", "supports"}});
  for (const ReactionBlock& r : reactions) {
    std::string tooltip = "NO " + std::to_string(r.node) + ":";
    for (const std::string& line : r.lines) tooltip += " " + line;
    draw_support(svg, frame.node(plan, r.node), plan.node(r.node), r.node, kSymbolUnit,
                 room.free(r.node)[0], tooltip);
  }
  svg.close();
  svg.open("g", {{"class", "hinges"}});
  for (int32_t b = 1; b <= plan.bar_count(); ++b) draw_hinges(svg, frame, plan, b, 3.0);
  svg.close();
  draw_extreme_values(svg, plan, results, kind, bars, factor, magnitude, reactions);
  draw_reactions(svg, reactions);
  draw_sign_legend(svg, frame, height, magnitude);
  end_page(svg);
  return svg.document();
}

}  // namespace grelha
