// Tests only: the section the solver tests give their bars (E, G, I and J
// of property set 1) and the stiffness of a bar record with it.
#pragma once

#include "geometry/geometry_file.h"
#include "solver/element_stiffness.h"

namespace grelha {

inline constexpr float kE = 2.1e7f;
inline constexpr float kG = 8.0e6f;
inline constexpr float kI = 4.0e-4f;
inline constexpr float kJ = 6.0e-4f;

inline ElementStiffness stiffness_of(const BarRecord& bar) {
  return element_stiffness(
      basic_stiffness(bar.bar_start, bar.bar_end, bar.bar_length, kE, kG, kI, kJ),
      mode_matrix(bar.bar_length, bar.bar_cos, bar.bar_sin));
}

}  // namespace grelha
