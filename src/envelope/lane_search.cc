// The search of a vehicle's lane, along and across.
#include "envelope/lane_search.h"

#include <cmath>

#include "envelope/lane_track.h"
#include "envelope/vehicle_positions.h"

namespace grelha {

std::vector<double> lane_offsets(const Lane& lane, const Vehicle& vehicle) {
  if (!(lane.width > 0.0)) return {0.0};
  const auto [lowest, highest] = across_extent(vehicle);
  const double first = -0.5 * lane.width - lowest;
  const double last = 0.5 * lane.width - highest;
  std::vector<double> offsets;
  if (last < first) return offsets;  // wider than the lane: refused by the input's reader
  const double steps = std::floor((last - first) / lane.across_step + 1e-6);
  for (double k = 0.0; k <= steps; k += 1.0) offsets.push_back(first + k * lane.across_step);
  if (std::fabs(last - offsets.back()) <= 1e-6 * lane.across_step) {
    offsets.back() = last;
  } else if (last > offsets.back()) {
    offsets.push_back(last);
  }
  return offsets;
}

void search_lane(const AnalysisModel& model, const BandMatrix& reduced, const DeckPlan& deck,
                 const Vehicle& vehicle, const Lane& lane, const Sharing& sharing, int32_t threads,
                 size_t unit_bytes, const LaneLineSink& take, SearchCounts* counts) {
  SearchSettings settings;
  settings.from = lane.from;
  settings.to = lane.to;
  settings.samples = lane_distances(lane);
  settings.threads = threads;
  settings.unit_bytes = unit_bytes;
  // The superposition's rounding: some 1e-16 of the vehicle's load (and
  // of its moment over the deck) per operation; 1e-10 of them is noise.
  double load = 0.0;
  for (const Wheel& w : vehicle.wheels) load += w.load;
  for (const UniformLoad& u : vehicle.uniforms) load += u.load * (u.to - u.from);
  const double extent = deck.tolerance() * 1e6;
  settings.force_noise = 1e-10 * load;
  settings.moment_noise = 1e-10 * load * extent;
  SearchCounts total;
  // The lines across the lane load much the same equations: their unit
  // responses are kept from line to line (a lane of one line keeps none
  // beside its extremes).
  const std::vector<double> offsets = lane_offsets(lane, vehicle);
  UnitSolutions units;
  if (offsets.size() > 1) settings.units = &units;
  for (double offset : offsets) {
    const LaneTrack track(deck, vehicle, lane, offset, sharing, threads);
    SearchCounts c;
    std::vector<ResponseExtremes> found = search_moving_load(model, reduced, track, settings, &c);
    total.pieces += c.pieces;
    total.windows += c.windows;
    total.unit_columns += c.unit_columns;
    total.refinements += c.refinements;
    total.turns += c.turns;
    total.station_splits += c.station_splits;
    take(offset, std::move(found));
  }
  if (counts) *counts = total;
}

std::vector<LaneExtremes> search_lane(const AnalysisModel& model, const BandMatrix& reduced,
                                      const DeckPlan& deck, const Vehicle& vehicle,
                                      const Lane& lane, const Sharing& sharing, int32_t threads,
                                      size_t unit_bytes, SearchCounts* counts) {
  std::vector<LaneExtremes> best;
  const auto take = [&](double offset, std::vector<ResponseExtremes>&& found) {
    if (best.empty()) best.resize(found.size());
    for (size_t k = 0; k < found.size(); ++k) {
      const ResponseExtremes& f = found[k];
      LaneExtremes& b = best[k];
      if (std::isnan(b.largest.at.value) || f.largest.value > b.largest.at.value) {
        b.largest = {f.largest, offset};
      }
      if (std::isnan(b.smallest.at.value) || f.smallest.value < b.smallest.at.value) {
        b.smallest = {f.smallest, offset};
      }
    }
  };
  search_lane(model, reduced, deck, vehicle, lane, sharing, threads, unit_bytes, take, counts);
  return best;
}

}  // namespace grelha
