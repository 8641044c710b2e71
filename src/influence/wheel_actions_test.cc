#include "influence/wheel_actions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grelha {
namespace {

BarRecord bar(float length, bool hinge_at_end = false) {
  BarRecord r;
  r.bar_start = 1;
  r.bar_end = hinge_at_end ? -2 : 2;
  r.bar_length = length;
  r.bar_cos = 0.6f;
  r.bar_sin = 0.8f;
  return r;
}

// A load growing from 0 to w along a clamped bar: the fixed-end moments
// w L^2 / 30 at the light end and w L^2 / 20 at the heavy one, the shears
// 3 w L / 20 and 7 w L / 20.
TEST(SlopedStretch, ATriangleOnAClampedBarByItsClosedForms) {
  const double L = 4.0, w = -6.0;
  BarForceAt<double> f;
  f.bar = 1;
  f.p = 0.0;
  f.start = 0.0;
  f.length = 1.0;
  f.slope = w / L;
  const BarForceActions<double> a = bar_force_actions(bar(static_cast<float>(L)), f);
  EXPECT_NEAR(a.fixed_end[1], w * L * L / 30.0, 1e-12);
  EXPECT_NEAR(a.fixed_end[4], w * L * L / 20.0, 1e-12);
  EXPECT_NEAR(a.fixed_end[0], -3.0 * w * L / 20.0, 1e-12);
  EXPECT_NEAR(a.fixed_end[3], 7.0 * w * L / 20.0, 1e-12);
  // At the last station the whole load, w L / 2, and its moment about the
  // final end, 0 less the initial reaction's.
  EXPECT_NEAR(a.shear[10], w * L / 2.0, 1e-12);
  EXPECT_NEAR(a.moment[10], 0.0, 1e-12);
}

// A sloped stretch is the limit of uniform stretches cut finely, at every
// fixed-end action, nodal load and station value, with a hinge too.
TEST(SlopedStretch, TheLimitOfManyUniformStretches) {
  for (bool hinge : {false, true}) {
    const BarRecord r = bar(3.0f, hinge);
    const double L = 3.0, start = 0.15, length = 0.6, p = -2.0, slope = 1.7;
    BarForceAt<double> f{1, p, start, length, slope};
    const BarForceActions<double> exact = bar_force_actions(r, f);
    BarForceActions<double> sum;
    const int parts = 4000;
    for (int k = 0; k < parts; ++k) {
      const double x0 = start + length * k / parts;
      const double middle = (start + length * (k + 0.5) / parts) * L;
      BarForceAt<double> piece{1, p + slope * (middle - start * L), x0, length / parts};
      const BarForceActions<double> a = bar_force_actions(r, piece);
      for (size_t j = 0; j < 6; ++j) {
        sum.fixed_end[j] += a.fixed_end[j];
        sum.nodal[j] += a.nodal[j];
      }
      for (size_t s = 0; s < static_cast<size_t>(kStations); ++s) {
        sum.shear[s] += a.shear[s];
        sum.moment[s] += a.moment[s];
      }
    }
    for (size_t j = 0; j < 6; ++j) {
      EXPECT_NEAR(exact.fixed_end[j], sum.fixed_end[j], 1e-7) << j;
      EXPECT_NEAR(exact.nodal[j], sum.nodal[j], 1e-7) << j;
    }
    for (size_t s = 0; s < static_cast<size_t>(kStations); ++s) {
      EXPECT_NEAR(exact.shear[s], sum.shear[s], 1e-7) << s;
      EXPECT_NEAR(exact.moment[s], sum.moment[s], 1e-7) << s;
    }
  }
}

// With derivatives: the slopes of the actions as the stretch's start moves
// are those of the actions themselves.
TEST(SlopedStretch, DerivativesFollowTheStretch) {
  const BarRecord r = bar(2.5f);
  const auto at = [&](double t) {
    BarForceAt<Dual> f{1, Dual(-3.0), Dual(0.2 + 0.1 * t, 0.1), Dual(0.5 - 0.1 * t, -0.1),
                       Dual(0.8)};
    return bar_force_actions(r, f);
  };
  const double h = 1e-6;
  const BarForceActions<Dual> a = at(0.3), lo = at(0.3 - h), hi = at(0.3 + h);
  for (size_t j = 0; j < 6; ++j) {
    EXPECT_NEAR(a.fixed_end[j].d, (hi.fixed_end[j].v - lo.fixed_end[j].v) / (2 * h), 1e-6) << j;
  }
  for (size_t s = 1; s < static_cast<size_t>(kStations); ++s) {
    EXPECT_NEAR(a.moment[s].d, (hi.moment[s].v - lo.moment[s].v) / (2 * h), 1e-6) << s;
  }
}

}  // namespace
}  // namespace grelha
