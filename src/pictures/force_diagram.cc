// Drawing the diagram of one force of a load case: the filled outlines,
// the bar axes, the support symbols, the hinges, the placed texts and the
// legend, in that order, on the page that every diagram along the bars
// shares.
#include "pictures/force_diagram.h"

#include <cmath>
#include <vector>

#include "pictures/diagram_outline.h"
#include "pictures/diagram_page.h"
#include "pictures/svg_page.h"
#include "pictures/svg_path.h"
#include "pictures/svg_text.h"
#include "run/check.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

constexpr const char* kReactionColour = "#0b6e4f";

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
void add_outlines(const DiagramPage& dg, int32_t b, std::string& positive, std::string& negative) {
  for (const DiagramPiece& piece : diagram_pieces(dg.curves.high(b))) {
    std::string& d = piece.sign > 0 ? positive : negative;
    d += (d.empty() ? "" : " ") +
         outline_path(dg.bars[static_cast<size_t>(b - 1)], piece, dg.factor);
  }
}

// The same in the compact form, where a bar is a few page units long and
// the tips that no eye sees apart are left out.
void add_outlines(const DiagramPage& dg, int32_t b, CompactPath& positive, CompactPath& negative) {
  const PageBar& g = dg.bars[static_cast<size_t>(b - 1)];
  for (const DiagramPiece& piece : diagram_pieces(dg.curves.high(b))) {
    CompactPath& d = piece.sign > 0 ? positive : negative;
    std::vector<PagePoint> tips;
    for (const StationPoint& p : piece.points) tips.push_back(g.tip(p.t, p.value * dg.factor));
    d.move_to(g.base(piece.points.front().t));
    d.line_through(tips);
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
void draw_outlines(XmlWriter& svg, const DiagramPage& dg) {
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

}  // namespace

std::string draw_force_diagram(const GridPlan& plan, const CaseResults& results, ForceKind kind,
                               std::string_view source, const PictureOptions& options) {
  GRELHA_CHECK(results.stations.size() == plan.bars.size(), "station values not one set a bar");
  GRELHA_CHECK(results.resultants.size() == plan.nodes.size(), "resultants not one a node");
  const StationCurves curves = case_curves(results, kind);
  DiagramPage dg(plan, kind, options, curves);

  XmlWriter svg;
  begin_diagram_page(svg, dg, "CASO: " + trimmed_text(results.case_name), source);
  draw_outlines(svg, dg);
  draw_diagram_bars(svg, dg);
  const NodeDirections room(dg.frame, plan);
  std::vector<ReactionBlock> reactions = place_reactions(
      dg.frame, plan, results, room, occupation(plan, curves, dg.bars, dg.factor, dg.drawn),
      options.units, dg.obstacles());
  std::vector<std::string> tooltips(plan.nodes.size());
  for (const ReactionBlock& r : reactions) {
    std::string& t = tooltips[static_cast<size_t>(r.node - 1)];
    t = "NO " + std::to_string(r.node) + ":";
    for (const std::string& line : r.lines) t += " " + line;
  }
  // A dense grid keeps its reactions in the tooltips of the supports and
  // writes only the two extremes of the whole grid.
  if (dg.compact) {
    for (ReactionBlock& r : reactions) r.places.clear();
  }
  draw_diagram_supports(svg, dg, room, tooltips);
  draw_diagram_hinges(svg, dg);
  draw_extreme_marks(svg, dg);
  draw_diagram_labels(svg, diagram_labels(dg, reactions));
  draw_reactions(svg, reactions);
  using Swatch = LegendKey::Swatch;
  draw_diagram_legend(svg, dg,
                      {{16.0, Swatch::kFill, kPositiveColour, "POSITIVO"},
                       {106.0, Swatch::kFill, kNegativeColour, "NEGATIVO"},
                       {200.0, Swatch::kTextOnly, kReactionColour, "REACOES"},
                       {280.0, Swatch::kRing, "#555555", kExtremeKey}});
  end_page(svg);
  return svg.document();
}

}  // namespace grelha
