// Equation numbers from the dof codes and the node offsets, both ways.
#include "solver/equation_numbering.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace grelha {

char direction_letter(int direction) {
  assert(direction >= 1 && direction <= 3);
  return "ZXY"[direction - 1];
}

NodeDirection equation_location(const std::vector<int32_t>& dof_code,
                                const std::vector<int32_t>& offsets, int32_t e) {
  assert(e >= 1);
  // The node holding equation e is the last one whose offset is below e
  // (nodes without equations share the offset of the node after them).
  const auto after = std::upper_bound(offsets.begin(), offsets.end(), e - 1);
  assert(after != offsets.begin());
  const int32_t node = static_cast<int32_t>(after - offsets.begin());
  int32_t count = offsets[static_cast<size_t>(node - 1)];
  const size_t first = 3 * static_cast<size_t>(node - 1);
  for (int d = 1; d <= 3; ++d) {
    count += std::abs(dof_code[first + static_cast<size_t>(d - 1)]);
    if (count == e) return {node, d};
  }
  assert(false && "equation number beyond equation_count");
  return {};
}

}  // namespace grelha
