// Placing the reactions and the extreme values of a force diagram.
#include "pictures/diagram_labels.h"

#include <algorithm>
#include <cmath>

#include "pictures/force_extremes.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// Past the tip of an ordinate, clear of the ring that marks an extreme of
// the grid there.
constexpr double kBeyondTip = 9.0;

// The label of a value at the tip of its ordinate, set `beyond` page units
// past the tip on the side the ordinate points to and moved `along` the
// bar, inside the page.
Label place_label(const PlanFrame& frame, const PageBar& g, double value, int32_t bar, int station,
                  double factor, double beyond = kBeyondTip, double along = 0.0) {
  Label l;
  l.value = value;
  l.bar = bar;
  l.station = station;
  const double t = static_cast<double>(station) / (kStationCount - 1);
  const PagePoint tip = g.tip(t, value * factor);
  // The label goes to the side of the bar's normal for a positive value and to the opposite side
  // otherwise, so it moves away from the bar and not back over the ordinate.
  const double out_x = value > 0.0 ? g.nx : -g.nx;
  const double out_y = value > 0.0 ? g.ny : -g.ny;
  // A bar of no length on the page gets a zero direction instead of a division by zero, and
  // `along` then has no effect.
  const double ux = g.length > 0.0 ? (g.p2.x - g.p1.x) / g.length : 0.0;
  const double uy = g.length > 0.0 ? (g.p2.y - g.p1.y) / g.length : 0.0;
  const PagePoint a{tip.x + beyond * out_x + along * ux, tip.y + beyond * out_y + along * uy};
  const size_t characters = format_value(value).size();
  // Page y grows downwards, so a negative out_y points up. Text stands on its baseline: above the
  // tip it needs no shift, below it is lowered by 0.8 of its size (8.8 units) to bring its top
  // clear, and beside it by 0.35 to centre it roughly on the tip.
  if (out_y <= -0.5) {  // above the tip
    l.place = text_place(a, TextAnchor::kMiddle, kDiagramLabelSize, characters);
  } else if (out_y >= 0.5) {  // below it
    l.place = text_place({a.x, a.y + 0.8 * kDiagramLabelSize}, TextAnchor::kMiddle,
                         kDiagramLabelSize, characters);
  } else {  // beside it
    l.place = text_place({a.x, a.y + 0.35 * kDiagramLabelSize},
                         out_x > 0.0 ? TextAnchor::kStart : TextAnchor::kEnd, kDiagramLabelSize,
                         characters);
  }
  // Done last, so that the overlap tests of the callers see the place where the text will really
  // stand.
  l.place = kept_inside(l.place, frame.page_width, frame.page_height);
  return l;
}

// The places a label may take, in the order tried: just beyond its tip,
// then one and two steps further out, then beside its station along the
// bar either way.
std::vector<Label> label_places(const PlanFrame& frame, const PageBar& g, double value, int32_t bar,
                                int station, double factor) {
  std::vector<Label> places;
  // The steps outwards put the label 9, 20 and 31 units past the tip. Sideways it moves by 0.6 of
  // its width plus 4: a centred text reaches half its width back, so along a level bar it clears
  // the station by a tenth of its width plus 4.
  const double width = text_width(kDiagramLabelSize, format_value(value).size());
  for (const auto& [beyond, along] :
       std::initializer_list<std::pair<double, double>>{{kBeyondTip, 0.0},
                                                        {kBeyondTip + kDiagramLabelSize, 0.0},
                                                        {kBeyondTip + 2.0 * kDiagramLabelSize, 0.0},
                                                        {kBeyondTip, width * 0.6 + 4.0},
                                                        {kBeyondTip, -width * 0.6 - 4.0}}) {
    places.push_back(place_label(frame, g, value, bar, station, factor, beyond, along));
  }
  return places;
}

}  // namespace

