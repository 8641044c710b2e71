// The parts of a diagram's page that every diagram along the bars shares.
#include "pictures/diagram_page.h"

#include "pictures/bar_axis.h"
#include "pictures/diagram_scale.h"
#include "pictures/plan_axes.h"
#include "pictures/support_symbols.h"
#include "pictures/svg_page.h"
#include "pictures/svg_path.h"
#include "pictures/svg_text.h"
#include "pictures/text_place.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// Lays out the page that diagrams along the bars share and writes its common parts as SVG. The
// DiagramPage constructor settles the frame, the scale of the ordinates and the margins, then
// places the bars; the drawing functions read that state. begin_diagram_page may still move the
// drawing when the titles take another number of lines than assumed, so whatever reads page
// coordinates, such as the labels and their obstacles, belongs after it. Bars and nodes are
// numbered from 1 and indexed at number - 1, and a factor of 0 means that no ordinate is drawn.
constexpr double kFooter = 104.0;    // the keys, the meaning and scale of the ordinates, the axes
constexpr double kLabelRoom = 50.0;  // beyond the largest ordinate
constexpr double kUnitRoom = 35.0;   // more of it for the units after the values
constexpr double kLegendLine = 14.0;
constexpr double kLegendSize = 10.0;

constexpr const char* kBarColour = "#7a7a7a";
constexpr const char* kOtherBarColour = "#c8c8c8";  // a bar whose diagram is not drawn

// Each value comes with a space before it, so the list can follow a colon, MAXIMO or MINIMO
// directly.
std::string values_text(const std::array<float, kStationCount>& values) {
  std::string t;
  for (float v : values) t += " " + format_value(static_cast<double>(v));
  return t;
}

// "BARRA b (NOS i - j) M [kN·m]: v0 ... v10", for an envelope with the
// largest values, then the smallest.
std::string bar_tooltip(const DiagramPage& page, int32_t b) {
  const PlanBar& bar = page.plan.bar(b);
  std::string t = "BARRA " + std::to_string(b) + " (NOS " + std::to_string(bar.start) + " - " +
                  std::to_string(bar.end) + ") " + force_letter(page.kind) +
                  page.options.units.bracketed(force_kind_row(page.kind).dimension) + ":";
  if (!page.curves.envelope()) return t + values_text(page.curves.high(b));
  return t + " MAXIMO" + values_text(page.curves.high(b)) + " | MINIMO" +
         values_text(page.curves.low(b));
}

}  // namespace

// The order of the steps matters: the extremes need the bars drawn, the factor needs the extremes,
// fitted_margins reads drawn and factor, and place uses the margins and fills bars. Plan, options
// and curves are kept as references and have to outlive the page.
DiagramPage::DiagramPage(const GridPlan& grid, ForceKind force, const PictureOptions& chosen,
                         const StationCurves& values)
    : plan(grid), kind(force), options(chosen), curves(values), frame(fit_drawing(grid)) {
  // The drawing as wide as the page leaves beside the room round the
  // nodes, whose ordinates follow the scale: a few rounds settle it.
  const double room = kLabelRoom + (options.units.given() ? kUnitRoom : 0.0);
  // At least the room of a reaction's line beside its support symbol.
  const double reactions =
      3.0 * kDiagramSymbolUnit + text_width(kReactionSize, options.units.given() ? 18 : 12) + 4.0;
  // The height follows the scale of the frame, and the frame gets the width that the margins
  // leave, so each is worked out from the other's last value. The bound of a quarter of
  // kDrawingWidth leaves a drawing even where the margins would take up the whole page.
  for (int round = 0; round < 4; ++round) {
    height = ordinate_height(plan, frame);
    margin = std::max(height + room, reactions);
    frame = fit_plan(plan, std::max(kMinPageWidth - 2.0 * margin, 0.25 * kDrawingWidth),
                     kDrawingHeight);
  }
  // Measured once more because the last round changed the frame after taking the height; without
  // this the ordinates would belong to the frame before it.
  height = ordinate_height(plan, frame);
  margin = std::max(height + room, reactions);
  drawn = options.bars.drawn(plan);
  compact = plan.bar_count() > kDetailedBarLimit;
  extremes = find_extremes(curves, drawn);
  const double magnitude = extremes.magnitude();
  // With a height of 60 and a largest magnitude of 80 the factor is 0.75, and a value of 40 gets
  // an ordinate 30 long. When all values are zero the factor is 0 instead of a division by zero,
  // and the code below tests for that.
  factor = magnitude > 0.0 ? height / magnitude : 0.0;
  // Has to come before place, because the tips are measured from a plan whose corner is still at
  // the origin of the page.
  margins = fitted_margins(room, reactions);
  place(kMinPageWidth);
}

