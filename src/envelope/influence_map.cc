// Influence surfaces over the plan and their outputs.
#include "envelope/influence_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "envelope/plan_bars.h"
#include "envelope/vehicle_positions.h"
#include "influence/influence_field.h"
#include "kit/csv_writer.h"
#include "kit/units.h"
#include "pictures/svg_page.h"
#include "pictures/svg_text.h"
#include "pictures/xml_writer.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// Indexed by q.which from 0, the number that is also cast to StationForce, so the order must
// follow that enumeration. The two tables below are indexed by q.which - 1, as directions count
// from 1.
constexpr const char* kStationNames[3] = {"ESFORCO CORTANTE", "MOMENTO FLETOR", "MOMENTO TORCOR"};
constexpr const char* kDirectionNames[3] = {"FORCA Z", "MOMENTO X", "MOMENTO Y"};
constexpr const char* kDisplacementNames[3] = {"DESLOCAMENTO Z", "ROTACAO X", "ROTACAO Y"};

// The response of the request in the engine's order, and what it is.
size_t response_of(const InfluenceRequest& q, const AnalysisModel& model,
                   const EnvelopeInput& input, std::string& title, Dimension& dimension) {
  const ResponseLayout layout{model.bar_count(), model.node_count()};
  const bool bar = q.kind == InfluenceRequest::Kind::kStation;
  const int32_t count = bar ? model.bar_count() : model.node_count();
  // The number comes from the engineer's input and is checked here, before the layout turns it
  // into an index. Bars and nodes have separate limits.
  if (q.item < 1 || q.item > count) {
    input_error(input.file_name, q.line,
                "INFLUENCE " + q.name + ": " + (bar ? "bar " : "node ") + std::to_string(q.item) +
                    " is not one of the structure's (1 to " + std::to_string(count) + ")");
  }
  switch (q.kind) {
    case InfluenceRequest::Kind::kStation:
      title = std::string(kStationNames[q.which]) + " NA BARRA " + std::to_string(q.item) +
              ", SECAO " + std::to_string(q.station) + "/10";
      // Of the three station forces only the shear is a force; likewise below, only direction 1 is
      // a force or a length, the other two being moments or rotations.
      dimension = q.which == 0 ? Dimension::kForce : Dimension::kMoment;
      return layout.station(q.item, static_cast<StationForce>(q.which), q.station);
    case InfluenceRequest::Kind::kReaction:
      title = std::string("REACAO ") + kDirectionNames[q.which - 1] + " NO NO " +
              std::to_string(q.item);
      dimension = q.which == 1 ? Dimension::kForce : Dimension::kMoment;
      return layout.resultant(q.item, q.which);
    case InfluenceRequest::Kind::kDisplacement:
      title = std::string(kDisplacementNames[q.which - 1]) + " DO NO " + std::to_string(q.item);
      dimension = q.which == 1 ? Dimension::kLength : Dimension::kRotation;
      return layout.displacement(q.item, q.which);
  }
  return 0;
}

// The value under a unit downward load at p; NaN off the deck.
double unit_load_value(const InfluenceField& field, const DeckPlan& deck, const Sharing& sharing,
                       PlanPoint p) {
  const PointRule rule = deck.rule_at(p, sharing);
  // NaN is the mark for "no deck here" in the whole map: the extremes skip it, the CSV leaves the
  // field blank and the picture leaves a gap.
  if (rule.kind == PointRule::Kind::kOff) return std::numeric_limits<double>::quiet_NaN();
  std::vector<DualShare> shares;
  deck.shares(rule, sharing, Dual(p.x), Dual(p.y), shares);
  std::vector<BarForce8> forces;
  // The deck rule may share the load among several bars. The minus sign makes each share act
  // downward, and the field gives the response to all of them together.
  for (const DualShare& s : shares) forces.push_back({s.bar, -s.fraction, s.ratio, Dual(0.0)});
  return field.value(forces);
}

