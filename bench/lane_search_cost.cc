// The time of the continuous search of a moving load on a data file: the
// first MOVING line of an input file of grelha-envelope, searched along
// (and across, with a WIDTH) its lane, with the counts of its pieces,
// windows, unit responses and refinements.
//
//   grelha_lane_search_cost DATA INPUT [threads [unit MB]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "envelope/deck_plan.h"
#include "envelope/envelope_input.h"
#include "envelope/lane_search.h"
#include "envelope/lane_track.h"
#include "influence/analysis_model.h"
#include "influence/stiffness_factor.h"
#include "run_files/grid_plan_reading.h"

// Reads the envelope input, the model and the grid plan, reduces the stiffness band, and then
// times two things for the first moving load: finding the breakpoints of its lane and the whole of
// search_lane. One steady clock, started before the files are read, serves all stages, and their
// times are differences between its readings.
int main(int argc, char** argv) {
  using namespace grelha;
  if (argc < 3) {
    std::fprintf(stderr, "usage: grelha_lane_search_cost DATA INPUT [threads [unit MB]]\n");
    return 2;
  }
  const int32_t threads =
      argc > 3 ? std::atoi(argv[3]) : static_cast<int32_t>(std::thread::hardware_concurrency());
  // The argument is in MB and the shift by 20 turns it into bytes: the default 100 becomes
  // 104857600.
  const size_t unit_bytes = (argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 100u) << 20;
  const auto start = std::chrono::steady_clock::now();
  const auto since = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::ifstream file(argv[2]);
  std::stringstream text;
  text << file.rdbuf();
  std::istringstream in(text.str());
  const EnvelopeInput input = read_envelope_input(in, argv[2]);
  const AnalysisModel model = read_analysis_model(argv[1]);
  const GridPlan plan = read_grid(argv[1]).plan;
  const DeckPlan deck(plan);
  const StiffnessFactor factor = factor_stiffness(model, threads);
  if (!factor.reduced) return 1;
  const double prepared = since();
  const MovingLoad& m = input.moving_loads.at(0);
  {
    // The track serves only this count and goes at the end of the block. It is built before the
    // clock is read, so its construction is not in the printed time.
    const LaneTrack track(deck, input.vehicles[m.vehicle], input.lanes[m.lane], 0.0, Sharing{});
    const double before = since();
    const size_t count = track.breakpoints(input.lanes[m.lane].from, input.lanes[m.lane].to).size();
    std::printf("breakpoints of the lane's line: %zu in %.3f s\n", count, since() - before);
  }
  // Read after the breakpoint count, to keep that out of the search time: readings of 2.0
  // (prepared), 2.3 (begun) and 7.3 (searched) print 2.0 s and 5.0 s.
  const double begun = since();
  SearchCounts counts;
  const std::vector<LaneExtremes> found =
      search_lane(model, *factor.reduced, deck, input.vehicles[m.vehicle], input.lanes[m.lane],
                  Sharing{}, threads, unit_bytes, &counts);
  const double searched = since();
  double largest = 0.0;
  // The maximum starts from 0, so an empty result, or one with negative values only, prints 0.
  for (const LaneExtremes& e : found) largest = std::max(largest, e.largest.at.value);
  std::printf(
      "%d nodes, %d bars: read and reduced in %.3f s; searched in %.3f s on %d threads: %zu "
      "pieces, %zu windows, %zu unit responses, %zu refinements, %zu station splits; %zu "
      "responses, largest %.6g\n",
      model.node_count(), model.bar_count(), prepared, searched - begun, threads, counts.pieces,
      counts.windows, counts.unit_columns, counts.refinements, counts.station_splits, found.size(),
      largest);
  return 0;
}