// Follows the tips of the bars drawn and keeps the farthest reach past each side of the plan, then
// adds the room for the texts. The reaches start at 0, so tips inside the plan do not lessen a
// margin, and with nothing drawn the least room remains. With left = 12 and room = 50 the left
// margin is 62, unless reactions asks for more.
PageMargins DiagramPage::fitted_margins(double room, double reactions) const {
  // Where the tips of the ordinates reach beyond the nodes, the frame
  // placed at the page's corner.
  double up = 0.0, down = 0.0, left = 0.0, right = 0.0;
  const double width = frame.plan_width * frame.scale;
  const double depth = frame.plan_height * frame.scale;
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    if (!drawn[static_cast<size_t>(b - 1)] || factor == 0.0) continue;
    const PageBar g = page_bar(frame, plan, b);
    // Both curves are followed, because the smallest values of an envelope can reach out on the
    // other side of the bar from its largest.
    for (const auto* values : {&curves.high(b), &curves.low(b)}) {
      for (int k = 0; k < kStationCount; ++k) {
        // The stations divide the bar into kStationCount - 1 equal steps: of 11 stations, number 5
        // is at t = 0.5.
        const double t = static_cast<double>(k) / (kStationCount - 1);
        const PagePoint tip =
            g.tip(t, static_cast<double>((*values)[static_cast<size_t>(k)]) * factor);
        // Page y runs downwards, so a negative y lies above the plan and a y greater than depth
        // below it.
        up = std::max(up, -tip.y);
        down = std::max(down, tip.y - depth);
        left = std::max(left, -tip.x);
        right = std::max(right, tip.x - width);
      }
    }
  }
  // Above and below: two lines of values beyond the tips, or a block of
  // three reactions beside a support.
  constexpr double kEndRoom = 3.0 * 12.0 + 3.0 * kDiagramSymbolUnit;
  return {std::max(left + room, reactions), std::max(right + room, reactions),
          std::max(up + 2.0 * kDiagramLabelSize + 8.0, kEndRoom),
          std::max(down + 2.0 * kDiagramLabelSize + 8.0, kEndRoom)};
}

// Uses bars and frame as the last call of place left them; obstacles taken before another call no
// longer match the drawing.
Obstacles DiagramPage::obstacles() const {
  Obstacles o;
  for (const PageBar& g : bars) o.add_segment(g.p1, g.p2);
  for (const Extreme* e : {&extremes.largest, &extremes.smallest}) {
    // An extreme with bar 0 names no bar and must be skipped before it serves as an index.
    if (e->bar == 0 || factor == 0.0) continue;
    const PageBar& g = bars[static_cast<size_t>(e->bar - 1)];
    o.add_symbol(g.tip(static_cast<double>(e->station) / (kStationCount - 1), e->value * factor),
                 3.5 + 0.8);  // the ring and half its stroke
  }
  // The same unit and the same first free direction as in draw_diagram_supports, so that the area
  // kept clear is that of the symbol drawn.
  const double unit = symbol_unit(plan, frame, kDiagramSymbolUnit);
  const NodeDirections room(frame, plan);
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    if (plan.node(n).supported()) o.add_support(frame.node(plan, n), unit, room.free(n)[0]);
  }
  return o;
}

std::string DiagramPage::unit() const { return options.units.of(force_kind_row(kind).dimension); }

// Can be called again: bars is emptied and rebuilt, since its entries hold page coordinates that
// follow the frame. The height and factor of the ordinates stay as the constructor set them.
void DiagramPage::place(double min_width) {
  place_drawing(frame, margins, kFooter, min_width, title_lines);
  bars.clear();
  for (int32_t b = 1; b <= plan.bar_count(); ++b) bars.push_back(page_bar(frame, plan, b));
}

std::string diagram_title(const DiagramPage& page, const std::string& what) {
  return "GRELHA: " + trimmed_text(page.plan.grid_name) + " | " + what + " | " +
         force_title(page.kind) + page.options.units.bracketed(force_kind_row(page.kind).dimension);
}