std::vector<PagePoint> occupation(const GridPlan& plan, const StationCurves& curves,
                                  const std::vector<PageBar>& bars, double factor,
                                  const std::vector<bool>& drawn) {
  std::vector<PagePoint> occupied(plan.nodes.size());
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    if (!drawn[static_cast<size_t>(b - 1)]) continue;
    const PageBar& g = bars[static_cast<size_t>(b - 1)];
    // Takes the high curve alone; its first and last values are the ordinates at the start and end
    // node of the bar.
    const auto& values = curves.high(b);
    const double ends[] = {static_cast<double>(values.front()) * factor,
                           static_cast<double>(values.back()) * factor};
    const int32_t nodes[] = {plan.bar(b).start, plan.bar(b).end};
    for (size_t k = 0; k < 2; ++k) {
      PagePoint& o = occupied[static_cast<size_t>(nodes[k] - 1)];
      // The ordinates add up as vectors, so two equal ones on opposite sides cancel and leave the
      // node without a preferred side in place_reactions.
      o.x += g.nx * ends[k];
      o.y += g.ny * ends[k];
    }
  }
  return occupied;
}

std::vector<ReactionBlock> place_reactions(const PlanFrame& frame, const GridPlan& plan,
                                           const CaseResults& results, const NodeDirections& room,
                                           const std::vector<PagePoint>& occupied,
                                           const Units& units, const Obstacles& drawing) {
  std::vector<ReactionBlock> blocks;
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    const PlanNode& node = plan.node(n);
    if (!node.supported()) continue;
    const ResultantRecord& r = results.resultants[static_cast<size_t>(n - 1)];
    ReactionBlock block;
    block.node = n;
    const char* names[] = {"Fz", "Mx", "My"};
    const Dimension quantities[] = {Dimension::kForce, Dimension::kMoment, Dimension::kMoment};
    const float values[] = {r.force_z, r.moment_x, r.moment_y};
    // names, quantities, values and node.support share the index k, so their order must stay the
    // same: the force first, then the two moments.
    for (size_t k = 0; k < 3; ++k) {
      if (node.support[k] == Support::kFree) continue;
      block.lines.push_back(std::string(names[k]) + " = " +
                            format_value(static_cast<double>(values[k])) +
                            units.after_value(quantities[k]));
    }
    // Of the two widest rooms, the one the diagrams at the node point
    // away from first, then the other, each at two distances from the
    // node.  Read from the top down; a block above the node ends next to it.
    const auto free = room.free(n);
    const PagePoint o = occupied[static_cast<size_t>(n - 1)];
    const double toward_first = free[0].x * o.x + free[0].y * o.y;
    const double toward_second = free[1].x * o.x + free[1].y * o.y;
    // A smaller product means a room that points further away from the diagrams. With rooms (0, 1)
    // and (0, -1) and occupied (0, 5), the products are 5 and -5, so the second is tried first.
    // The margin keeps the given order when the two are nearly equal.
    const bool second_first = toward_second < toward_first - 1.0;  // 1 page unit
    const PagePoint at = frame.node(plan, n);
    std::vector<TextPlace> chosen;
    for (const PagePoint& d :
         {second_first ? free[1] : free[0], second_first ? free[0] : free[1]}) {
      for (double distance : {3.0 * kDiagramSymbolUnit, 4.5 * kDiagramSymbolUnit}) {
        // The break leaves the inner loop alone; the second room is still entered, but this same
        // test ends it at once and the first place found stands.
        if (!chosen.empty()) break;
        // For a room that points up, three lines start at -24, -12 and 0, so the last one is level
        // with the node; otherwise they run down from 0 to 24.
        const double first = d.y < -0.3 ? -12.0 * static_cast<double>(block.lines.size() - 1) : 0.0;
        std::vector<TextPlace> places;
        for (size_t k = 0; k < block.lines.size(); ++k) {
          const double shift = first + 12.0 * static_cast<double>(k);
          places.push_back(
              kept_inside(place_towards({at.x, at.y + shift}, d, distance, kReactionSize,
                                        character_count(block.lines[k])),
                          frame.page_width, frame.page_height));
        }
        // The block is taken or refused as a whole: one line that covers the drawing or a line of
        // an earlier block is enough. Nodes with lower numbers therefore get their places first.
        const bool blocked =
            std::any_of(places.begin(), places.end(),
                        [&](const TextPlace& q) { return drawing.covers(q); }) ||
            std::any_of(blocks.begin(), blocks.end(), [&](const ReactionBlock& other) {
              return std::any_of(other.places.begin(), other.places.end(), [&](const TextPlace& p) {
                return std::any_of(places.begin(), places.end(),
                                   [&](const TextPlace& q) { return p.overlaps(q); });
              });
            });
        if (!blocked) chosen = places;
      }
    }
    block.places = chosen;
    // Added even when no place was found, so a supported node keeps its block and its lines with
    // `places` empty.
    blocks.push_back(block);
  }
  return blocks;
}

