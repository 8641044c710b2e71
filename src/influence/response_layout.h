// The responses of a structure that the engine evaluates, each at one index
// of a flat array: at every station of every bar the shear, bending moment
// and torque; at every node its three resultants (force Z, moment X,
// moment Y: the reactions at a support) and its three displacements (Z,
// rotation X, rotation Y).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "influence/wheel_actions.h"

namespace grelha {

enum class StationForce { kShear = 0, kMoment = 1, kTorque = 2 };

struct ResponseLayout {
  int32_t bar_count = 0;
  int32_t node_count = 0;

  static constexpr size_t kPerBar = 3 * kStations;
  size_t station_entries() const { return static_cast<size_t>(bar_count) * kPerBar; }
  size_t size() const { return station_entries() + static_cast<size_t>(node_count) * 6; }
  // Bar b and node n from 1, station k from 0, direction d from 1 (Z X Y).
  size_t station(int32_t b, StationForce f, int k) const {
    return static_cast<size_t>(b - 1) * kPerBar + static_cast<size_t>(f) * kStations +
           static_cast<size_t>(k);
  }
  size_t resultant(int32_t n, int d) const {
    return station_entries() + static_cast<size_t>(n - 1) * 6 + static_cast<size_t>(d - 1);
  }
  size_t displacement(int32_t n, int d) const { return resultant(n, d) + 3; }

  // What an index stands for.
  struct Entry {
    enum class Kind { kStation, kResultant, kDisplacement } kind;
    int32_t item;  // bar or node, from 1
    int which;     // StationForce, or direction from 1
    int station;   // from 0, stations only
  };
  // The two other responses of the same place: at a station the other two
  // of shear, moment and torque, at a node the other two directions (of
  // its resultants, or of its displacements), in that order.
  std::array<size_t, 2> companions(size_t index) const {
    const Entry e = entry(index);
    std::array<size_t, 2> c{};
    size_t n = 0;
    for (int w = 0; w < 3; ++w) {
      if (w == (e.kind == Entry::Kind::kStation ? e.which : e.which - 1)) continue;
      switch (e.kind) {
        case Entry::Kind::kStation:
          c[n++] = station(e.item, static_cast<StationForce>(w), e.station);
          break;
        case Entry::Kind::kResultant:
          c[n++] = resultant(e.item, w + 1);
          break;
        case Entry::Kind::kDisplacement:
          c[n++] = displacement(e.item, w + 1);
          break;
      }
    }
    return c;
  }
  Entry entry(size_t index) const {
    if (index < station_entries()) {
      const size_t in_bar = index % kPerBar;
      return {Entry::Kind::kStation, static_cast<int32_t>(index / kPerBar) + 1,
              static_cast<int>(in_bar / kStations), static_cast<int>(in_bar % kStations)};
    }
    const size_t rest = index - station_entries();
    const int d = static_cast<int>(rest % 6);
    return {d < 3 ? Entry::Kind::kResultant : Entry::Kind::kDisplacement,
            static_cast<int32_t>(rest / 6) + 1, d % 3 + 1, 0};
  }
};

}  // namespace grelha
