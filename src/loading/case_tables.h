// The tables of one load case: the nodal loads and their record, the
// fixed-end actions of the bars, the station values of the bar loads and
// the sum of the transverse forces.  They are allocated once per loading
// phase and cleared at the start of every case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "loading/side_file_names.h"
#include "run/check.h"

namespace grelha {

inline constexpr int kEndActionCount = 6;  // V1 M1 T1 V2 M2 T2

struct CaseTables {
  CaseTables(int32_t node_count_in, int32_t bar_count_in);

  int32_t node_count;
  int32_t bar_count;
  // Node n, direction d (1 force Z, 2 moment X, 3 moment Y) at 3 (n-1)+(d-1):
  // the accepted nodal loads plus the equivalent nodal loads of bar actions.
  std::vector<float> node_load;
  // Node n at n - 1: 1 once a nodal-load record with a nonzero sum reached it.
  std::vector<int32_t> node_loaded;
  // Same order as node_load: minus the accepted nodal loads only.
  std::vector<float> direct_load_record;
  // Bar n, action k (1 to 6, V1 M1 T1 V2 M2 T2) at 6 (n-1)+(k-1).
  std::vector<float> bar_end_actions;
  // Bar n, station k (1 to 11) at 11 (n-1)+(k-1): the part of the bar's
  // own loads in its torque, shear and bending moment there.
  std::vector<float> station_torque;
  std::vector<float> station_force;
  std::vector<float> station_moment;
  float transverse_load_sum = 0.0f;

  static size_t node_index(int32_t node, int direction) {
    return static_cast<size_t>(3 * (node - 1) + (direction - 1));
  }
  static size_t action_index(int32_t bar, int k) {
    return static_cast<size_t>(kEndActionCount * (bar - 1) + (k - 1));
  }
  static size_t station_index(int32_t bar, int k) {
    return static_cast<size_t>(kStationCount * (bar - 1) + (k - 1));
  }

  float& load(int32_t node, int direction) {
    GRELHA_CHECK(node >= 1 && node <= node_count && direction >= 1 && direction <= 3,
                 "nodal load outside the node table");
    return node_load[node_index(node, direction)];
  }
  float& end_action(int32_t bar, int k) {
    GRELHA_CHECK(bar >= 1 && bar <= bar_count && k >= 1 && k <= kEndActionCount,
                 "end action outside the bar table");
    return bar_end_actions[action_index(bar, k)];
  }
  // The 33 station values of a bar as the PLO file holds them.
  LoadingStations stations_of(int32_t bar) const;

  // Case start, step by step: the nodal tables, then the station tables,
  // then the end actions (the case loop clears them in that order).
  void clear_nodal_tables();
  void clear_station_tables();
  void clear_end_actions();
};

}  // namespace grelha
