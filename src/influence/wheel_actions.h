// What a transverse force on a bar (a wheel, concentrated at a point, or a
// uniform load over a stretch) does as a load of the analysis, in 8-byte
// reals: the fixed-end actions of its bar (the bar clamped, the moment of a
// hinged end released), the equivalent nodal loads at the bar's two nodes
// in global directions, and the part of the load itself in the shear and
// bending moment at the eleven stations.  The formulas are those of the
// loading phase for load type 1 (its CBR records), written once for plain
// reals and for reals carrying a derivative (dual.h).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "geometry/geometry_file.h"
#include "influence/dual.h"

namespace grelha {

inline constexpr int kStations = 11;

// A force p (positive upwards) on bar `bar`, concentrated at `start` (a
// ratio of the length from the initial node) when `length` is 0, else p
// per unit length from `start` over `length` (ratios) of the bar, growing
// by `slope` per unit length along the stretch (a uniform load shared out
// of a cell by the lever rule: 0 for the program's own loads).
template <typename T>
struct BarForceAt {
  int32_t bar = 0;
  T p = 0.0;
  T start = 0.0;
  T length = 0.0;
  T slope = 0.0;
};

template <typename T>
struct BarForceActions {
  // V1 M1 T1 V2 M2 T2: what the results add to the bar's end forces.
  std::array<T, 6> fixed_end{};
  // Force Z, moment X, moment Y at the initial node, then at the final one.
  std::array<T, 6> nodal{};
  // The load's own part at station k (x = k L / 10, k from 0): shear and
  // moment; the torque part of a transverse force is 0.
  std::array<T, kStations> shear{};
  std::array<T, kStations> moment{};
};

// The station distances in 8-byte reals: exactly k / 10 of the length.
inline double station_ratio(int k) { return static_cast<double>(k) / 10.0; }

/*
 * bar_force_actions
 *   Inputs: the bar record (|bar_length| the length L, a negative end node
 *   a hinge there, bar_cos and bar_sin its direction) and the force.
 *   Algorithm: the loading phase's type-1 formulas in 8-byte reals: c = L r,
 *   a = L s + c / 2, b = L - a, x1 = a - c / 2, x2 = a + c / 2, W = c p (p
 *   when c = 0), K = W / (12 L^2), M1 = (12 a b^2 + c^2 (L - 3 b)) K,
 *   M2 = (12 a^2 b + c^2 (L - 3 a)) K, the hinge release (half the moment of
 *   a hinged end carried over, none past a second hinge), V1 = -(b W + M1 -
 *   M2) / L, V2 = W + V1; the station values with R = -b W / L: 0 and x R
 *   before the stretch, W and x R + (x - a) W after it, the linear and
 *   quadratic parts inside.  A station where a concentrated force stands
 *   takes the side towards the initial node, as the program's listing does.
 *   Failure modes: none; L > 0 from the geometry.
 */
// The stretch of a force along its bar: c = L r, a = L s + c / 2 (to the
// stretch's middle), b = L - a, x1 and x2 its ends, W the total force.
// A sloped stretch adds g (x - x1) per unit length over it (g the slope).
template <typename T>
struct ForceStretch {
  double length;
  T c, a, b, x1, x2, w;
  bool spread;
  T g = 0.0;
  bool sloped = false;
};

template <typename T>
ForceStretch<T> force_stretch(const BarRecord& record, const BarForceAt<T>& f) {
  ForceStretch<T> st;
  st.length = std::fabs(static_cast<double>(record.bar_length));
  const double L = st.length;
  st.c = f.length * L;
  st.a = f.start * L + st.c / 2.0;
  st.b = T(L) - st.a;
  st.x1 = st.a - st.c / 2.0;
  st.x2 = st.a + st.c / 2.0;
  st.spread = value_of(st.c) > 0.0;
  st.w = st.spread ? st.c * f.p : f.p;
  st.g = f.slope;
  st.sloped = st.spread && !is_zero(f.slope);
  return st;
}

// A concentrated force w at a (the clamped-end formulas' point load).
template <typename T>
ForceStretch<T> point_stretch(double length, T a, T w) {
  ForceStretch<T> st;
  st.length = length;
  st.c = 0.0;
  st.a = a;
  st.b = T(length) - a;
  st.x1 = a;
  st.x2 = a;
  st.w = w;
  st.spread = false;
  return st;
}

// The fixed-end actions and the equivalent nodal loads alone.
template <typename T>
void bar_force_ends(const BarRecord& record, const ForceStretch<T>& st, std::array<T, 6>& fixed_end,
                    std::array<T, 6>& nodal) {
  const double L = st.length;
  const T k = st.w / (L * 12.0 * L);
  T m1 = (st.a * 12.0 * st.b * st.b + st.c * st.c * (T(L) - st.b * 3.0)) * k;
  T m2 = (st.a * 12.0 * st.a * st.b + st.c * st.c * (T(L) - st.a * 3.0)) * k;
  double carry = 1.0;
  if (record.bar_start < 0) {
    carry = 0.0;
    m2 = m1 / 2.0 + m2;
    m1 = 0.0;
  }
  if (record.bar_end < 0) {
    m1 = m2 * (carry * 0.5) + m1;
    m2 = 0.0;
  }
  const T v1 = -((st.b * st.w + m1 - m2) / L);
  const T v2 = st.w + v1;
  fixed_end = {v1, m1, T(0.0), v2, m2, T(0.0)};
  const double cx = static_cast<double>(record.bar_cos);
  const double cy = static_cast<double>(record.bar_sin);
  nodal = {-v1, m1 * cy, -(m1 * cx), v2, -(m2 * cy), m2 * cx};
  if (!st.sloped) return;
  // The sloped part g (x - x1): the point-load formulas (cubic in the
  // load's place) integrated against it by Gauss-Legendre at three points,
  // exact for the quartic; the hinge release and the shears are linear in
  // the point loads, so their sums are the part's.
  static const double kPoint[3] = {0.5 - 0.5 * 0.7745966692414834, 0.5,
                                   0.5 + 0.5 * 0.7745966692414834};
  static const double kWeight[3] = {5.0 / 18.0, 8.0 / 18.0, 5.0 / 18.0};
  for (int i = 0; i < 3; ++i) {
    const T along = st.c * kPoint[i];
    std::array<T, 6> f, n;
    bar_force_ends(record, point_stretch(L, st.x1 + along, st.g * along * st.c * kWeight[i]), f, n);
    for (size_t j = 0; j < 6; ++j) {
      fixed_end[j] += f[j];
      nodal[j] += n[j];
    }
  }
}

// The force's own part in the shear and moment at station s (from 0).
template <typename T>
void station_part(const ForceStretch<T>& st, int s, T& shear, T& moment) {
  shear = 0.0;
  moment = 0.0;
  if (s == 0) return;  // station 1 of the program: always 0
  const T reaction = -(st.b * st.w / st.length);
  const T x = T(station_ratio(s) * st.length);
  if (x <= st.x1) {
    moment = x * reaction;
  } else if (x >= st.x2) {
    shear = st.w;
    moment = x * reaction + (x - st.a) * st.w;
  } else {
    shear = (x - st.x1) * st.w / st.c;
    moment = x * reaction + (x - st.x1) * st.w * (x - st.x1) / (st.c * 2.0);
  }
  if (!st.sloped) return;
  // The sloped part over the length u of the stretch before x: its load
  // g u^2 / 2 and its moment about x, and its share of the initial
  // reaction, -(g / L) ((L - x1) c^2 / 2 - c^3 / 3).
  const T u = x <= st.x1 ? T(0.0) : x >= st.x2 ? st.c : x - st.x1;
  const T part_reaction =
      -(st.g / st.length) * ((T(st.length) - st.x1) * st.c * st.c / 2.0 - st.c * st.c * st.c / 3.0);
  shear += st.g * u * u / 2.0;
  moment += x * part_reaction + st.g * ((x - st.x1) * u * u / 2.0 - u * u * u / 3.0);
}

/*
 * bar_force_actions
 *   Inputs: the bar record (|bar_length| the length L, a negative end node
 *   a hinge there, bar_cos and bar_sin its direction) and the force.
 *   Algorithm: the loading phase's type-1 formulas in 8-byte reals: c = L r,
 *   a = L s + c / 2, b = L - a, x1 = a - c / 2, x2 = a + c / 2, W = c p (p
 *   when c = 0), K = W / (12 L^2), M1 = (12 a b^2 + c^2 (L - 3 b)) K,
 *   M2 = (12 a^2 b + c^2 (L - 3 a)) K, the hinge release (half the moment of
 *   a hinged end carried over, none past a second hinge), V1 = -(b W + M1 -
 *   M2) / L, V2 = W + V1; the station values with R = -b W / L: 0 and x R
 *   before the stretch, W and x R + (x - a) W after it, the linear and
 *   quadratic parts inside.  A station where a concentrated force stands
 *   takes the side towards the initial node, as the program's listing does.
 *   Failure modes: none; L > 0 from the geometry.
 */
template <typename T>
BarForceActions<T> bar_force_actions(const BarRecord& record, const BarForceAt<T>& f) {
  const ForceStretch<T> st = force_stretch(record, f);
  BarForceActions<T> out;
  bar_force_ends(record, st, out.fixed_end, out.nodal);
  for (int s = 1; s < kStations; ++s) {
    station_part(st, s, out.shear[static_cast<size_t>(s)], out.moment[static_cast<size_t>(s)]);
  }
  return out;
}

}  // namespace grelha
