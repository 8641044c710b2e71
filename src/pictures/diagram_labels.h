// Where the texts of a force diagram go: the resultants of the held
// directions beside each supported node, and the extreme values of every
// bar at their stations, each kept only where it covers no text already
// placed (the two extremes of the grid always).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/force_extremes.h"
#include "pictures/node_directions.h"
#include "pictures/page_bar.h"
#include "pictures/text_place.h"
#include "kit/units.h"
#include "run_files/case_results.h"
#include "run_files/grid_plan.h"

namespace grelha {

inline constexpr double kDiagramLabelSize = 11.0;  // the extreme values
inline constexpr double kReactionSize = 10.0;      // the resultants
inline constexpr double kDiagramSymbolUnit = 6.0;  // the support symbols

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
// the ends of the bars drawn there.
std::vector<PagePoint> occupation(const GridPlan& plan, const StationCurves& curves,
                                  const std::vector<PageBar>& bars, double factor,
                                  const std::vector<bool>& drawn);

// A block per supported node, in node order, the values with their units.
// drawing: the bar lines and the symbols, which no block covers.
std::vector<ReactionBlock> place_reactions(const PlanFrame& frame, const GridPlan& plan,
                                           const CaseResults& results, const NodeDirections& room,
                                           const std::vector<PagePoint>& occupied,
                                           const Units& units, const Obstacles& drawing);

// A value to write at a station, and where.
struct Label {
  double value = 0.0;
  int32_t bar = 0;
  int station = 0;
  TextPlace place;
};

// The extreme values of every bar (its largest positive and its most
// negative station; of an envelope, of the largest and of the smallest
// curve) that are to be written, largest first: each just beyond the tip
// of its ordinate where it covers no value already placed, no reaction,
// no symbol and no bar line; else one or two steps further out, else
// beside its station along the bar, else not at all (its values stay in
// the tooltip of its bar; the grid's two extremes are in the subtitle).
// Values that print as 0.000 or are negligible (kNegligibleShare) are left
// out.  A value, and a reaction, that would pass the edge of the page is
// moved back inside it.
std::vector<Label> place_extreme_labels(const PlanFrame& frame, const GridPlan& plan,
                                        const StationCurves& curves,
                                        const std::vector<PageBar>& bars, double factor,
                                        double magnitude,
                                        const std::vector<ReactionBlock>& reactions,
                                        const std::vector<bool>& drawn, const Obstacles& drawing);

// The labels of the largest and the most negative value of the grid only,
// for a grid too dense for a label per bar, placed by the same rule.
std::vector<Label> place_grid_extreme_labels(const PlanFrame& frame,
                                             const std::vector<PageBar>& bars, double factor,
                                             const Extremes& extremes, const Obstacles& drawing);

}  // namespace grelha
