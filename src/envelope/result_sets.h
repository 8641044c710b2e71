// The results the tool works with, each the largest and the smallest value
// at every entry (the shear, bending moment and torque at the eleven
// stations of every bar, then the three resultants of every node) with
// what gives each: a load case (its values, both at once), a moving load
// (the worst of its positions), a combination (cases and moving loads
// times factors) or an envelope (the worst of its members).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "run_files/case_results.h"

namespace grelha {

enum class Quantity { kShear = 0, kMoment = 1, kTorque = 2 };
inline constexpr int kQuantityCount = 3;
inline constexpr int kResultantCount = 3;  // force Z, moment X, moment Y

inline constexpr int kDisplacementCount = 3;  // Z, rotation X, rotation Y

// Where each value of a grid stands in a flat array: the station values,
// the resultants of every node, then its displacements.
struct EntryLayout {
  int32_t bar_count = 0;
  int32_t node_count = 0;

  size_t size() const {
    return static_cast<size_t>(bar_count) * kQuantityCount * kStationCount +
           static_cast<size_t>(node_count) * (kResultantCount + kDisplacementCount);
  }
  // Node n from 1, direction c from 0.
  size_t displacement(int32_t n, int c) const {
    return static_cast<size_t>(bar_count) * kQuantityCount * kStationCount +
           static_cast<size_t>(node_count) * kResultantCount +
           static_cast<size_t>(n - 1) * kDisplacementCount + static_cast<size_t>(c);
  }
  // Bar b and node n from 1, station k from 0, component c from 0.
  size_t bar(int32_t b, Quantity q, int k) const {
    return (static_cast<size_t>(b - 1) * kQuantityCount + static_cast<size_t>(q)) * kStationCount +
           static_cast<size_t>(k);
  }
  size_t node(int32_t n, int c) const {
    return static_cast<size_t>(bar_count) * kQuantityCount * kStationCount +
           static_cast<size_t>(n - 1) * kResultantCount + static_cast<size_t>(c);
  }
};

// The two other quantities of an entry's place: at a station the other
// two of shear, moment and torque; at a node the other two resultants; in
// that order.
std::array<size_t, 2> entry_companions(const EntryLayout& layout, size_t entry);

// The values of a finished case in entry order.
std::vector<float> case_values(const EntryLayout& layout, const CaseResults& results);

struct ResultSet {
  enum class Kind { kCase, kMoving, kCombination, kEnvelope };
  Kind kind = Kind::kCase;
  std::string name;
  std::vector<float> largest, smallest;
  // The concurrent values of each extreme: the two other quantities of its
  // place (entry_companions) for the same position and combination, at
  // 2 entry and 2 entry + 1.
  std::vector<float> largest_with, smallest_with;
  // Moving load: the position (from 1) of each extreme; envelope: the
  // member (an index into the sets) of each.
  std::vector<int32_t> largest_at, smallest_at;
  // Combination: the factors of its moving-load terms and their sets.
  std::vector<std::pair<double, size_t>> moving_terms;
  int32_t positions = 0;  // moving load: positions added so far
  // Moving load searched at every position: where each extreme stands,
  // its distance along the lane and its offset across it; largest_at and
  // smallest_at then hold the position number where that is a step of the
  // lane, 0 between the steps.
  std::vector<double> largest_along, smallest_along, largest_across, smallest_across;
  bool across = false;      // its lane has a width
  bool code_model = false;  // a code's load model (LOADMODEL) placed for every response

  // The smallest values and their concurrent values: a case holds its
  // values once, as the largest (smallest and smallest_with empty).
  const std::vector<float>& low() const { return smallest.empty() ? largest : smallest; }
  const std::vector<float>& low_with() const {
    return smallest_with.empty() ? largest_with : smallest_with;
  }
};

// With the layout, the concurrent values too (a case's own values).  Its
// values are held once (ResultSet::low).
ResultSet case_set(const std::string& name, std::vector<float> values,
                   const EntryLayout* layout = nullptr);
ResultSet moving_set(const std::string& name);
// One position more: its values enter the extremes where they are larger
// (smaller), the earlier position kept on a tie.
void add_position(ResultSet& moving, const std::vector<float>& values);

struct Term {
  double factor = 1.0;
  size_t set = 0;  // a case or a moving load
};
// Cases enter with their values; a moving load with its largest values in
// the largest combination where the factor is positive (its smallest where
// it is negative), and so on.  Sums in 8 bytes, kept in 4.
ResultSet combine(const std::string& name, const std::vector<ResultSet>& sets,
                  const std::vector<Term>& terms);
// The extremes over the members, the first member kept on a tie.
ResultSet envelope_of(const std::string& name, const std::vector<ResultSet>& sets,
                      const std::vector<size_t>& members);

// What gives the extreme at an entry: "PESO", "TREM@37" (the position),
// "TREM@12.547" (a distance along the lane between its steps),
// "TREM@12.547,-0.85" (and across a lane with a width), "ELU TREM@37" (a
// combination and the positions of its moving loads).
std::string origin(const std::vector<ResultSet>& sets, size_t set, size_t entry, bool largest);
// A distance in an origin: four decimals at most, one at least (12.5,
// 12.5471).
std::string distance_text(double d);

}  // namespace grelha
