// Drawing a governing placement over the plan.
#include "envelope/code_load_picture.h"

#include <algorithm>
#include <cmath>

#include "envelope/plan_bars.h"
#include "pictures/svg_page.h"
#include "pictures/svg_text.h"
#include "pictures/xml_writer.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// A closed path through plan points given along and across the traffic.
std::string outline(const PlanFrame& frame, const CodeLattice& l,
                    const std::vector<std::pair<double, double>>& corners) {
  // Each corner goes from traffic coordinates to the plan and then to the page. The first gets M
  // and the others L, so four corners give M, L, L, L and Z. As each result starts with its own M
  // and ends closed, several can be joined into one path.
  std::string d;
  for (const auto& [s, t] : corners) {
    const PlanPoint p = l.point(s, t);
    const PagePoint q = frame.page(p.x, p.y);
    d += (d.empty() ? "M" : "L") + xml_number(q.x) + " " + xml_number(q.y);
  }
  return d + "Z";
}

// The loaded cells, row by row, each run of loaded points one shape.
void draw_loaded(XmlWriter& svg, const PlanFrame& frame, const CodeLattice& l,
                 const GoverningPlacement& g) {
  // One flag per lattice point, so the scan below can test neighbours directly. Loads without the
  // area mark are left out of the shading.
  std::vector<uint8_t> loaded(l.point_count(), 0);
  for (const PointLoad& p : g.loads) {
    if (p.area) loaded[p.point] = 1;
  }
  std::string d;
  // Row k covers half a step to each side of its s, so loaded neighbouring rows meet without a
  // gap: with a step of 0.5, the row at s = 2.0 covers 1.75 to 2.25.
  const double h = 0.5 * l.step();
  for (int32_t k = 0; k < l.rows(); ++k) {
    for (int32_t j = 0; j < l.columns();) {
      if (!loaded[l.index(k, j)]) {
        ++j;
        continue;
      }
      // The run grows while the next point is loaded and lies on the same strip. Without the strip
      // test, loads on two neighbouring strips would be joined and the space between them shaded.
      int32_t last = j;
      while (last + 1 < l.columns() && loaded[l.index(k, last + 1)] &&
             l.column(last + 1).strip == l.column(j).strip) {
        ++last;
      }
      // The edges reach out by the share of width that the end points carry: points from t = 1.0
      // to 2.0 with shares of 0.25 are shaded from 0.75 to 2.25.
      const double t0 = l.column(j).t - l.below(l.index(k, j)),
                   t1 = l.column(last).t + l.above(l.index(k, last));
      d += outline(frame, l,
                   {{l.s(k) - h, t0}, {l.s(k) + h, t0}, {l.s(k) + h, t1}, {l.s(k) - h, t1}});
      j = last + 1;
    }
  }
  svg.leaf("path", {{"class", "loaded"}, {"d", d}, {"fill", "#f4c27a"}, {"stroke", "none"}});
}

// A strip's outline over the deck's extent s0 to s1: along its right
// kerb, across at s1, back along its left kerb.
std::vector<std::pair<double, double>> strip_outline(const KerbLines& k, double s0, double s1) {
  // The corners at s0 and s1 are read off the kerb lines, and the kerb points between them are
  // taken strictly inside, so a point lying exactly at an end is not added twice.
  std::vector<std::pair<double, double>> corners{{s0, k.right_at(s0)}};
  for (const KerbPoint& p : k.right) {
    if (p.s > s0 && p.s < s1) corners.emplace_back(p.s, p.t);
  }
  corners.emplace_back(s1, k.right_at(s1));
  corners.emplace_back(s1, k.left_at(s1));
  // The left kerb is walked backwards to carry on from s1 towards s0; in forward order the outline
  // would cross itself.
  for (auto p = k.left.rbegin(); p != k.left.rend(); ++p) {
    if (p->s > s0 && p->s < s1) corners.emplace_back(p->s, p->t);
  }
  corners.emplace_back(s0, k.left_at(s0));
  return corners;
}

}  // namespace

