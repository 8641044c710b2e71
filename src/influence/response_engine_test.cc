#include "influence/response_engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "influence/influence_test_models.h"

namespace grelha {
namespace {

using testing::beam_data;
using testing::solve_data;
using testing::wheel;

constexpr double kEI = 2.0e7 * 0.0016;
// The element factors are the program's 4-byte ones (1 / L rounded to a
// 4-byte real in the mode matrix, as in the band): the 8-byte responses
// meet the closed forms to about 1e-8 of their scale.
constexpr double kRel = 1e-7;

// A wheel anywhere on a simple span of 12 m in 6 bars: at every station of
// every bar the moment P a (L - x) / L (x >= a), P x (L - a) / L (x <= a)
// and the shear its slope; reactions P (L - a) / L and P a / L.
TEST(ResponseEngine, SimpleSpanUnderAWheelAnywhere) {
  const double L = 12.0, P = 100.0;
  const auto s = solve_data(beam_data(L, 6, {1, 7}));
  ASSERT_TRUE(s->engine);
  const ResponseEngine& e = *s->engine;
  for (double a : {0.3, 2.0, 4.77, 6.0, 9.999, 11.5}) {
    const int32_t bar = static_cast<int32_t>(a / 2.0) + 1;
    const double ratio = (a - 2.0 * (bar - 1)) / 2.0;
    std::vector<Dual> out;
    e.all_responses({wheel(bar, ratio, P)}, out);
    for (int32_t b = 1; b <= 6; ++b) {
      for (int k = 0; k < kStations; ++k) {
        const double x = 2.0 * (b - 1) + 0.2 * k;
        const double m = x <= a ? P * x * (L - a) / L : P * a * (L - x) / L;
        // The station where the wheel stands takes the side towards the
        // initial node.
        const double v = x <= a ? P * (L - a) / L : -P * a / L;
        EXPECT_NEAR(out[e.layout().station(b, StationForce::kMoment, k)].v, m, kRel * P * L)
            << a << " " << b << " " << k;
        EXPECT_NEAR(out[e.layout().station(b, StationForce::kShear, k)].v, v, kRel * P)
            << a << " " << b << " " << k;
        EXPECT_NEAR(out[e.layout().station(b, StationForce::kTorque, k)].v, 0.0, kRel * P);
      }
    }
    EXPECT_NEAR(out[e.layout().resultant(1, 1)].v, P * (L - a) / L, kRel * P);
    EXPECT_NEAR(out[e.layout().resultant(7, 1)].v, P * a / L, kRel * P);
    // One response alone gives what the whole field gives.
    for (size_t index : {e.layout().station(3, StationForce::kMoment, 4),
                         e.layout().station(bar, StationForce::kShear, 5),
                         e.layout().resultant(7, 1), e.layout().displacement(4, 1)}) {
      EXPECT_DOUBLE_EQ(e.response(index, {wheel(bar, ratio, P)}).v, out[index].v);
    }
  }
}

// The derivative carried by the forces is the slope of the responses: on a
// simple span the moment at x under a wheel at a < x changes by P (L - x) / L
// per unit of a.
TEST(ResponseEngine, DerivativesAreTheSlopesOfTheResponses) {
  const double L = 12.0, P = 100.0;
  const auto s = solve_data(beam_data(L, 6, {1, 7}));
  const ResponseEngine& e = *s->engine;
  // Bar 2 runs from 2 to 4 m: a ratio moves by 1/2 per metre.
  std::vector<Dual> out;
  e.all_responses({wheel(2, 0.25, P, 0.5)}, out);
  const double x = 8.0;  // bar 5, station 0
  EXPECT_NEAR(out[e.layout().station(5, StationForce::kMoment, 0)].d, P * (L - x) / L, kRel * P);
  EXPECT_NEAR(out[e.layout().resultant(1, 1)].d, -P / L, kRel * P);
  // The deflection under the load, by a difference of the values.
  const double h = 1e-5;
  std::vector<Dual> ahead, behind;
  e.all_responses({wheel(2, 0.25 + 0.5 * h, P)}, ahead);
  e.all_responses({wheel(2, 0.25 - 0.5 * h, P)}, behind);
  const size_t w = e.layout().displacement(3, 1);
  EXPECT_NEAR(out[w].d, (ahead[w].v - behind[w].v) / (2.0 * h), 1e-6 * std::fabs(out[w].d));
}

// Two equal spans: the hogging moment over the middle support under a wheel
// at a of the first span is P a (L^2 - a^2) / (4 L^2).
TEST(ResponseEngine, TwoSpansHoggingOverTheMiddleSupport) {
  const double L = 20.0, P = 100.0;
  const auto s = solve_data(beam_data(2.0 * L, 8, {1, 5, 9}));
  const ResponseEngine& e = *s->engine;
  for (double a : {1.0, L / std::sqrt(3.0), 13.7}) {
    const int32_t bar = static_cast<int32_t>(a / 5.0) + 1;
    const double ratio = (a - 5.0 * (bar - 1)) / 5.0;
    const double hogging = -P * a * (L * L - a * a) / (4.0 * L * L);
    EXPECT_NEAR(
        e.response(e.layout().station(5, StationForce::kMoment, 0), {wheel(bar, ratio, P)}).v,
        hogging, kRel * P * L);
    EXPECT_NEAR(
        e.response(e.layout().station(4, StationForce::kMoment, 10), {wheel(bar, ratio, P)}).v,
        hogging, kRel * P * L);
  }
}

// A cantilever: tip deflection P L^3 / (3 E I), rotation P L^2 / (2 E I);
// the clamp's reaction P and moment P L.
TEST(ResponseEngine, CantileverTip) {
  const double L = 3.0, P = 10.0;
  std::string text = beam_data(L, 3, {});
  // Clamp node 1 in all three directions.
  const size_t res = text.find("RES\n");
  text.insert(res + 4, "        1    1    1    1\n");
  const auto s = solve_data(text);
  ASSERT_TRUE(s->engine);
  const ResponseEngine& e = *s->engine;
  std::vector<Dual> out;
  e.all_responses({wheel(3, 1.0, P)}, out);
  EXPECT_NEAR(out[e.layout().displacement(4, 1)].v, -P * L * L * L / (3.0 * kEI),
              kRel * P * L * L * L / kEI);
  EXPECT_NEAR(out[e.layout().displacement(4, 3)].v, P * L * L / (2.0 * kEI),
              kRel * P * L * L / kEI);
  EXPECT_NEAR(out[e.layout().resultant(1, 1)].v, P, kRel * P);
  EXPECT_NEAR(std::fabs(out[e.layout().resultant(1, 3)].v), P * L, kRel * P * L);
  // A free direction carries no resultant.
  EXPECT_EQ(out[e.layout().resultant(4, 1)].v, 0.0);
}

// A uniform load over a stretch of a bar: on a simple span fully loaded by
// q the midspan moment is q L^2 / 8, whatever the bars it is cut into.
TEST(ResponseEngine, UniformStretches) {
  const double L = 10.0, q = 4.0;
  const auto s = solve_data(beam_data(L, 4, {1, 5}));
  const ResponseEngine& e = *s->engine;
  std::vector<BarForce8> forces;
  for (int32_t b = 1; b <= 4; ++b) {
    // Each bar in two stretches of its own.
    forces.push_back({b, Dual(-q), Dual(0.0), Dual(0.3)});
    forces.push_back({b, Dual(-q), Dual(0.3), Dual(0.7)});
  }
  std::vector<Dual> out;
  e.all_responses(forces, out);
  EXPECT_NEAR(out[e.layout().station(2, StationForce::kMoment, 10)].v, q * L * L / 8.0,
              kRel * q * L * L);
  EXPECT_NEAR(out[e.layout().station(1, StationForce::kShear, 0)].v, q * L / 2.0, kRel * q * L);
  EXPECT_NEAR(out[e.layout().station(1, StationForce::kMoment, 5)].v, q * 1.25 * (L - 1.25) / 2.0,
              kRel * q * L * L);
  EXPECT_NEAR(out[e.layout().resultant(5, 1)].v, q * L / 2.0, kRel * q * L);
}

}  // namespace
}  // namespace grelha
