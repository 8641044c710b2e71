// Allocation and clearing of the case tables, and the view of one bar's
// station values that the PLO file stores.
#include "loading/case_tables.h"

#include <algorithm>

#include "run/check.h"

namespace grelha {

CaseTables::CaseTables(int32_t node_count_in, int32_t bar_count_in)
    : node_count(node_count_in), bar_count(bar_count_in) {
  // Tested before the casts below, since a negative count turned into size_t would become an
  // enormous size; zero is accepted and gives empty tables.
  GRELHA_CHECK(node_count >= 0 && bar_count >= 0, "negative table size");
  const size_t nodes = static_cast<size_t>(node_count);
  const size_t bars = static_cast<size_t>(bar_count);
  node_load.assign(3 * nodes, 0.0f);
  node_loaded.assign(nodes, 0);
  direct_load_record.assign(3 * nodes, 0.0f);
  bar_end_actions.assign(kEndActionCount * bars, 0.0f);
  station_torque.assign(kStationCount * bars, 0.0f);
  station_force.assign(kStationCount * bars, 0.0f);
  station_moment.assign(kStationCount * bars, 0.0f);
}

LoadingStations CaseTables::stations_of(int32_t bar) const {
  // station_index does no range test of its own, and bar 0 would give a negative index that wraps
  // around in size_t.
  GRELHA_CHECK(bar >= 1 && bar <= bar_count, "stations of a bar outside the bar table");
  LoadingStations s;
  for (int k = 1; k <= kStationCount; ++k) {
    // Bar and station count from 1, the slots from 0: bar 2, station 6 is read at 11 x 1 + 5 = 16
    // and goes to slot 5.
    const size_t at = station_index(bar, k);
    const size_t slot = static_cast<size_t>(k - 1);
    s.torque[slot] = station_torque[at];
    s.shear[slot] = station_force[at];
    s.moment[slot] = station_moment[at];
  }
  return s;
}

// std::fill keeps the sizes set by the constructor, so the indices stay valid from case to case.
void CaseTables::clear_nodal_tables() {
  std::fill(node_loaded.begin(), node_loaded.end(), 0);
  std::fill(node_load.begin(), node_load.end(), 0.0f);
  std::fill(direct_load_record.begin(), direct_load_record.end(), 0.0f);
}

void CaseTables::clear_station_tables() {
  std::fill(station_torque.begin(), station_torque.end(), 0.0f);
  std::fill(station_force.begin(), station_force.end(), 0.0f);
  std::fill(station_moment.begin(), station_moment.end(), 0.0f);
}

// None of the three clearing steps touches transverse_load_sum.
void CaseTables::clear_end_actions() {
  std::fill(bar_end_actions.begin(), bar_end_actions.end(), 0.0f);
}

}  // namespace grelha
