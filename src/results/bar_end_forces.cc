// Bar end forces from the displacements: Q = (B M^T) u in 4-byte reals,
// the chord shear from the two end moments, and the fixed-end actions of
// the bar loads added on top.
#include "results/bar_end_forces.h"

#include <cmath>

#include "results/report_layouts.h"
#include "run/check.h"
#include "run/layout_writer.h"

namespace grelha {

EndDisplacements gather_end_displacements(const std::vector<int32_t>& dof_code,
                                          const std::vector<int32_t>& offsets,
                                          const std::vector<float>& displacements, int32_t i,
                                          int32_t j) {
  EndDisplacements u{};
  const int32_t nodes[2] = {i, j};
  for (size_t end = 0; end < 2; ++end) {
    const int32_t node = nodes[end];
    GRELHA_CHECK(node >= 1 && static_cast<size_t>(node) <= offsets.size(),
                 "bar end outside the node table");
    // Equations of the lower-numbered nodes, then this node's own in the
    // order Z, X, Y.
    int32_t count = offsets[static_cast<size_t>(node - 1)];
    for (size_t d = 0; d < 3; ++d) {
      float value = 0.0f;
      if (dof_code[3 * static_cast<size_t>(node - 1) + d] != 0) {
        ++count;
        GRELHA_CHECK(static_cast<size_t>(count) <= displacements.size(),
                     "equation beyond the displacement record");
        value = displacements[static_cast<size_t>(count - 1)];
      }
      u[3 * end + d] = value;
    }
  }
  return u;
}

/*
 * bar_end_forces
 *   Inputs: B (3x3) and M (6x3) of the bar, its end displacements u (6), its
 *   signed length (magnitude used) and its fixed-end actions F (6).
 *   Algorithm, every value and every partial sum a 4-byte real:
 *     P(a,k) = sum over n = 1..3 of B(a,n) M(k,n)           (P = B M^T, 3x6)
 *     Q(a)   = sum over k = 1..6 of P(a,k) u(k)              (natural forces)
 *     V      = (-Q(2) + Q(3)) / L                            (chord shear)
 *     E = (V + F1, Q2 + F2, Q1 + F3, V + F4, Q3 + F5, Q1 + F6)
 *   Q(1) is the torque, Q(2) and Q(3) the bending moments at the two ends;
 *   a hinged end has no bending row in B, so its Q is 0 and its moment is
 *   the fixed-end moment alone.
 *   Failure modes: none; L > 0 is guaranteed by the geometry.
 */
EndForces bar_end_forces(const BasicStiffness& b, const ModeMatrix& m, const EndDisplacements& u,
                         float length, const std::array<float, 6>& fixed_end) {
  float p[3][6];
  for (size_t a = 0; a < 3; ++a) {
    for (size_t k = 0; k < 6; ++k) {
      float sum = 0.0f;
      for (size_t n = 0; n < 3; ++n) sum = sum + b[a][n] * m[k][n];
      p[a][k] = sum;
    }
  }
  float q[3];
  for (size_t a = 0; a < 3; ++a) {
    float sum = 0.0f;
    for (size_t k = 0; k < 6; ++k) sum = sum + p[a][k] * u[k];
    q[a] = sum;
  }
  const float l = std::fabs(length);
  GRELHA_CHECK(l > 0.0f, "bar of zero length");
  const float v = (-q[1] + q[2]) / l;
  const std::array<float, 6>& f = fixed_end;
  return EndForces{v + f[0], q[1] + f[1], q[0] + f[2], v + f[3], q[2] + f[4], q[0] + f[5]};
}

void write_end_forces_heading(OutputUnit* listing) { write_layout(listing, kEndForcesHeading); }

void write_end_forces(OutputUnit* listing, int32_t bar, int32_t i, int32_t j, const EndForces& e) {
  write_layout(listing, kEndForcesLines, {bar, i, e[0], e[1], e[2], j, e[3], e[4], e[5]});
}

}  // namespace grelha
