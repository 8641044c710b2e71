// Stiffness of one grid bar: basic stiffness with end hinges, mode matrix,
// and their product.
#include "solver/element_stiffness.h"

#include <cmath>

#include "run/check.h"

namespace grelha {

/*
 * basic_stiffness
 *   Inputs: the signed end node numbers (a number <= 0 marks a hinge at that
 *   end), the signed length (its magnitude is used), E, G, I and J.
 *   Result: B, 3x3, 4-byte reals: B(1,1) = GJ/L (torsion, never released),
 *   B(2,2), B(3,3), B(2,3) = B(3,2) the bending of the two end rotations.
 *   4EI/L is formed once as (E x 4) x I / L and stored; 2EI/L and 3EI/L are
 *   derived from the stored value, never computed on their own.
 *   Hinges: initial end only -> B(2,2) = 0, B(3,3) = 3EI/L; final end only
 *   -> B(2,2) = 3EI/L, B(3,3) = 0; both -> bending all zero.
 *   Failure modes: none; the geometry phase guarantees L > 0.
 */
BasicStiffness basic_stiffness(int32_t bar_start, int32_t bar_end, float length, float long_modulus,
                               float shear_modulus, float bending_inertia, float torsion_inertia) {
  const float l = std::fabs(length);
  const float tau = shear_modulus * torsion_inertia / l;
  const float a = long_modulus * 4.0f * bending_inertia / l;
  const float b = a * 0.5f;
  const float h = a * 0.75f;

  BasicStiffness k{};
  k[0][0] = tau;
  k[1][1] = a;
  k[2][2] = a;
  k[1][2] = -b;
  k[2][1] = -b;
  if (bar_start <= 0) {
    k[2][2] = h;
    k[1][1] = 0.0f;
    k[1][2] = 0.0f;
    k[2][1] = 0.0f;
  }
  if (bar_end <= 0) {
    k[2][2] = 0.0f;
    k[1][2] = 0.0f;
    k[2][1] = 0.0f;
    // Both ends hinged: the product of the two signed numbers is positive.
    k[1][1] = (bar_start > 0) ? h : 0.0f;
  }
  return k;
}

BasicStiffness basic_stiffness(const BarRecord& bar, const GeometryHeader& model) {
  const int32_t p = bar.bar_prop;
  GRELHA_CHECK(p >= 1 && p <= kPropertyLimit, "bar property set outside the property table");
  const size_t pi = static_cast<size_t>(p - 1);
  const int32_t m = model.prop_material[pi];
  GRELHA_CHECK(m >= 1 && m <= kMaterialLimit, "property material outside the material table");
  const size_t mi = static_cast<size_t>(m - 1);
  return basic_stiffness(bar.bar_start, bar.bar_end, bar.bar_length, model.mat_long_modulus[mi],
                         model.mat_shear_modulus[mi], model.prop_bending_inertia[pi],
                         model.prop_torsion_inertia[pi]);
}

/*
 * mode_matrix
 *   Inputs: the signed length (magnitude used), cosine c and sine s of the
 *   bar axis.  Result: M, 6x3, 4-byte reals; rows are the end displacements
 *   (Z, rotation X, rotation Y of the initial node, then of the final node),
 *   columns the modes (twist, initial-end rotation, final-end rotation).
 *   1/L is formed once as 1.0 / L; -1/L is its negation.
 */
ModeMatrix mode_matrix(float length, float cos, float sin) {
  const float inv = 1.0f / std::fabs(length);
  ModeMatrix m{};
  m[0] = {0.0f, -inv, inv};
  m[1] = {-cos, -sin, 0.0f};
  m[2] = {-sin, cos, 0.0f};
  m[3] = {0.0f, inv, -inv};
  m[4] = {cos, 0.0f, sin};
  m[5] = {sin, 0.0f, -cos};
  return m;
}

/*
 * element_stiffness
 *   K = M (B M^T) in 8-byte reals, in two steps: P(i,k) = sum_j B(i,j)
 *   M(k,j), then K(i,k) = sum_j M(i,j) P(j,k), each sum from 0 over j = 1,
 *   2, 3 in that order.  All 36 terms are formed; K is symmetric.
 */
ElementStiffness element_stiffness(const BasicStiffness& b, const ModeMatrix& m) {
  double p[3][6];
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 6; ++k) {
      double s = 0.0;
      for (int j = 0; j < 3; ++j) {
        s = s + static_cast<double>(b[static_cast<size_t>(i)][static_cast<size_t>(j)]) *
                    static_cast<double>(m[static_cast<size_t>(k)][static_cast<size_t>(j)]);
      }
      p[i][k] = s;
    }
  }
  ElementStiffness k{};
  for (size_t i = 0; i < 6; ++i) {
    for (size_t c = 0; c < 6; ++c) {
      double s = 0.0;
      for (size_t j = 0; j < 3; ++j) {
        s = s + static_cast<double>(m[i][j]) * p[j][c];
      }
      k[i][c] = s;
    }
  }
  return k;
}

}  // namespace grelha
