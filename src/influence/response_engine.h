// The responses of the structure to a set of transverse forces on its bars
// (wheels and uniform loads as the moving loads put them on the deck), in
// 8-byte reals by superposition of the unit responses: the displacements
// from the equivalent nodal loads, then the bar end forces from the
// program's element formulas (basic stiffness and mode matrix) plus the
// fixed-end actions of the loaded bars, the station values, the nodal
// resultants and the displacements.  Each value carries its derivative
// with the parameter the forces move with.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "influence/analysis_model.h"
#include "influence/dual.h"
#include "influence/response_layout.h"
#include "influence/unit_solutions.h"
#include "influence/wheel_actions.h"

namespace grelha {

using BarForce8 = BarForceAt<Dual>;

class ResponseEngine {
 public:
  // The unit responses must hold a column for every equation of every bar
  // a force is put on.
  ResponseEngine(const AnalysisModel& model, const UnitSolutions& unit);

  const ResponseLayout& layout() const { return layout_; }
  const AnalysisModel& model() const { return model_; }
  const UnitSolutions& unit() const { return unit_; }
  // True when every equation of the bar has a unit response.
  bool covers_bar(int32_t bar) const;

  // Every response (layout order) to the forces.
  void all_responses(const std::vector<BarForce8>& forces, std::vector<Dual>& out) const;

  // A share of the responses that one thread evaluates: the stations of
  // bars first_bar to last_bar and the node responses of nodes first_node
  // to last_node (each a contiguous stretch of the layout).
  struct Range {
    int32_t first_bar = 1, last_bar = 0;
    int32_t first_node = 1, last_node = 0;
    int32_t first_equation = 1, last_equation = 0;  // the displacements they read
    // Those equations alone, ascending (a range of bars across the
    // numbering reads few of the equations between its first and last),
    // and the place of each in that list, by equation from the first (-1:
    // not read).  Empty for a range made by hand: the whole stretch.
    std::vector<int32_t> equations;
    std::vector<int32_t> place;
    size_t station_count() const {
      return static_cast<size_t>(last_bar - first_bar + 1) * ResponseLayout::kPerBar;
    }
    size_t node_count() const { return static_cast<size_t>(last_node - first_node + 1) * 6; }
  };
  // `parts` ranges covering every bar and node.
  std::vector<Range> split(int32_t parts) const;
  // The forces summed: nodal loads by unit-response column, and the
  // fixed-end actions and station values of each loaded bar (bars in
  // increasing order).  Made once for a position, read by every range.
  struct LoadSums {
    std::vector<std::pair<int32_t, Dual>> columns;
    std::vector<int32_t> bars;
    std::vector<BarForceActions<Dual>> actions;
    const BarForceActions<Dual>* of_bar(int32_t bar) const;
  };
  LoadSums sum_loads(const std::vector<BarForce8>& forces) const;
  // The responses of a range: stations[] in layout order from the first
  // bar's, nodes[] from the first node's.
  void range_responses(const std::vector<BarForce8>& forces, const Range& range, Dual* stations,
                       Dual* nodes) const;
  void range_responses(const LoadSums& sums, const Range& range, Dual* stations, Dual* nodes) const;
  // The same for up to kBatch positions at once (the ends and the middle
  // of a piece): each unit response is read once for all of them, and
  // each position's values are those it has alone but for the order of
  // its sums (columns it does not load add exact zeros).
  static constexpr size_t kBatch = 3;
  void range_responses(const LoadSums* const* sums, size_t count, const Range& range,
                       Dual* const* stations, Dual* const* nodes) const;
  // One response alone: a few hundred operations once the forces' nodal
  // loads are summed.
  Dual response(size_t index, const std::vector<BarForce8>& forces) const;
  // Several responses to the same forces.
  void responses(const size_t* index, size_t count, const std::vector<BarForce8>& forces,
                 Dual* out) const;

 private:
  struct BarFactors {
    std::array<std::array<double, 6>, 3> p;  // B M^T: natural forces from end displacements
    std::array<int32_t, 6> equations;        // 0: fixed
    double length = 0.0;
    double cos = 0.0, sin = 0.0;
    int32_t start = 0, end = 0;  // node numbers
  };
  std::array<Dual, 6> bar_end_forces(int32_t bar, const std::array<Dual, 6>& u,
                                     const BarForceActions<Dual>* own) const;
  // One response with the forces' nodal loads already summed by column.
  Dual response_with(size_t index, const std::vector<BarForce8>& forces,
                     const std::vector<std::pair<int32_t, Dual>>& columns) const;
  // A range's responses from its displacements (values uv, slopes ud, by
  // equation from the range's first).
  void range_outputs(const LoadSums& sums, const Range& range, const double* uv, const double* ud,
                     Dual* stations, Dual* nodes) const;

  const AnalysisModel& model_;
  const UnitSolutions& unit_;
  ResponseLayout layout_;
  std::vector<BarFactors> bars_;
  std::vector<std::vector<int32_t>> bars_at_node_;
  std::vector<std::array<int32_t, 6>> equations_;  // of each bar, its two nodes' in turn
};

// The natural forces of a bar from its six end displacements (torque,
// moment at the initial end, moment at the final end): B M^T of the
// program's element formulas, its 4-byte factors in 8-byte products.
std::array<std::array<double, 6>, 3> natural_force_rows(const AnalysisModel& model, int32_t bar);

// What a bar's end forces E (V1 M1 T1 V2 M2 T2) do on its two nodes in
// global directions: force Z, moment X, moment Y at the initial node, then
// at the final one (c, s the bar's direction cosines).
std::array<Dual, 6> global_end_actions(const std::array<Dual, 6>& e, double c, double s);

// The station value of an end-force set (V1 M1 T1 V2 M2 T2) plus the load
// part: shear E1 + SF, moment (E5 - E2) x / L + E2 + SM, torque E3.
Dual station_value(const std::array<Dual, 6>& e, const BarForceActions<Dual>* own, StationForce f,
                   int k);

}  // namespace grelha