std::vector<Label> place_extreme_labels(const PlanFrame& frame, const GridPlan& plan,
                                        const StationCurves& curves,
                                        const std::vector<PageBar>& bars, double factor,
                                        double magnitude,
                                        const std::vector<ReactionBlock>& reactions,
                                        const std::vector<bool>& drawn, const Obstacles& drawing) {
  struct Candidate {
    double value = 0.0;
    int32_t bar = 0;
    int station = 0;
  };
  std::vector<Candidate> candidates;
  const double noise = std::max(kPrintedZero, kNegligibleShare * magnitude);
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    if (!drawn[static_cast<size_t>(b - 1)]) continue;
    for (bool largest : {true, false}) {
      const auto& values = largest ? curves.high(b) : curves.low(b);
      const int k = extreme_station(values, largest);
      const double v = static_cast<double>(values[static_cast<size_t>(k)]);
      // The sign is tested as well as the size: a bar whose values are all positive gives no
      // candidate for its smallest one, and one whose values all lie within the noise gives none
      // at all.
      if (largest ? v >= noise : v <= -noise) candidates.push_back({v, b, k});
    }
  }
  // Places are given out greedily, so the largest magnitudes must come first. The stable sort
  // keeps equal ones in bar order, the positive before the negative, which makes the result
  // repeatable.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     return std::fabs(a.value) > std::fabs(b.value);
                   });
  std::vector<TextPlace> taken;
  for (const ReactionBlock& r : reactions)
    taken.insert(taken.end(), r.places.begin(), r.places.end());
  std::vector<Label> written;
  std::vector<PagePoint> tips;  // where the values written stand
  for (const Candidate& c : candidates) {
    // The same value at the same place (a node where two bars end) once.
    const PageBar& g = bars[static_cast<size_t>(c.bar - 1)];
    const PagePoint tip =
        g.tip(static_cast<double>(c.station) / (kStationCount - 1), c.value * factor);
    const bool again = std::any_of(written.begin(), written.end(), [&](const Label& w) {
      // tips runs parallel to written, and the index is worked out from the address of w. This
      // needs w to be a reference into written, not a copy.
      const PagePoint& p = tips[static_cast<size_t>(&w - written.data())];
      // Compares the printed texts, since two bars can differ in digits that are not shown. Labels
      // that found no place are not in written, so an equal value from another bar still gets its
      // own try.
      return format_value(w.value) == format_value(c.value) &&
             std::hypot(p.x - tip.x, p.y - tip.y) < 1.0;
    });
    if (again) continue;
    for (const Label& l : label_places(frame, bars[static_cast<size_t>(c.bar - 1)], c.value, c.bar,
                                       c.station, factor)) {
      const bool covered = drawing.covers(l.place) ||
                           std::any_of(taken.begin(), taken.end(),
                                       [&](const TextPlace& t) { return t.overlaps(l.place); });
      if (covered) continue;
      // The place is claimed at once so that smaller values keep clear of it. written and tips
      // must grow together; taken also holds the reactions, so its indices do not match theirs.
      taken.push_back(l.place);
      written.push_back(l);
      tips.push_back(tip);
      break;
    }
  }
  return written;
}

std::vector<Label> place_grid_extreme_labels(const PlanFrame& frame,
                                             const std::vector<PageBar>& bars, double factor,
                                             const Extremes& extremes, const Obstacles& drawing) {
  std::vector<Label> labels;
  for (const Extreme* e : {&extremes.largest, &extremes.smallest}) {
    // Bar numbers start at 1; 0 marks an extreme that does not exist.
    if (e->bar == 0) continue;
    for (const Label& l : label_places(frame, bars[static_cast<size_t>(e->bar - 1)], e->value,
                                       e->bar, e->station, factor)) {
      // The largest value is placed first, so the smallest has to give way to it. If none of the
      // five places is free, that label is left out.
      const bool taken = std::any_of(labels.begin(), labels.end(),
                                     [&](const Label& o) { return o.place.overlaps(l.place); });
      if (taken || drawing.covers(l.place)) continue;
      labels.push_back(l);
      break;
    }
  }
  return labels;
}

}  // namespace grelha
