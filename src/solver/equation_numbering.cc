// Equation numbers from the dof codes and the node offsets, both ways.
#include "solver/equation_numbering.h"

#include <algorithm>
#include <cstdlib>

#include "run/check.h"

namespace grelha {

char direction_letter(int direction) {
  GRELHA_CHECK(direction >= 1 && direction <= 3, "direction other than 1, 2 or 3");
  return "ZXY"[direction - 1];
}

NodeDirection equation_location(const std::vector<int32_t>& dof_code,
                                const std::vector<int32_t>& offsets, int32_t e) {
  GRELHA_CHECK(e >= 1, "equation number below 1");
  // The node holding equation e is the last one whose offset is below e
  // (nodes without equations share the offset of the node after them).
  const auto after = std::upper_bound(offsets.begin(), offsets.end(), e - 1);
  GRELHA_CHECK(after != offsets.begin(), "equation number below 1");
  const int32_t node = static_cast<int32_t>(after - offsets.begin());
  int32_t count = offsets[static_cast<size_t>(node - 1)];
  const size_t first = 3 * static_cast<size_t>(node - 1);
  for (int d = 1; d <= 3; ++d) {
    count += std::abs(dof_code[first + static_cast<size_t>(d - 1)]);
    if (count == e) return {node, d};
  }
  check_failed(__FILE__, __LINE__, "equation number beyond equation_count");
}

}  // namespace grelha