// Blue for the negative values, red for the positive, white at 0.
std::string colour(double value, double scale) {
  // With a scale of 0, a surface that is zero everywhere, t stays 0 and the colour is white
  // instead of a division by zero.
  const double t = scale > 0.0 ? std::clamp(value / scale, -1.0, 1.0) : 0.0;
  const auto channel = [](double c) {
    const int v = static_cast<int>(std::lround(255.0 * c));
    const char* digits = "0123456789abcdef";
    return std::string{digits[v / 16], digits[v % 16]};
  };
  // The two other channels fade as the magnitude grows, and the main one darkens slightly. At t =
  // 1 the result is #d60000, at t = 0.5 #eb8080, at t = -1 #0000d6.
  const double fade = 1.0 - std::fabs(t);
  if (t >= 0.0) return "#" + channel(1.0 - 0.16 * t) + channel(fade) + channel(fade);
  return "#" + channel(fade) + channel(fade) + channel(1.0 + 0.16 * t);
}

}  // namespace

InfluenceMap influence_map(const AnalysisModel& model, const BandMatrix& reduced,
                           const DeckPlan& deck, const GridPlan& plan, const Sharing& sharing,
                           const InfluenceRequest& request, const EnvelopeInput& input) {
  InfluenceMap m;
  // Only the address is kept, so the request must outlive the map; draw_influence reads its name.
  m.request = &request;
  Dimension dimension = Dimension::kForce;
  const size_t response = response_of(request, model, input, m.title, dimension);
  m.dimension = static_cast<int>(dimension);
  // Built once for the response; each point of the grid and of the lane is then only an evaluation
  // of this field.
  const InfluenceField field(model, reduced, response);
  // The limits start inside out so that the first defined node sets all four.
  double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const PlanNode& n : plan.nodes) {
    if (!n.defined) continue;
    x0 = std::min(x0, n.x), y0 = std::min(y0, n.y), x1 = std::max(x1, n.x), y1 = std::max(y1, n.y);
  }
  // The tiny floor keeps the step above zero when the defined nodes all fall on one point.
  const double extent = std::max({x1 - x0, y1 - y0, 1e-300});
  m.step = extent / (kInfluencePoints - 1);
  m.x0 = x0;
  m.y0 = y0;
  // One step serves both directions, so the longer side gets kInfluencePoints points and the
  // shorter one fewer. The 1e-9 saves the last point from rounding: a quotient of 39.9999999999
  // still gives 41 columns.
  m.columns = static_cast<int32_t>(std::floor((x1 - x0) / m.step + 1e-9)) + 1;
  m.rows = static_cast<int32_t>(std::floor((y1 - y0) / m.step + 1e-9)) + 1;
  m.values.resize(static_cast<size_t>(m.columns) * static_cast<size_t>(m.rows));
  bool any = false;
  for (int32_t j = 0; j < m.rows; ++j) {
    for (int32_t i = 0; i < m.columns; ++i) {
      const PlanPoint p{x0 + i * m.step, y0 + j * m.step};
      const double v = unit_load_value(field, deck, sharing, p);
      // Stored row by row, x running fastest; the CSV and the picture use the same index.
      m.values[static_cast<size_t>(j) * static_cast<size_t>(m.columns) + static_cast<size_t>(i)] =
          v;
      if (std::isnan(v)) continue;
      // The first point on the deck sets both extremes, whatever its sign. Later ones must be
      // strictly beyond, so among equal values the place reported is the first met, lowest y and
      // then lowest x.
      if (!any || v > m.largest) m.largest = v, m.at_largest = p;
      if (!any || v < m.smallest) m.smallest = v, m.at_smallest = p;
      any = true;
    }
  }
  // lane_index is used only when the request names a lane. The line is evaluated at the lane's own
  // distances, not interpolated from the grid, and its values do not enter the extremes.
  if (!request.lane.empty()) {
    const Lane& lane = input.lanes[request.lane_index];
    for (double d : lane_distances(lane)) {
      const PlanPoint p{lane.x + d * lane.dx, lane.y + d * lane.dy};
      m.line.push_back({d, p.x, p.y, unit_load_value(field, deck, sharing, p)});
    }
  }
  return m;
}

