// The extremes of every response under a vehicle moving along its lane,
// at every position between FROM and TO (the steps kept as samples), and,
// for a lane with a WIDTH, across it as well: the vehicle at each step
// across, its wheels kept inside the lane, the extremes taken over both.
#pragma once

#include <functional>
#include <vector>

#include "envelope/deck_plan.h"
#include "envelope/envelope_input.h"
#include "influence/moving_search.h"

namespace grelha {

// The offsets of the vehicle across its lane (to the left of the lane's
// line): 0 alone for a lane without a width; otherwise from the lowest that
// keeps every wheel (and the uniform load's axis) inside the width to the
// highest, by the step across, the highest always included.
std::vector<double> lane_offsets(const Lane& lane, const Vehicle& vehicle);

// A found extreme with the offset across the lane it was found at.
struct LaneExtreme {
  FoundExtreme at;
  double offset = 0.0;
};
struct LaneExtremes {
  LaneExtreme largest, smallest;
};

// Every response (ResponseLayout order): along every line of the lane, the
// continuous search; across, the first offset of the largest (smallest)
// value on a tie.
std::vector<LaneExtremes> search_lane(const AnalysisModel& model, const BandMatrix& reduced,
                                      const DeckPlan& deck, const Vehicle& vehicle,
                                      const Lane& lane, const Sharing& sharing, int32_t threads,
                                      size_t unit_bytes, SearchCounts* counts = nullptr);

// The same, each line's extremes handed over as it is searched (its offset
// across the lane, lines in the order of lane_offsets), for a caller that
// keeps the best in a form of its own: no second copy of every response's
// extremes.
using LaneLineSink = std::function<void(double offset, std::vector<ResponseExtremes>&& found)>;
void search_lane(const AnalysisModel& model, const BandMatrix& reduced, const DeckPlan& deck,
                 const Vehicle& vehicle, const Lane& lane, const Sharing& sharing, int32_t threads,
                 size_t unit_bytes, const LaneLineSink& take, SearchCounts* counts = nullptr);

}  // namespace grelha
