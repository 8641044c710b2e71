// Drawing the diagram of one force of a load case: the filled outlines,
// the bar axes, the support symbols, the hinges, the placed texts and the
// legend, in that order.
#include "pictures/force_diagram.h"

#include <cmath>
#include <vector>

#include "pictures/bar_axis.h"
#include "pictures/diagram_labels.h"
#include "pictures/diagram_outline.h"
#include "pictures/diagram_scale.h"
#include "pictures/force_extremes.h"
#include "pictures/node_directions.h"
#include "pictures/page_bar.h"
#include "pictures/plan_axes.h"
#include "pictures/support_symbols.h"
#include "pictures/svg_path.h"
#include "pictures/svg_page.h"
#include "pictures/value_text.h"
#include "run/check.h"

namespace grelha {
namespace {

constexpr double kDrawingWidth = 1000.0;
constexpr double kDrawingHeight = 700.0;
constexpr double kHeader = 64.0;
constexpr double kFooter = 84.0;     // the sign legend, then the axes and the scale
constexpr double kLabelRoom = 50.0;  // beyond the largest ordinate
constexpr double kUnitRoom = 35.0;   // more of it for the units after the values
constexpr double kMinPageWidth = 900.0;

constexpr const char* kPositiveColour = "#1f5fbf";
constexpr const char* kNegativeColour = "#c62828";
constexpr const char* kReactionColour = "#0b6e4f";
constexpr const char* kBarColour = "#7a7a7a";
constexpr const char* kOtherBarColour = "#c8c8c8";  // a bar whose diagram is not drawn

// Everything the parts of one diagram share.
struct Diagram {
  const GridPlan& plan;
  const CaseResults& results;
  ForceKind kind;
  const PictureOptions& options;
  PlanFrame frame;
  std::vector<PageBar> bars;
  std::vector<bool> drawn;
  double factor = 0.0;  // page units per unit of force
  bool compact = false;