std::string influence_csv(const InfluenceMap& m, const CsvFormat& format) {
  std::string out = csv_row({"x", "y", "value"}, format);
  for (int32_t j = 0; j < m.rows; ++j) {
    for (int32_t i = 0; i < m.columns; ++i) {
      const double v = m.values[static_cast<size_t>(j) * static_cast<size_t>(m.columns) +
                                static_cast<size_t>(i)];
      // Points off the deck keep their row with an empty value, so the file has rows times columns
      // data rows and can be read back as a grid.
      out += csv_row({CsvField(m.x0 + i * m.step), CsvField(m.y0 + j * m.step),
                      std::isnan(v) ? CsvField(std::string()) : CsvField(v)},
                     format);
    }
  }
  return out;
}

std::string influence_line_csv(const InfluenceMap& m, const CsvFormat& format) {
  std::string out = csv_row({"distance", "x", "y", "value"}, format);
  for (const InfluenceMap::LinePoint& p : m.line) {
    // As in the surface file, a point off the deck keeps its distance and position with an empty
    // value.
    out += csv_row({CsvField(p.distance), CsvField(p.x), CsvField(p.y),
                    std::isnan(p.value) ? CsvField(std::string()) : CsvField(p.value)},
                   format);
  }
  return out;
}

/*
 * draw_influence
 *   The grid's cells coloured by their value (red positive, blue negative,
 *   white 0, the scale the largest magnitude), the contour lines of ten
 *   levels between the extremes by marching squares over the grid, the
 *   bars of the deck over them, and the legend with the extremes.
 */
