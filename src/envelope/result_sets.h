// The results the tool works with, each the largest and the smallest value
// at every entry (the shear, bending moment and torque at the eleven
// stations of every bar, then the three resultants of every node) with
// what gives each: a load case (its values, both at once), a moving load
// (the worst of its positions), a combination (cases and moving loads
// times factors) or an envelope (the worst of its members).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run_files/case_results.h"

namespace grelha {

enum class Quantity { kShear = 0, kMoment = 1, kTorque = 2 };
inline constexpr int kQuantityCount = 3;
inline constexpr int kResultantCount = 3;  // force Z, moment X, moment Y

// Where each value of a grid stands in a flat array.
struct EntryLayout {
  int32_t bar_count = 0;
  int32_t node_count = 0;

  size_t size() const {
    return static_cast<size_t>(bar_count) * kQuantityCount * kStationCount +
           static_cast<size_t>(node_count) * kResultantCount;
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

// The values of a finished case in entry order.
std::vector<float> case_values(const EntryLayout& layout, const CaseResults& results);

struct ResultSet {
  enum class Kind { kCase, kMoving, kCombination, kEnvelope };
  Kind kind = Kind::kCase;
  std::string name;
  std::vector<float> largest, smallest;
  // Moving load: the position (from 1) of each extreme; envelope: the
  // member (an index into the sets) of each.
  std::vector<int32_t> largest_at, smallest_at;
  // Combination: the factors of its moving-load terms and their sets.
  std::vector<std::pair<double, size_t>> moving_terms;
  int32_t positions = 0;  // moving load: positions added so far
};

ResultSet case_set(const std::string& name, std::vector<float> values);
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
// "ELU TREM@37" (a combination and the positions of its moving loads).
std::string origin(const std::vector<ResultSet>& sets, size_t set, size_t entry, bool largest);

}  // namespace grelha