std::string diagram_subtitle(const DiagramPage& page, std::string_view source) {
  std::string t(source);
  const std::string selection = page.options.bars.title();
  // Without a selection title the part is left out together with its separator.
  if (!selection.empty()) t += " | " + selection;
  return t + " | " + extremes_text(page.extremes, page.unit());
}

void begin_diagram_page(XmlWriter& svg, DiagramPage& page, const std::string& what,
                        std::string_view source) {
  const std::vector<std::string> titles = fitted_titles(
      {diagram_title(page, what), diagram_subtitle(page, source)}, page.frame.page_width);
  // The constructor placed the drawing below a band of title_lines, 3 by default. If the titles
  // come out as 2 lines, the drawing is placed again below a band for 2, asking for at least the
  // present width because the lines were fitted to it.
  if (titles.size() != page.title_lines) {
    page.title_lines = titles.size();
    page.place(page.frame.page_width);
  }
  begin_page(svg, page.frame, titles);
}

void draw_diagram_bars(XmlWriter& svg, const DiagramPage& page) {
  svg.open("g", {{"class", "bars"}});
  if (page.compact) {
    CompactPath drawn, others;
    for (int32_t b = 1; b <= page.plan.bar_count(); ++b) {
      const PageBar& g = page.bars[static_cast<size_t>(b - 1)];
      CompactPath& d = page.drawn[static_cast<size_t>(b - 1)] ? drawn : others;
      d.move_to(g.p1);
      d.line_to(g.p2);
    }
    const auto path = [&](const CompactPath& d, const char* css, const char* colour,
                          const char* width) {
      // When the selection takes in all bars, or none, one of the two paths stays empty and gets
      // no element.
      if (d.empty()) return;
      svg.leaf("path", {{"class", css},
                        {"d", d.data()},
                        {"fill", "none"},
                        {"stroke", colour},
                        {"stroke-width", width}});
    };
    // The other bars go first: SVG paints later elements over earlier ones, so the drawn bars stay
    // on top where they meet.
    path(others, "other-bars", kOtherBarColour, "0.8");
    path(drawn, "drawn-bars", kBarColour, "1");
  } else {
    for (int32_t b = 1; b <= page.plan.bar_count(); ++b) {
      BarStroke stroke;
      const bool drawn = page.drawn[static_cast<size_t>(b - 1)];
      stroke.colour = drawn ? kBarColour : kOtherBarColour;
      stroke.width = drawn ? 1.6 : 1.2;
      draw_bar_axis(svg, page.frame, page.plan, b, stroke, bar_tooltip(page, b));
    }
  }
  svg.close();
}

void draw_diagram_supports(XmlWriter& svg, const DiagramPage& page, const NodeDirections& room,
                           const std::vector<std::string>& tooltips) {
  // The tooltips are indexed by node number, not by a count of supports, so the vector needs
  // places for the unsupported nodes too.
  const double unit = symbol_unit(page.plan, page.frame, kDiagramSymbolUnit);
  svg.open("g", {{"class", "supports"}});
  for (int32_t n = 1; n <= page.plan.node_count(); ++n) {
    if (!page.plan.node(n).supported()) continue;
    draw_support(svg, page.frame.node(page.plan, n), page.plan.node(n), n, unit, room.free(n)[0],
                 tooltips[static_cast<size_t>(n - 1)]);
  }
  svg.close();
}

void draw_diagram_hinges(XmlWriter& svg, const DiagramPage& page) {
  svg.open("g", {{"class", "hinges"}});
  for (int32_t b = 1; b <= page.plan.bar_count(); ++b) {
    draw_hinges(svg, page.frame, page.plan, b, 3.0);
  }
  svg.close();
}

std::vector<Label> diagram_labels(const DiagramPage& page,
                                  const std::vector<ReactionBlock>& reactions) {
  // The compact form labels the grid's extremes alone and does not use the reactions. Both forms
  // pass the obstacles of the page as it is placed now.
  if (page.compact) {
    return place_grid_extreme_labels(page.frame, page.bars, page.factor, page.extremes,
                                     page.obstacles());
  }
  return place_extreme_labels(page.frame, page.plan, page.curves, page.bars, page.factor,
                              page.extremes.magnitude(), reactions, page.drawn, page.obstacles());
}