std::string draw_influence(const InfluenceMap& m, const GridPlan& plan,
                           const PictureOptions& options, const std::string& source) {
  PlanFrame frame = fit_drawing(plan);
  place_drawing(frame, 30.0, 70.0);
  const Dimension dimension = static_cast<Dimension>(m.dimension);
  const std::string unit = options.units.bracketed(dimension);
  XmlWriter svg;
  begin_page(svg, frame,
             {"SUPERFICIE DE INFLUENCIA " + m.request->name + ": " + m.title + unit,
              source + ": CARGA UNITARIA PARA BAIXO EM CADA PONTO"});
  // One scale for both signs, so equal shades mean equal magnitudes: with extremes 3 and -5 the
  // scale is 5, and 3 is drawn at 0.6 of full red.
  const double scale = std::max(std::fabs(m.largest), std::fabs(m.smallest));
  const double cell = m.step * frame.scale;
  const auto value_at = [&](int32_t i, int32_t j) {
    return m
        .values[static_cast<size_t>(j) * static_cast<size_t>(m.columns) + static_cast<size_t>(i)];
  };
  svg.open("g", {{"class", "influence"}});
  for (int32_t j = 0; j < m.rows; ++j) {
    for (int32_t i = 0; i < m.columns; ++i) {
      const double v = value_at(i, j);
      if (std::isnan(v)) continue;
      const PagePoint p = frame.page(m.x0 + i * m.step, m.y0 + j * m.step);
      // Each square is centred on its grid point, so the colouring reaches half a cell beyond the
      // outermost points.
      svg.leaf("rect", {{"x", xml_number(p.x - 0.5 * cell)},
                        {"y", xml_number(p.y - 0.5 * cell)},
                        {"width", xml_number(cell)},
                        {"height", xml_number(cell)},
                        {"fill", colour(v, scale)}});
    }
  }
  svg.close();
  // Contours: each level's crossings of the cells' edges, joined in pairs.
  svg.open(
      "g",
      {{"class", "contours"}, {"stroke", "#333333"}, {"stroke-width", "0.8"}, {"fill", "none"}});
  // Nine levels strictly between the extremes. From -2 to 8, level 3 lies at 1. A flat surface has
  // none, and the second condition stops the loop at once.
  for (int level = 1; level < 10 && m.largest > m.smallest; ++level) {
    const double c = m.smallest + (m.largest - m.smallest) * level / 10.0;
    std::string d;
    for (int32_t j = 0; j + 1 < m.rows; ++j) {
      for (int32_t i = 0; i + 1 < m.columns; ++i) {
        // Corners in order round the cell, so edge e runs from corner e to corner (e + 1) % 4; the
        // table of corners below must keep the same order.
        const double v[4] = {value_at(i, j), value_at(i + 1, j), value_at(i + 1, j + 1),
                             value_at(i, j + 1)};
        // A cell with a corner off the deck has nothing to interpolate from, so contours stop
        // short of the deck's edge.
        if (std::isnan(v[0]) || std::isnan(v[1]) || std::isnan(v[2]) || std::isnan(v[3])) {
          continue;
        }
        const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::vector<PagePoint> cut;
        for (int e = 0; e < 4; ++e) {
          const double a = v[e] - c, b = v[(e + 1) % 4] - c;
          // A corner exactly at the level counts as above it. Going round the cell the side then
          // changes 0, 2 or 4 times, so the crossings always pair up, and a - b below cannot be
          // zero.
          if ((a < 0.0) == (b < 0.0)) continue;
          // Linear interpolation along the edge: a = -1 and b = 3 put the crossing a quarter of
          // the way from the first corner.
          const double t = a / (a - b);
          const double u = corners[e][0] + t * (corners[(e + 1) % 4][0] - corners[e][0]);
          const double w = corners[e][1] + t * (corners[(e + 1) % 4][1] - corners[e][1]);
          cut.push_back(frame.page(m.x0 + (i + u) * m.step, m.y0 + (j + w) * m.step));
        }
        // Pairs follow the order of the edges. In a saddle cell, with four crossings, edge 0 is
        // joined to edge 1 and edge 2 to edge 3.
        for (size_t k = 0; k + 1 < cut.size(); k += 2) {
          d += "M" + xml_number(cut[k].x) + " " + xml_number(cut[k].y) + "L" +
               xml_number(cut[k + 1].x) + " " + xml_number(cut[k + 1].y);
        }
      }
    }
    // The segments of a level share one path; a level that crosses no complete cell writes none.
    if (!d.empty()) svg.leaf("path", {{"d", d}});
  }
  svg.close();
  // Drawn after the cells and contours, since SVG paints later elements over earlier ones.
  draw_plan_bars(svg, frame, plan, "1.2");
  // The legend: the colour scale from the most negative to the largest.
  const double y = frame.page_height - 40.0, x = kPageMargin, width = 300.0;
  for (int k = 0; k < 30; ++k) {
    // Each of the 30 swatches takes the value at its middle, from -29/30 to 29/30 of the scale,
    // through the same colour() as the cells.
    const double v = -scale + 2.0 * scale * (k + 0.5) / 30.0;
    svg.leaf("rect", {{"x", xml_number(x + width * k / 30.0)},
                      {"y", xml_number(y)},
                      {"width", xml_number(width / 30.0 + 0.5)},
                      {"height", "12"},
                      {"fill", colour(v, scale)}});
  }
  // The ends are labelled with plus and minus the scale, which puts 0 exactly at the middle; the
  // true extremes and their places are in the text beside the bar.
  draw_text(svg, {x, y + 28.0}, format_value(-scale), 11.0, TextAnchor::kStart, "legend", false);
  draw_text(svg, {x + width / 2.0, y + 28.0}, "0", 11.0, TextAnchor::kMiddle, "legend", false);
  draw_text(svg, {x + width, y + 28.0}, format_value(scale) + unit, 11.0, TextAnchor::kEnd,
            "legend", false);
  draw_text(svg, {x + width + 24.0, y + 10.0},
            "MAXIMO " + format_value(m.largest) + " EM (" + format_value(m.at_largest.x) + "; " +
                format_value(m.at_largest.y) + "), MINIMO " + format_value(m.smallest) + " EM (" +
                format_value(m.at_smallest.x) + "; " + format_value(m.at_smallest.y) + ")",
            11.0, TextAnchor::kStart, "legend", false);
  end_page(svg);
  return svg.document();
}

}  // namespace grelha