std::string draw_governing_placement(const GoverningPlacement& g, const CodeLoadRun& run,
                                     const CodeLattice& l, const GridPlan& plan,
                                     const PictureOptions& options, const std::string& source) {
  // The frame must be fitted and placed before anything is drawn, since each layer below maps its
  // points through it.
  PlanFrame frame = fit_drawing(plan);
  place_drawing(frame, 30.0, 70.0);
  const LoadModel& m = *run.model;
  const std::string what = std::string("MOMENTO FLETOR ") + (g.largest ? "MAXIMO" : "MINIMO") +
                           " NA BARRA " + std::to_string(g.bar) + ", SECAO " +
                           std::to_string(g.station) + "/10: " + format_value(g.value) +
                           options.units.after_value(Dimension::kMoment);
  XmlWriter svg;
  begin_page(svg, frame,
             {"MODELO " + m.name + " (" + m.table().title + "): " + what,
              source + ": POSICAO DAS CARGAS; AREAS CARREGADAS ONDE A SUPERFICIE E ADVERSA"});
  // SVG paints in document order, so the shading goes first and the strips, lanes, bars and wheels
  // stay visible on top of it.
  draw_loaded(svg, frame, l, g);
  const double s0 = l.first_s(), s1 = l.last_deck_s();
  svg.open("g",
           {{"class", "strips"}, {"fill", "none"}, {"stroke", "#555555"}, {"stroke-width", "1"}});
  for (int32_t j = 0; j < l.columns(); ++j) {
    // Columns of one strip stand side by side, so a strip starts where the strip number changes,
    // and one path is drawn per strip instead of one per column.
    const bool first = j == 0 || l.column(j - 1).strip != l.column(j).strip;
    if (!first) continue;
    int32_t end = j;
    while (!(end + 1 == l.columns() || l.column(end + 1).strip != l.column(j).strip)) ++end;
    // A straight strip is drawn from its first column to its last, without the half-step margins
    // that the loaded cells use along the traffic.
    const double t0 = l.column(j).t, t1 = l.column(end).t;
    // A shaped strip: its kerb lines as they are.
    const std::vector<std::pair<double, double>> corners =
        l.shaped() ? strip_outline(l.kerbs(l.column(j).strip), s0, s1)
                   : std::vector<std::pair<double, double>>{{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
    svg.leaf("path", {{"d", outline(frame, l, corners)}});
  }
  svg.close();
  svg.open("g", {{"class", "lanes"},
                 {"fill", "none"},
                 {"stroke", "#1f5fbf"},
                 {"stroke-width", "1.2"},
                 {"stroke-dasharray", "6 4"}});
  // Lanes keep a constant t from s0 to s1, even where the carriageway's kerbs are shaped.
  for (const PlacedLane& lane : g.placement.summary.lanes) {
    svg.leaf("path",
             {{"d", outline(frame, l,
                            {{s0, lane.from}, {s1, lane.from}, {s1, lane.to}, {s0, lane.to}})}});
    // The lane's number inside it, near the deck's start.
    const PlanPoint p = l.point(s0 + 0.02 * (s1 - s0), 0.5 * (lane.from + lane.to));
    // The text begins 2 percent of the deck's extent past s0 and runs on from there: on a deck 50
    // long it starts 1.0 in.
    draw_text(svg, frame.page(p.x, p.y), "FAIXA " + std::to_string(lane.number), 11.0,
              TextAnchor::kStart, "lane", true, "#1f5fbf");
  }
  svg.close();
  // The bars are drawn over the lanes but under the vehicles, so a wheel standing on a bar is not
  // hidden.
  draw_plan_bars(svg, frame, plan, "1");
  // The vehicles: the footprint of each group of wheels (the rectangle
  // round them, a wheel's half-width out), and every wheel.
  const std::vector<PlacedWheel>& wheels = g.placement.wheels;
  svg.open("g", {{"class", "vehicles"}, {"fill", "#c0392b"}, {"stroke", "#7b241c"}});
  if (!wheels.empty()) {
    double lo_s = 1e300, hi_s = -1e300, lo_t = 1e300, hi_t = -1e300;
    for (const PlacedWheel& w : wheels) {
      lo_s = std::min(lo_s, l.s(w.k));
      hi_s = std::max(hi_s, l.s(w.k));
      lo_t = std::min(lo_t, l.column(w.j).t);
      hi_t = std::max(hi_t, l.column(w.j).t);
    }
    for (const PlacedVehicle& v : g.placement.summary.vehicles) {
      // The nbr:: indices below are valid for this kind of vehicle alone, so others are skipped
      // before the model is read with them; their wheels are still drawn.
      if (v.kind != PlacedVehicle::Kind::kTbVehicle) continue;
      // Half sizes about the vehicle's middle: a width of 3 and a length of 6 at s = 10, t = 2
      // give s from 7 to 13 and t from 0.5 to 3.5.
      const double hw = 0.5 * m[nbr::kWidth], hl = 0.5 * m[nbr::kLength];
      // The path's own fill of none overrides the group's red, which would otherwise cover the
      // deck beneath the vehicle.
      svg.leaf("path", {{"d", outline(frame, l,
                                      {{v.s - hl, v.t - hw},
                                       {v.s + hl, v.t - hw},
                                       {v.s + hl, v.t + hw},
                                       {v.s - hl, v.t + hw}})},
                        {"fill", "none"},
                        {"stroke-width", "2"}});
    }
    for (const PlacedWheel& w : wheels) {
      // A wheel is stored as a row and a column of the lattice, so its circle is centred on a
      // lattice point. The radius is in page units and does not follow the plan's scale.
      const PlanPoint p = l.point(l.s(w.k), l.column(w.j).t);
      const PagePoint q = frame.page(p.x, p.y);
      svg.leaf("circle", {{"cx", xml_number(q.x)}, {"cy", xml_number(q.y)}, {"r", "3.5"}});
    }
  }
  svg.close();
  const double y = frame.page_height - 40.0;
  // The legend comes from the same placement_text as the listing and the CSV, so the three
  // describe a placement in the same words.
  draw_text(svg, {kPageMargin, y}, placement_text(g.placement.summary, m.kind), 11.0,
            TextAnchor::kStart, "legend", false);
  // The page is ended before the document is taken as text.
  end_page(svg);
  return svg.document();
}

}  // namespace grelha
