// Tests only: the records of a model built by hand: a bar record and a
// CG1.ARQ header with one property set and one material.
#pragma once

#include <cstdint>

#include "geometry/geometry_file.h"

namespace grelha {

// A bar record of property set 1: signed ends (negative: hinged), signed
// length (negative: forces along the bar asked) and direction cosines.
BarRecord bar_between(int32_t start, int32_t end, float length, float cx, float cy);

// Property set 1 and its material 1.
struct SectionValues {
  float area = 0.0f;
  float bending_inertia = 0.0f;
  float torsion_inertia = 0.0f;
  float height = 0.0f;
  float long_modulus = 0.0f;
  float shear_modulus = 0.0f;
  float unit_weight = 0.0f;
  float thermal_coeff = 0.0f;
};

// A CG1.ARQ header whose property set 1 and material 1 are the section,
// every other set and material undefined (material 0, reals 1.0E38); the
// units, names, counts and codes are the caller's to fill.
GeometryHeader one_section_header(const SectionValues& section);

}  // namespace grelha
