// Drawing the envelope of one force: the bands between the curves, then on
// the diagram page of grelha-svg the bar axes, supports, hinges, extreme
// values and legend.
#include "envelope/envelope_picture.h"

#include "envelope/envelope_lines.h"
#include "pictures/diagram_page.h"
#include "pictures/girder_elevation.h"
#include "pictures/svg_page.h"
#include "pictures/svg_path.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

constexpr const char* kBandColour = "#8a8a8a";

// Pairs the force a picture shows with the quantity the results are stored by. The two lists are
// ordered differently, moment first in the pictures and shear first in the results, so a cast from
// one to the other would draw the wrong force.
struct ForceQuantity {
  ForceKind kind;
  Quantity quantity;
};
constexpr ForceQuantity kQuantities[] = {
    {ForceKind::kMoment, Quantity::kMoment},
    {ForceKind::kShear, Quantity::kShear},
    {ForceKind::kTorque, Quantity::kTorque},
};

// The largest and the smallest values of the force at the stations of
// every bar.
StationCurves set_curves(const EnvelopeReport& report, size_t set, Quantity q) {
  // Gathers the curves bar by bar from the set's flat arrays. Every bar is added, even one that
  // will not be drawn, so that bar b is found at b - 1.
  const ResultSet& s = report.sets[set];
  StationCurves c;
  for (int32_t b = 1; b <= report.layout.bar_count; ++b) {
    std::array<float, kStationCount> high{}, low{};
    for (int k = 0; k < kStationCount; ++k) {
      const size_t i = report.layout.bar(b, q, k);
      high[static_cast<size_t>(k)] = s.largest[i];
      low[static_cast<size_t>(k)] = s.smallest[i];
    }
    c.largest.push_back(high);
    c.smallest.push_back(low);
  }
  return c;
}

// The path data of a curve along bar b, and of the band between the two
// curves: out along the largest, back along the smallest.
std::vector<PagePoint> curve_points(const DiagramPage& page, int32_t b, bool largest) {
  const PageBar& g = page.bars[static_cast<size_t>(b - 1)];
  const auto& values = largest ? page.curves.high(b) : page.curves.low(b);
  std::vector<PagePoint> points;
  for (int k = 0; k < kStationCount; ++k) {
    // Goes from exactly 0 at the first station to exactly 1 at the last; with eleven stations,
    // station 5 lies at 0.5. The cast keeps the division from being one of integers, which would
    // give 0 at all but the last.
    const double t = static_cast<double>(k) / (kStationCount - 1);
    // The value times the page's factor is the distance of the point from the bar's axis, so both
    // curves of a bar share one scale.
    points.push_back(g.tip(t, static_cast<double>(values[static_cast<size_t>(k)]) * page.factor));
  }
  return points;
}

std::vector<PagePoint> band_points(const DiagramPage& page, int32_t b) {
  std::vector<PagePoint> band = curve_points(page, b, true);
  const std::vector<PagePoint> low = curve_points(page, b, false);
  // The smallest curve is added backwards, so the end of one curve joins the end of the other.
  // Added forwards, the outline would cross itself from the last station back to the first.
  band.insert(band.end(), low.rbegin(), low.rend());
  return band;
}

void band_path(XmlWriter& svg, const std::string& d) {
  svg.leaf("path", {{"class", "band"},
                    {"d", d},
                    {"fill", kBandColour},
                    {"fill-opacity", "0.22"},
                    {"stroke", "none"}});
}

// Colour and class follow which curve it is, not the sign of its values: a largest curve that is
// negative along the whole bar still has the colour of the maximum in the legend.
void curve_path(XmlWriter& svg, const std::string& d, bool largest, const char* width) {
  svg.leaf("path", {{"class", largest ? "largest" : "smallest"},
                    {"d", d},
                    {"fill", "none"},
                    {"stroke", largest ? kPositiveColour : kNegativeColour},
                    {"stroke-width", width},
                    {"stroke-linejoin", "round"}});
}

void add_line(CompactPath& d, const std::vector<PagePoint>& points, bool closed) {
  // points must not be empty. The move starts a new piece of the path, so the shapes of several
  // bars can share one path without a line joining them.
  d.move_to(points.front());
  d.line_through(points);
  if (closed) d.close();
}

// One <g class="envelope" data-bar="b"> per bar with its band and its two
// curves; in the compact form one path for all bands and one for each
// curve.
void draw_curves(XmlWriter& svg, const DiagramPage& page) {
  svg.open("g", {{"class", "envelopes"}});
  // With a factor of 0 each curve would fall on its bar's axis, so none is drawn; the group is
  // still written, empty.
  if (page.factor != 0.0) {
    CompactPath bands, highs, lows;
    for (int32_t b = 1; b <= page.plan.bar_count(); ++b) {
      if (!page.drawn[static_cast<size_t>(b - 1)]) continue;
      // The compact form only collects here and writes after the loop, which also puts all the
      // bands beneath all the curves.
      if (page.compact) {
        add_line(bands, band_points(page, b), true);
        add_line(highs, curve_points(page, b, true), false);
        add_line(lows, curve_points(page, b, false), false);
        continue;
      }
      svg.open("g", {{"class", "envelope"}, {"data-bar", std::to_string(b)}});
      band_path(svg, polyline(band_points(page, b), true));
      // The curves come after the band, so they are painted over its edge.
      for (bool largest : {true, false}) {
        curve_path(svg, polyline(curve_points(page, b, largest), false), largest, "1.4");
      }
      svg.close();
    }
    // Empty when the bars were written one by one, so nothing is drawn twice.
    if (!bands.empty()) {
      band_path(svg, bands.data());
      curve_path(svg, highs.data(), true, "0.8");
      curve_path(svg, lows.data(), false, "0.8");
    }
  }
  svg.close();
}

