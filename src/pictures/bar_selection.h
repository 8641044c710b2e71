// Which bars a diagram draws (--bars): all of them, those that run along X
// or along Y in the plan, or those of some property sets, so that girders
// and cross beams can be seen apart.  The other bars stay as thin axes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run_files/grid_plan.h"

namespace grelha {

struct BarSelection {
  enum class Kind { kAll, kAlongX, kAlongY, kProperties };
  Kind kind = Kind::kAll;
  std::vector<int32_t> properties;  // kProperties: the sets, ascending

  // Per bar (bar b at b - 1): whether the diagram draws it.  A bar runs
  // along X when its projection on X is at least that on Y.
  std::vector<bool> drawn(const GridPlan& plan) const;
  // The words for a subtitle, empty for all bars: "BARRAS AO LONGO DE X",
  // "BARRAS DAS PROPRIEDADES 1, 2".
  std::string title() const;
};

// "all", "x", "y" or "prop=P,P,...".  Nothing, with the complaint in
// problem, otherwise.
std::optional<BarSelection> parse_bar_selection(std::string_view text, std::string& problem);

// What makes the selection unusable on the grid (a property set it does
// not have, no bar selected), or empty.
std::string selection_problem(const BarSelection& selection, const GridPlan& plan);

}  // namespace grelha
