// The grid bar stiffness against its closed forms: bars along X, along Y
// and at an angle, with every combination of end hinges; symmetry; the
// sign of the stored length; the precision of the derived bending terms.
#include "solver/element_stiffness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/bar_section.h"
#include "tests/support/model_builders.h"

namespace grelha {
namespace {

enum class Hinges { kNone, kInitial, kFinal, kBoth };

// Bending coefficients of the closed forms in units of EI: the Z stiffness
// S/L^3, the Z-rotation couplings A/L^2 at each end, the rotational
// stiffness R/L at each end and the carry-over C/L.
struct Bending {
  double s, a_initial, a_final, r_initial, r_final, carry;
};

Bending bending_of(Hinges h) {
  switch (h) {
    case Hinges::kNone:
      return {12, 6, 6, 4, 4, 2};
    case Hinges::kInitial:
      return {3, 0, 3, 0, 3, 0};
    case Hinges::kFinal:
      return {3, 3, 0, 3, 0, 0};
    case Hinges::kBoth:
      return {0, 0, 0, 0, 0, 0};
  }
  return {};
}

// The closed form of K (Z, rotation X, rotation Y at the initial node, then
// at the final node), upper triangle mirrored.
ElementStiffness closed_form(Hinges h, double l, double c, double s) {
  const Bending b = bending_of(h);
  const double ei = static_cast<double>(kE) * static_cast<double>(kI);
  const double gj = static_cast<double>(kG) * static_cast<double>(kJ) / l;
  const double l2 = l * l, l3 = l2 * l;
  ElementStiffness k{};
  auto set = [&k](int i, int j, double v) {
    k[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)] = v;
    k[static_cast<size_t>(j - 1)][static_cast<size_t>(i - 1)] = v;
  };
  set(1, 1, b.s * ei / l3);
  set(4, 4, b.s * ei / l3);
  set(1, 4, -b.s * ei / l3);
  set(1, 2, b.a_initial * ei * s / l2);
  set(2, 4, -b.a_initial * ei * s / l2);
  set(1, 3, -b.a_initial * ei * c / l2);
  set(3, 4, b.a_initial * ei * c / l2);
  set(1, 5, b.a_final * ei * s / l2);
  set(4, 5, -b.a_final * ei * s / l2);
  set(1, 6, -b.a_final * ei * c / l2);
  set(4, 6, b.a_final * ei * c / l2);
  set(2, 2, gj * c * c + b.r_initial * ei * s * s / l);
  set(3, 3, gj * s * s + b.r_initial * ei * c * c / l);
  set(2, 3, (gj - b.r_initial * ei / l) * c * s);
  set(5, 5, gj * c * c + b.r_final * ei * s * s / l);
  set(6, 6, gj * s * s + b.r_final * ei * c * c / l);
  set(5, 6, (gj - b.r_final * ei / l) * c * s);
  set(2, 5, -gj * c * c + b.carry * ei * s * s / l);
  set(3, 6, -gj * s * s + b.carry * ei * c * c / l);
  set(2, 6, -(gj + b.carry * ei / l) * c * s);
  set(3, 5, -(gj + b.carry * ei / l) * c * s);
  return k;
}

// Bar 4-7 with its hinges.
BarRecord bar_record(Hinges h, float length, float c, float s) {
  const bool initial = h == Hinges::kInitial || h == Hinges::kBoth;
  const bool final_end = h == Hinges::kFinal || h == Hinges::kBoth;
  return bar_between(initial ? -4 : 4, final_end ? -7 : 7, length, c, s);
}

struct Direction {
  const char* name;
  float c, s;
};

const Direction kDirections[] = {
    {"along X", 1.0f, 0.0f},
    {"along Y", 0.0f, 1.0f},
    {"along -X", -1.0f, 0.0f},
    {"at 30 degrees", 0.8660254f, 0.5f},
    {"at 135 degrees", -0.70710678f, 0.70710678f},
};
const Hinges kHingeCases[] = {Hinges::kNone, Hinges::kInitial, Hinges::kFinal, Hinges::kBoth};

TEST(ElementStiffness, MatchesTheClosedFormsForEveryDirectionAndHinge) {
  const float length = 2.5f;
  for (const Direction& d : kDirections) {
    for (Hinges h : kHingeCases) {
      SCOPED_TRACE(std::string(d.name) + ", hinge case " + std::to_string(static_cast<int>(h)));
      const ElementStiffness k = stiffness_of(bar_record(h, length, d.c, d.s));
      const ElementStiffness want = closed_form(h, static_cast<double>(length),
                                                static_cast<double>(d.c), static_cast<double>(d.s));
      for (size_t i = 0; i < 6; ++i) {
        for (size_t j = 0; j < 6; ++j) {
          // The natural scale of a term of a stiffness is the geometric
          // mean of its two diagonal terms; a zero diagonal needs exact 0.
          const double scale = std::sqrt(std::fabs(want[i][i] * want[j][j]));
          EXPECT_NEAR(k[i][j], want[i][j], 2e-6 * scale) << "K(" << i + 1 << "," << j + 1 << ")";
        }
      }
    }
  }
}

TEST(ElementStiffness, BarAlongXHasTheTextbookTerms) {
  const double l = 2.0;
  const ElementStiffness k = stiffness_of(bar_record(Hinges::kNone, 2.0f, 1.0f, 0.0f));
  const double ei = 2.1e7 * static_cast<double>(kI);
  const double gj = 8.0e6 * static_cast<double>(kJ);
  EXPECT_NEAR(k[0][0], 12 * ei / (l * l * l), 1e-6 * k[0][0]);
  EXPECT_NEAR(k[0][2], -6 * ei / (l * l), 1e-6 * k[0][0]);
  EXPECT_EQ(k[0][1], 0.0);
  EXPECT_NEAR(k[1][1], gj / l, 1e-6 * gj / l);
  EXPECT_NEAR(k[2][2], 4 * ei / l, 1e-6 * ei);
  EXPECT_NEAR(k[1][4], -gj / l, 1e-6 * gj / l);
  EXPECT_NEAR(k[2][5], 2 * ei / l, 1e-6 * ei);
  EXPECT_NEAR(k[5][5], 4 * ei / l, 1e-6 * ei);

  // Initial end hinged: bending leaves the initial rotation, torsion stays.
  const ElementStiffness h = stiffness_of(bar_record(Hinges::kInitial, 2.0f, 1.0f, 0.0f));
  EXPECT_EQ(h[2][2], 0.0);
  EXPECT_NEAR(h[5][5], 3 * ei / l, 1e-6 * ei);
  EXPECT_NEAR(h[0][0], 3 * ei / (l * l * l), 1e-6 * ei);
  EXPECT_NEAR(h[0][5], -3 * ei / (l * l), 1e-6 * ei);
  EXPECT_EQ(h[1][1], k[1][1]);
}

TEST(ElementStiffness, IsSymmetric) {
  for (const Direction& d : kDirections) {
    for (Hinges h : kHingeCases) {
      const ElementStiffness k = stiffness_of(bar_record(h, 3.7f, d.c, d.s));
      for (size_t i = 0; i < 6; ++i) {
        for (size_t j = 0; j < i; ++j) {
          const double scale = std::sqrt(std::fabs(k[i][i] * k[j][j]));
          EXPECT_NEAR(k[i][j], k[j][i], 1e-14 * scale) << d.name;
        }
      }
    }
  }
}

TEST(ElementStiffness, NegativeLengthGivesExactlyTheStiffnessOfItsMagnitude) {
  for (Hinges h : kHingeCases) {
    const ElementStiffness plus = stiffness_of(bar_record(h, 3.7f, 0.6f, 0.8f));
    const ElementStiffness minus = stiffness_of(bar_record(h, -3.7f, 0.6f, 0.8f));
    for (size_t i = 0; i < 6; ++i) {
      for (size_t j = 0; j < 6; ++j) EXPECT_EQ(plus[i][j], minus[i][j]);
    }
  }
}

TEST(BasicStiffness, DerivesTwoAndThreeEiOverLFromTheStoredFourEiOverL) {
  // 4EI/L is rounded once to a 4-byte real; 2EI/L and 3EI/L come from it.
  const float e = 2.9e7f, g = 1.1e7f, i = 3.3e-3f, j = 1.7e-3f, l = 2.7f;
  const BasicStiffness none = basic_stiffness(1, 2, l, e, g, i, j);
  const float a = e * 4.0f * i / l;
  // With these values 3EI/L formed on its own rounds differently.
  ASSERT_NE(a * 0.75f, e * 3.0f * i / l);
  EXPECT_EQ(none[1][1], a);
  EXPECT_EQ(none[2][2], a);
  EXPECT_EQ(none[1][2], -(a * 0.5f));
  EXPECT_EQ(none[2][1], -(a * 0.5f));
  EXPECT_EQ(none[0][0], g * j / l);
  const BasicStiffness initial = basic_stiffness(-1, 2, l, e, g, i, j);
  EXPECT_EQ(initial[2][2], a * 0.75f);
  EXPECT_EQ(initial[1][1], 0.0f);
  const BasicStiffness final_end = basic_stiffness(1, -2, l, e, g, i, j);
  EXPECT_EQ(final_end[1][1], a * 0.75f);
  EXPECT_EQ(final_end[2][2], 0.0f);
  const BasicStiffness both = basic_stiffness(-1, -2, l, e, g, i, j);
  EXPECT_EQ(both[1][1], 0.0f);
  EXPECT_EQ(both[2][2], 0.0f);
  for (const BasicStiffness* b : {&initial, &final_end, &both}) {
    EXPECT_EQ((*b)[1][2], 0.0f);
    EXPECT_EQ((*b)[2][1], 0.0f);
    EXPECT_EQ((*b)[0][0], g * j / l);  // torsion is never released
    EXPECT_EQ((*b)[0][1], 0.0f);
    EXPECT_EQ((*b)[0][2], 0.0f);
  }
}

TEST(BasicStiffness, TakesTheSectionOfThePropertyAndTheModuliOfItsMaterial) {
  GeometryHeader model;
  model.prop_material[1] = 3;  // property 2 uses material 3
  model.prop_bending_inertia[1] = 2.0e-3f;
  model.prop_torsion_inertia[1] = 5.0e-4f;
  model.mat_long_modulus[2] = 3.0e7f;
  model.mat_shear_modulus[2] = 1.2e7f;
  BarRecord bar;
  bar.bar_start = 3;
  bar.bar_end = -5;
  bar.bar_prop = 2;
  bar.bar_length = -4.0f;
  const BasicStiffness b = basic_stiffness(bar, model);
  const BasicStiffness want = basic_stiffness(3, -5, 4.0f, 3.0e7f, 1.2e7f, 2.0e-3f, 5.0e-4f);
  EXPECT_EQ(b, want);
  EXPECT_EQ(b[0][0], 1.2e7f * 5.0e-4f / 4.0f);
}

TEST(ModeMatrix, HoldsTheModesOfTheEndDisplacements) {
  const ModeMatrix m = mode_matrix(-4.0f, 0.6f, 0.8f);
  const ModeMatrix want = {{{0.0f, -0.25f, 0.25f},
                            {-0.6f, -0.8f, 0.0f},
                            {-0.8f, 0.6f, 0.0f},
                            {0.0f, 0.25f, -0.25f},
                            {0.6f, 0.0f, 0.8f},
                            {0.8f, 0.0f, -0.6f}}};
  EXPECT_EQ(m, want);
}

}  // namespace
}  // namespace grelha