  const std::array<float, kStationCount>& values(int32_t b) const {
    return force_values(results.stations[static_cast<size_t>(b - 1)], kind);
  }
  std::string unit() const { return options.units.of(force_kind_row(kind).dimension); }
};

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

// The outlines of bar b added to the path data of its sign.
void add_outlines(const Diagram& dg, int32_t b, std::string& positive, std::string& negative) {
  for (const DiagramPiece& piece : diagram_pieces(dg.values(b))) {
    std::string& d = piece.sign > 0 ? positive : negative;
    d += (d.empty() ? "" : " ") + outline_path(dg.bars[static_cast<size_t>(b - 1)], piece, dg.factor);
  }
}

// The distance of p from the line through a and b (a when they meet).
double off_line(PagePoint p, PagePoint a, PagePoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0.0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

// The same in the compact form, where a bar is a few page units long: a
// tip that lies within a fifth of a page unit of the line from the last
// tip drawn to the next one is left out, which no eye sees at the page's
// scale.
void add_outlines(const Diagram& dg, int32_t b, CompactPath& positive, CompactPath& negative) {
  constexpr double kUnseen = 0.2;
  const PageBar& g = dg.bars[static_cast<size_t>(b - 1)];
  for (const DiagramPiece& piece : diagram_pieces(dg.values(b))) {
    CompactPath& d = piece.sign > 0 ? positive : negative;
    std::vector<PagePoint> tips;
    for (const StationPoint& p : piece.points) tips.push_back(g.tip(p.t, p.value * dg.factor));
    d.move_to(g.base(piece.points.front().t));
    d.line_to(tips.front());
    PagePoint last = tips.front();
    for (size_t k = 1; k + 1 < tips.size(); ++k) {
      if (off_line(tips[k], last, tips[k + 1]) < kUnseen) continue;
      d.line_to(tips[k]);
      last = tips[k];
    }
    d.line_to(tips.back());
    d.line_to(g.base(piece.points.back().t));
    d.close();
  }
}

// outlined: with a stroke of the colour round the fill; a large grid's
// diagram goes without, which halves the time a browser takes to draw it.
void fill_path(XmlWriter& svg, const std::string& d, const char* css, const char* colour,
               bool outlined) {
  if (d.empty()) return;
  if (!outlined) {
    svg.leaf("path", {{"class", css}, {"d", d}, {"fill", colour}, {"fill-opacity", "0.5"}});
    return;
  }
  svg.leaf("path", {{"class", css},
                    {"d", d},
                    {"fill", colour},
                    {"fill-opacity", "0.35"},
                    {"stroke", colour},
                    {"stroke-width", "1.2"},
                    {"stroke-linejoin", "round"}});
}

// One <g class="diagram" data-bar="b"> per bar with its positive and its
// negative pieces; in the compact form one path for all positive pieces
// and one for all negative ones.
void draw_outlines(XmlWriter& svg, const Diagram& dg) {
  svg.open("g", {{"class", "diagrams"}});
  if (dg.factor != 0.0) {  // 0: nothing to draw in the whole grid
    CompactPath all_positive, all_negative;
    for (int32_t b = 1; b <= dg.plan.bar_count(); ++b) {
      if (!dg.drawn[static_cast<size_t>(b - 1)]) continue;
      if (dg.compact) {
        add_outlines(dg, b, all_positive, all_negative);
        continue;
      }
      std::string positive, negative;
      add_outlines(dg, b, positive, negative);
      if (positive.empty() && negative.empty()) continue;
      svg.open("g", {{"class", "diagram"}, {"data-bar", std::to_string(b)}});
      fill_path(svg, positive, "positive", kPositiveColour, true);
      fill_path(svg, negative, "negative", kNegativeColour, true);
      svg.close();
    }
    fill_path(svg, all_positive.data(), "positive", kPositiveColour, false);
    fill_path(svg, all_negative.data(), "negative", kNegativeColour, false);
  }
  svg.close();
}

std::string bar_tooltip(const Diagram& dg, int32_t b) {
  const PlanBar& bar = dg.plan.bar(b);
  std::string t = "BARRA " + std::to_string(b) + " (NOS " + std::to_string(bar.start) + " - " +
                  std::to_string(bar.end) + ") " + force_letter(dg.kind) +
                  dg.options.units.bracketed(force_kind_row(dg.kind).dimension) + ":";
  for (float v : dg.values(b)) t += " " + format_value(static_cast<double>(v));
  return t;
}

// One path per bar with its values in a tooltip; in the compact form one
// path for the bars drawn and one for the others, without tooltips.
void draw_axes_of_bars(XmlWriter& svg, const Diagram& dg) {
  svg.open("g", {{"class", "bars"}});
  if (dg.compact) {
    CompactPath drawn, others;
    for (int32_t b = 1; b <= dg.plan.bar_count(); ++b) {
      const PageBar& g = dg.bars[static_cast<size_t>(b - 1)];
      CompactPath& d = dg.drawn[static_cast<size_t>(b - 1)] ? drawn : others;
      d.move_to(g.p1);
      d.line_to(g.p2);
    }
    const auto path = [&](const CompactPath& d, const char* css, const char* colour,
                          const char* width) {
      if (d.empty()) return;
      svg.leaf("path", {{"class", css}, {"d", d.data()}, {"fill", "none"}, {"stroke", colour},
                        {"stroke-width", width}});
    };
    path(others, "other-bars", kOtherBarColour, "0.8");
    path(drawn, "drawn-bars", kBarColour, "1");
  } else {
    for (int32_t b = 1; b <= dg.plan.bar_count(); ++b) {
      BarStroke stroke;
      const bool drawn = dg.drawn[static_cast<size_t>(b - 1)];
      stroke.colour = drawn ? kBarColour : kOtherBarColour;
      stroke.width = drawn ? 1.6 : 1.2;
      draw_bar_axis(svg, dg.frame, dg.plan, b, stroke, bar_tooltip(dg, b));
    }
  }
  svg.close();
}

void draw_reactions(XmlWriter& svg, const std::vector<ReactionBlock>& blocks) {
  svg.open("g", {{"class", "reactions"}});
  for (const ReactionBlock& block : blocks) {
    if (block.places.empty()) continue;
    svg.open("g", {{"class", "reaction"}, {"data-node", std::to_string(block.node)}});
    for (size_t k = 0; k < block.lines.size(); ++k) {
      draw_text(svg, block.places[k].at, block.lines[k], kReactionSize, block.places[k].anchor,
                "reaction-value", true, kReactionColour);
    }
    svg.close();
  }
  svg.close();
}

void draw_extreme_labels(XmlWriter& svg, const std::vector<Label>& labels) {
  svg.open("g", {{"class", "extremes"}});
  for (const Label& l : labels) {
    svg.text_element("text",
                     {{"class", "extreme"},
                      {"data-bar", std::to_string(l.bar)},
                      {"data-station", std::to_string(l.station)},
                      {"x", xml_number(l.place.at.x)},
                      {"y", xml_number(l.place.at.y)},
                      {"font-size", xml_number(kDiagramLabelSize, 1)},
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

// The sign legend with the ordinate scale, then the axes and the length
// scale of the plan below it.
void draw_legend(XmlWriter& svg, const Diagram& dg, double height, double magnitude) {
  const double y = dg.frame.page_height - 60.0;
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
  const std::string unit = dg.unit().empty() ? "" : " " + dg.unit();
  draw_text(svg, {270.0, y},
            "ORDENADAS NORMAIS A BARRA, POSITIVAS A ESQUERDA DE QUEM VAI DO NO INICIAL AO "
            "FINAL;  " +
                format_value(magnitude) + unit + " = " + xml_number(height, 0) + " px",
            11.0, TextAnchor::kStart, "legend", false);
  svg.close();
  draw_axes_and_scale(svg, {16.0, dg.frame.page_height - 14.0}, dg.frame.scale, dg.options.units);
}

void draw_supports(XmlWriter& svg, const Diagram& dg, const NodeDirections& room,
                   const std::vector<ReactionBlock>& reactions) {
  const double unit = symbol_unit(dg.plan, dg.frame, kDiagramSymbolUnit);
  svg.open("g", {{"class", "supports"}});
  for (const ReactionBlock& r : reactions) {
    std::string tooltip = "NO " + std::to_string(r.node) + ":";
    for (const std::string& line : r.lines) tooltip += " " + line;
    draw_support(svg, dg.frame.node(dg.plan, r.node), dg.plan.node(r.node), r.node, unit,
                 room.free(r.node)[0], tooltip);
  }
  svg.close();
}

std::string subtitle(std::string_view source, const Diagram& dg, const Extremes& extremes) {
  std::string t(source);
  const std::string selection = dg.options.bars.title();
  if (!selection.empty()) t += " | " + selection;
  return t + " | " + extremes_text(extremes, dg.unit());
}

}  // namespace

std::string draw_force_diagram(const GridPlan& plan, const CaseResults& results, ForceKind kind,
                               std::string_view source, const PictureOptions& options) {
  GRELHA_CHECK(results.stations.size() == plan.bars.size(), "station values not one set a bar");
  GRELHA_CHECK(results.resultants.size() == plan.nodes.size(), "resultants not one a node");
  Diagram dg{plan, results, kind, options, fit_plan(plan, kDrawingWidth, kDrawingHeight), {}, {}};
  const double height = ordinate_height(plan, dg.frame);
  const double label_room = kLabelRoom + (options.units.given() ? kUnitRoom : 0.0);
  place_on_page(dg.frame, height + label_room, kHeader, kFooter, kMinPageWidth);
  dg.drawn = options.bars.drawn(plan);
  dg.compact = plan.bar_count() > kDetailedBarLimit;
  const Extremes extremes = find_extremes(results, kind, dg.drawn);
  const double magnitude = extremes.magnitude();
  dg.factor = magnitude > 0.0 ? height / magnitude : 0.0;
  for (int32_t b = 1; b <= plan.bar_count(); ++b) dg.bars.push_back(page_bar(dg.frame, plan, b));

  XmlWriter svg;
  begin_page(svg, dg.frame,
             {"GRELHA: " + trimmed_text(plan.grid_name) + " | CASO: " +
                  trimmed_text(results.case_name) + " | " + force_title(kind) +
                  options.units.bracketed(force_kind_row(kind).dimension),
              subtitle(source, dg, extremes)});
  draw_outlines(svg, dg);
  draw_axes_of_bars(svg, dg);
  const NodeDirections room(dg.frame, plan);
  std::vector<ReactionBlock> reactions =
      place_reactions(dg.frame, plan, results, room,
                      occupation(plan, results, kind, dg.bars, dg.factor, dg.drawn), options.units);
  // A dense grid keeps its reactions in the tooltips of the supports and
  // writes only the two extremes of the whole grid.
  if (dg.compact) {
    for (ReactionBlock& r : reactions) r.places.clear();
  }
  draw_supports(svg, dg, room, reactions);
  svg.open("g", {{"class", "hinges"}});
  for (int32_t b = 1; b <= plan.bar_count(); ++b) draw_hinges(svg, dg.frame, plan, b, 3.0);
  svg.close();
  draw_extreme_labels(svg, dg.compact ? place_grid_extreme_labels(dg.bars, dg.factor, extremes)
                                      : place_extreme_labels(plan, results, kind, dg.bars,
                                                             dg.factor, magnitude, reactions,
                                                             dg.drawn));
  draw_reactions(svg, reactions);
  draw_legend(svg, dg, height, magnitude);
  end_page(svg);
  return svg.document();
}

}  // namespace grelha
