// Choosing the bars of a diagram.
#include "pictures/bar_selection.h"

#include <algorithm>
#include <cmath>

namespace grelha {
namespace {

// Turns the text of --bars into a BarSelection, names it for a subtitle and applies it to a grid.
// The parser has no plan, so it checks only the form of the text; selection_problem then compares
// the property sets with the grid and calls drawn to see whether any bar remains. The sets leave
// the parser in ascending order, which the binary search in drawn relies on.
bool along_x(const GridPlan& plan, const PlanBar& bar) {
  const PlanNode& a = plan.node(bar.start);
  const PlanNode& b = plan.node(bar.end);
  return std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
}

// The property sets of "1,2,5": positive numbers without repeats.
bool parse_sets(std::string_view text, std::vector<int32_t>& sets) {
  size_t start = 0;
  // The bound is <= so that an item after a last comma is still looked at: "1," brings start to 2,
  // the size, and the empty item there is refused. After a valid last item start is size + 1 and
  // the loop ends.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    // Four digits at most keep p at 9999 or less, so the product below cannot overflow.
    if (item.empty() || item.size() > 4) return false;
    int32_t p = 0;
    for (char c : item) {
      if (c < '0' || c > '9') return false;
      p = p * 10 + (c - '0');
    }
    if (p == 0) return false;
    sets.push_back(p);
    start = comma + 1;
  }
  std::sort(sets.begin(), sets.end());
  // Sorting has put repeats side by side: "2,1,2" becomes 1, 2, 2 and is refused.
  return std::adjacent_find(sets.begin(), sets.end()) == sets.end();
}

}  // namespace

std::vector<bool> BarSelection::drawn(const GridPlan& plan) const {
  std::vector<bool> drawn(plan.bars.size(), true);
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const PlanBar& bar = plan.bar(b);
    bool d = true;
    if (kind == Kind::kAlongX) d = along_x(plan, bar);
    // The negation puts each bar in exactly one direction; a bar at 45 degrees counts as along X
    // and is left out here.
    if (kind == Kind::kAlongY) d = !along_x(plan, bar);
    if (kind == Kind::kProperties) {
      d = std::binary_search(properties.begin(), properties.end(), bar.prop);
    }
    drawn[static_cast<size_t>(b - 1)] = d;
  }
  return drawn;
}

std::string BarSelection::title() const {
  if (kind == Kind::kAlongX) return "BARRAS AO LONGO DE X";
  if (kind == Kind::kAlongY) return "BARRAS AO LONGO DE Y";
  if (kind == Kind::kAll) return "";
  std::string t = properties.size() == 1 ? "BARRAS DA PROPRIEDADE " : "BARRAS DAS PROPRIEDADES ";
  for (size_t k = 0; k < properties.size(); ++k) {
    t += (k == 0 ? "" : ", ") + std::to_string(properties[k]);
  }
  return t;
}

std::optional<BarSelection> parse_bar_selection(std::string_view text, std::string& problem) {
  BarSelection s;
  if (text == "all") return s;
  if (text == "x" || text == "X") {
    s.kind = BarSelection::Kind::kAlongX;
    return s;
  }
  if (text == "y" || text == "Y") {
    s.kind = BarSelection::Kind::kAlongY;
    return s;
  }
  constexpr std::string_view kProp = "prop=";
  // For a text shorter than the prefix substr just stops at its end, so the comparison fails
  // without an exception.
  if (text.substr(0, kProp.size()) == kProp &&
      parse_sets(text.substr(kProp.size()), s.properties)) {
    s.kind = BarSelection::Kind::kProperties;
    return s;
  }
  problem = "--bars wants all, x, y or prop= and property sets such as prop=1,2, not '" +
            std::string(text) + "'";
  return std::nullopt;
}

std::string selection_problem(const BarSelection& selection, const GridPlan& plan) {
  const auto sets = static_cast<int32_t>(plan.properties.size());
  for (int32_t p : selection.properties) {
    if (p > sets) {
      return "--bars: property set " + std::to_string(p) + " is not in the grid, which has " +
             (sets == 1 ? "set 1 only" : "sets 1 to " + std::to_string(sets));
    }
  }
  const std::vector<bool> drawn = selection.drawn(plan);
  // A grid without bars is no complaint, although none_of is true for an empty list.
  if (!plan.bars.empty() && std::none_of(drawn.begin(), drawn.end(), [](bool d) { return d; })) {
    if (selection.kind == BarSelection::Kind::kAlongX) return "--bars: no bar runs along X";
    if (selection.kind == BarSelection::Kind::kAlongY) return "--bars: no bar runs along Y";
    return "--bars: no bar of the grid has those property sets";
  }
  return "";
}

}  // namespace grelha
