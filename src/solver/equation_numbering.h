// Equation numbers of the solution phase.  They are never stored: the
// equation of (node n, direction d) is the node's offset (the equations of
// nodes 1 to n - 1, node_equation_offsets) plus the nonzero codes of node n
// in directions 1 to d.  Directions: 1 = Z, 2 = rotation X, 3 = rotation Y.
#pragma once

#include <cstdint>
#include <vector>

namespace grelha {

struct NodeDirection {
  int32_t node = 0;
  int direction = 0;  // 1 Z, 2 X, 3 Y
};

// The letter of a direction in the messages: "ZXY".
char direction_letter(int direction);

// The node and direction of equation e (1 <= e <= equation_count): the
// first (n, d), scanning nodes upward and Z, X, Y within a node, at which
// the running count of nonzero codes reaches e.
NodeDirection equation_location(const std::vector<int32_t>& dof_code,
                                const std::vector<int32_t>& offsets, int32_t e);

}  // namespace grelha
