// Drawing the diagram of one force of a load case: the filled outlines,
// the bar axes, the support symbols, the hinges, the placed texts and the
// legend, in that order.
#include "pictures/force_diagram.h"

#include <cassert>
#include <vector>

#include "pictures/bar_axis.h"
#include "pictures/diagram_labels.h"
#include "pictures/diagram_outline.h"
#include "pictures/diagram_scale.h"
#include "pictures/force_extremes.h"
#include "pictures/node_directions.h"
#include "pictures/page_bar.h"
#include "pictures/support_symbols.h"
#include "pictures/svg_page.h"
#include "pictures/value_text.h"

namespace grelha {
namespace {

constexpr double kDrawingWidth = 1000.0;
constexpr double kDrawingHeight = 700.0;
constexpr double kHeader = 64.0;
constexpr double kFooter = 44.0;
constexpr double kLabelRoom = 50.0;  // beyond the largest ordinate
constexpr double kMinPageWidth = 900.0;

constexpr const char* kPositiveColour = "#1f5fbf";
constexpr const char* kNegativeColour = "#c62828";
constexpr const char* kReactionColour = "#0b6e4f";
constexpr const char* kBarColour = "#7a7a7a";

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

}  // namespace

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
    draw_support(svg, frame.node(plan, r.node), plan.node(r.node), r.node, kDiagramSymbolUnit,
                 room.free(r.node)[0], tooltip);
  }
  svg.close();
  svg.open("g", {{"class", "hinges"}});
  for (int32_t b = 1; b <= plan.bar_count(); ++b) draw_hinges(svg, frame, plan, b, 3.0);
  svg.close();
  draw_extreme_labels(svg, place_extreme_labels(plan, results, kind, bars, factor, magnitude,
                                                reactions));
  draw_reactions(svg, reactions);
  draw_sign_legend(svg, frame, height, magnitude);
  end_page(svg);
  return svg.document();
}

}  // namespace grelha
