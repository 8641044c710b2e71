// What the tool computed, as its outputs present it: the moving loads with
// their positions, the combinations and envelopes asked for, and the sets
// of results, in the order they are listed.
#pragma once

#include <string>
#include <vector>

#include "envelope/code_loads.h"
#include "envelope/envelope_input.h"
#include "envelope/influence_map.h"
#include "envelope/result_sets.h"
#include "envelope/vehicle_positions.h"
#include "pictures/girders.h"
#include "pictures/picture_options.h"
#include "run_files/grid_plan.h"

namespace grelha {

struct MovingLoadRun {
  const MovingLoad* load = nullptr;
  std::vector<VehiclePosition> positions;  // the forces dropped once written
  size_t set = 0;                          // its ResultSet
};

struct EnvelopeReport {
  std::string data_file;   // as given on the command line
  std::string input_file;  // the tool's file, as given
  const EnvelopeInput* input = nullptr;
  const GridPlan* plan = nullptr;
  EntryLayout layout;
  std::vector<MovingLoadRun> moving;
  std::vector<ResultSet> sets;
  std::vector<size_t> reported;  // the sets written out: combinations, then envelopes
  PictureOptions options;        // the units of the pictures and the page
  std::vector<InfluenceMap> influences;
  std::vector<Girder> girders;            // drawn in elevation (--girders)
  const CodeLoads* code_loads = nullptr;  // the LOADMODEL lines placed, when any
};

}  // namespace grelha