// "NO n: Fz a..b", the range of each held resultant, with its unit.
std::vector<std::string> support_tooltips(const EnvelopeReport& report, size_t set,
                                          const Units& units) {
  static const char* const kNames[kResultantCount] = {"Fz", "Mx", "My"};
  const GridPlan& plan = *report.plan;
  const ResultSet& s = report.sets[set];
  // One text for each node, node n at n - 1; those without support keep an empty one, so the
  // numbering holds.
  std::vector<std::string> tooltips(plan.nodes.size());
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    const PlanNode& node = plan.node(n);
    if (!node.supported()) continue;
    std::string& t = tooltips[static_cast<size_t>(n - 1)];
    t = "NO " + std::to_string(n) + ":";
    for (int c = 0; c < kResultantCount; ++c) {
      if (node.support[static_cast<size_t>(c)] == Support::kFree) continue;
      const size_t i = report.layout.node(n, c);
      // The smallest comes first: a force from -12 to 85 at node 3 reads "NO 3: Fz -12 a 85",
      // followed by the unit.
      t += std::string(" ") + kNames[c] + " " + format_value(static_cast<double>(s.smallest[i])) +
           " a " + format_value(static_cast<double>(s.largest[i])) +
           units.after_value(kResultantUnits[c]);
    }
  }
  return tooltips;
}

}  // namespace

Quantity quantity_of(ForceKind kind) {
  for (const ForceQuantity& f : kQuantities) {
    if (f.kind == kind) return f.quantity;
  }
  // Reached only by a kind the table above does not hold; a new kind needs its own row there, or
  // it is drawn with the moments.
  return Quantity::kMoment;
}

std::string draw_envelope_picture(const EnvelopeReport& report, size_t set, ForceKind kind,
                                  std::string_view source) {
  const GridPlan& plan = *report.plan;
  const Quantity q = quantity_of(kind);
  const StationCurves curves = set_curves(report, set, q);
  DiagramPage page(plan, kind, report.options, curves);
  const auto name_origin = [&](Extreme& e, bool largest) {
    // Bar 0 means that no extreme was found, and there is then no entry whose origin could be
    // asked for.
    if (e.bar != 0)
      e.by = origin(report.sets, set, report.layout.bar(e.bar, q, e.station), largest);
  };
  // The page has already found the bar and station of the extremes from the curves; what gives
  // them is known only to the report, so it is added here, before anything is drawn.
  name_origin(page.extremes.largest, true);
  name_origin(page.extremes.smallest, false);

  const ResultSet& s = report.sets[set];
  XmlWriter svg;
  begin_diagram_page(
      svg, page, (s.kind == ResultSet::Kind::kEnvelope ? "ENVOLTORIA: " : "COMBINACAO: ") + s.name,
      source);
  // SVG paints in the order of the document: the bands and curves go first, so that bars,
  // supports, hinges, marks and labels lie over them.
  draw_curves(svg, page);
  draw_diagram_bars(svg, page);
  draw_diagram_supports(svg, page, NodeDirections(page.frame, plan),
                        support_tooltips(report, set, report.options.units));
  draw_diagram_hinges(svg, page);
  draw_extreme_marks(svg, page);
  draw_diagram_labels(svg, diagram_labels(page, {}));
  using Swatch = LegendKey::Swatch;
  draw_diagram_legend(svg, page,
                      {{16.0, Swatch::kStroke, kPositiveColour, "MAXIMO"},
                       {106.0, Swatch::kStroke, kNegativeColour, "MINIMO"},
                       {200.0, Swatch::kRing, "#555555", kExtremeKey}});
  end_page(svg);
  return svg.document();
}

std::vector<std::string> draw_envelope_girders(const EnvelopeReport& report, size_t set,
                                               std::string_view source) {
  if (report.girders.empty()) return {};
  // The curves are gathered once for all the girders, in the order of kForceKinds.
  const StationCurves curves[3] = {set_curves(report, set, quantity_of(kForceKinds[0].kind)),
                                   set_curves(report, set, quantity_of(kForceKinds[1].kind)),
                                   set_curves(report, set, quantity_of(kForceKinds[2].kind))};
  // Holds pointers into the array above, which must therefore live until the last elevation is
  // drawn.
  const GirderForces forces{{&curves[0], &curves[1], &curves[2]}};
  const ResultSet& s = report.sets[set];
  const std::string what =
      (s.kind == ResultSet::Kind::kEnvelope ? "ENVOLTORIA: " : "COMBINACAO: ") + s.name;
  std::vector<std::string> pictures;
  for (size_t g = 0; g < report.girders.size(); ++g) {
    // The elevations keep the order of report.girders and are numbered from 1.
    pictures.push_back(draw_girder_elevation(*report.plan, report.girders[g], g + 1, forces, what,
                                             source, report.options));
  }
  return pictures;
}

}  // namespace grelha
