// The fixed-end actions of one action on a bar (a bar load, a self weight or
// a temperature difference) and what they add to the tables of the case:
// end actions, station values, equivalent nodal loads, transverse sum.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/case_tables.h"

namespace grelha {

// Action types of add_bar_load.
inline constexpr int32_t kTransverseForce = 1;
inline constexpr int32_t kTorque = 2;
inline constexpr int32_t kBendingMoment = 3;
inline constexpr int32_t kTemperature = 4;
inline constexpr int32_t kUniformForce = 5;

// Distance of station k (1 to 11) from the initial node of a bar of the
// given length, in 4-byte reals.
float station_x(int k, float length);

// Adds action t on bar n (1 to bars.size(), a defined bar) to the tables.
//   t = 1, 2, 3: force, torque, bending moment of intensity p, uniform over
//       the stretch from s L to (s + r) L when r > 0, concentrated at s L
//       when r = 0;
//   t = 4: temperature p of the lower and r of the upper face, acting on
//       the section (inertia, modulus, alpha, height);
//   t = 5: uniform force p over the whole bar (r and s not used);
//   any other t: nothing.
// The section values are used by type 4 only.
void add_bar_load(int32_t n, int32_t t, float p, float r, float s, float inertia, float modulus,
                  float alpha, float height, const std::vector<BarRecord>& bars,
                  CaseTables& tables);

}  // namespace grelha