void draw_diagram_labels(XmlWriter& svg, const std::vector<Label>& labels) {
  svg.open("g", {{"class", "extremes"}});
  for (const Label& l : labels) {
    // With paint-order set to stroke, the white outline lies beneath the fill and clears a halo
    // round the digits where they cross a line.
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

void draw_extreme_marks(XmlWriter& svg, const DiagramPage& page) {
  svg.open("g", {{"class", "extreme-marks"}});
  for (const Extreme* e : {&page.extremes.largest, &page.extremes.smallest}) {
    if (e->bar == 0 || page.factor == 0.0) continue;
    const PageBar& g = page.bars[static_cast<size_t>(e->bar - 1)];
    const PagePoint tip =
        g.tip(static_cast<double>(e->station) / (kStationCount - 1), e->value * page.factor);
    // The radius of 3.5 and the stroke of 1.6 are what obstacles() keeps clear as 3.5 + 0.8;
    // change them together.
    svg.leaf("circle", {{"class", "extreme-mark"},
                        {"data-bar", std::to_string(e->bar)},
                        {"data-station", std::to_string(e->station)},
                        {"cx", xml_number(tip.x)},
                        {"cy", xml_number(tip.y)},
                        {"r", "3.5"},
                        {"fill", "#ffffff"},
                        {"fill-opacity", "0.6"},
                        {"stroke", e->value > 0.0 ? kPositiveColour : kNegativeColour},
                        {"stroke-width", "1.6"}});
  }
  svg.close();
}

void draw_diagram_legend(XmlWriter& svg, const DiagramPage& page,
                         const std::vector<LegendKey>& keys) {
  // The lines are set from the bottom edge of the page: the keys 80 above it, the meaning 66, the
  // scale 52 and the axes 10, all inside the 104 of kFooter. Another line, or a larger
  // kLegendLine, has to fit in there.
  const double y = page.frame.page_height - 80.0;
  svg.open("g", {{"class", "legend"}});
  for (const LegendKey& key : keys) {
    if (key.swatch == LegendKey::Swatch::kTextOnly) {
      draw_text(svg, {key.x, y}, key.text, kLegendSize, TextAnchor::kStart, "legend", false,
                key.colour);
      continue;
    }
    if (key.swatch == LegendKey::Swatch::kRing) {
      // Ring, rectangle and stroke share a cell 22 wide, centred 4 above the baseline: the ring's
      // centre is at x + 11, the rectangle runs from y - 10 to y + 2. The text starts at x + 28,
      // clear of it.
      svg.leaf("circle", {{"cx", xml_number(key.x + 11.0)},
                          {"cy", xml_number(y - 4.0)},
                          {"r", "3.5"},
                          {"fill", "none"},
                          {"stroke", key.colour},
                          {"stroke-width", "1.6"}});
    } else if (key.swatch == LegendKey::Swatch::kFill) {
      svg.leaf("rect", {{"x", xml_number(key.x)},
                        {"y", xml_number(y - 10.0)},
                        {"width", "22"},
                        {"height", "12"},
                        {"fill", key.colour},
                        {"fill-opacity", "0.35"},
                        {"stroke", key.colour}});
    } else {
      svg.leaf("path", {{"d", "M " + xml_number(key.x) + " " + xml_number(y - 4.0) + " h 22"},
                        {"stroke", key.colour},
                        {"stroke-width", "2"}});
    }
    draw_text(svg, {key.x + 28.0, y}, key.text, kLegendSize, TextAnchor::kStart, "legend", false);
  }
  const std::string unit = page.unit().empty() ? "" : " " + page.unit();
  const std::string meaning =
      "ORDENADAS NORMAIS A BARRA, POSITIVAS A ESQUERDA DE QUEM VAI DO NO INICIAL AO FINAL";
  // One pair of numbers gives the whole scale, because factor is height / magnitude and the
  // largest magnitude is therefore drawn exactly height long.
  const std::string scale =
      page.factor > 0.0 ? "ESCALA DAS ORDENADAS: " + format_value(page.extremes.magnitude()) +
                              unit + " = " + xml_number(page.height, 0) + " px"
                        : "TODOS OS VALORES NULOS: NENHUMA ORDENADA DESENHADA";
  draw_text(svg, {kPageMargin, y + kLegendLine}, meaning, kLegendSize, TextAnchor::kStart, "legend",
            false);
  draw_text(svg, {kPageMargin, y + 2.0 * kLegendLine}, scale, kLegendSize, TextAnchor::kStart,
            "legend", false);
  svg.close();
  draw_axes_and_scale(svg, {kPageMargin, page.frame.page_height - 10.0}, page.frame.scale,
                      page.options.units);
}

}  // namespace grelha
