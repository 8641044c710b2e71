// The girders of a grid for the elevation diagrams (--girders): lines of
// collinear bars joined end to end, found along the longer side of the
// grid's plan, or named by their bars; each with its nodes in order, the
// distance of each from the first and, per bar, whether it runs against
// the girder (its shear and torque then change sign).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run_files/grid_plan.h"

namespace grelha {

struct Girder {
  std::vector<int32_t> bars;      // in order along the girder
  std::vector<bool> reversed;     // per bar: from its final node to its initial one
  std::vector<int32_t> nodes;     // bars.size() + 1, in order
  std::vector<double> distances;  // of each node from the first, plan units
  double length() const { return distances.empty() ? 0.0 : distances.back(); }
};

// "auto", or lines of bars separated by '/', each a list of bars and
// ranges ("1-5/6-10", "1,2,3/4-6").
struct GirderChoice {
  std::vector<std::vector<int32_t>> named;  // empty: the lines found along the longer side
};
std::optional<GirderChoice> parse_girders(std::string_view text, std::string& problem);

// The girders of the choice on the plan: every line of at least two
// collinear bars along the longer side of the plan (X when the plan is as
// wide as it is deep), from the lowest coordinate across upwards; or each
// named line, whose bars must join end to end in one straight line (in
// any order).  problem says why a named line is none.
std::vector<Girder> find_girders(const GridPlan& plan, const GirderChoice& choice,
                                 std::string& problem);

// The same for a tool: a named line that is none, or no line found, is a
// FatalError with its one line.
std::vector<Girder> chosen_girders(const GridPlan& plan, const GirderChoice& choice);

// "BARRAS 1-5" or "BARRAS 1, 3, 5": the bars of a girder in few words.
std::string girder_bars_text(const Girder& girder);

}  // namespace grelha
