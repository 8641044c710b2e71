// The hand-built model records of the tests.
#include "tests/support/model_builders.h"

namespace grelha {

BarRecord bar_between(int32_t start, int32_t end, float length, float cx, float cy) {
  BarRecord bar;
  // The signs are stored as given: the ends 3 and -4 make a bar from node 3 hinged at node 4.
  bar.bar_start = start;
  bar.bar_end = end;
  bar.bar_prop = 1;
  bar.bar_length = length;
  bar.bar_cos = cx;
  bar.bar_sin = cy;
  return bar;
}

GeometryHeader one_section_header(const SectionValues& section) {
  constexpr float kUndefined = 1.0e38f;
  GeometryHeader h;
  // Every slot is filled before slot 0 is set; the other order would wipe out the section.
  h.prop_material.fill(0);
  h.prop_area.fill(kUndefined);
  h.prop_bending_inertia.fill(kUndefined);
  h.prop_torsion_inertia.fill(kUndefined);
  h.prop_height.fill(kUndefined);
  h.mat_long_modulus.fill(kUndefined);
  h.mat_shear_modulus.fill(kUndefined);
  h.mat_unit_weight.fill(kUndefined);
  h.mat_thermal_coeff.fill(kUndefined);
  // Sets and materials are numbered from 1 but stored from 0: the bar_prop 1 of bar_between means
  // slot 0 here, and the value 1 in that slot leads on to material 1, whose constants are in slot
  // 0 of the mat_ arrays.
  h.prop_material[0] = 1;
  h.prop_area[0] = section.area;
  h.prop_bending_inertia[0] = section.bending_inertia;
  h.prop_torsion_inertia[0] = section.torsion_inertia;
  h.prop_height[0] = section.height;
  h.mat_long_modulus[0] = section.long_modulus;
  h.mat_shear_modulus[0] = section.shear_modulus;
  h.mat_unit_weight[0] = section.unit_weight;
  h.mat_thermal_coeff[0] = section.thermal_coeff;
  return h;
}

}  // namespace grelha
