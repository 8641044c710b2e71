#include "influence/influence_field.h"

#include <gtest/gtest.h>

#include <cmath>

#include "influence/influence_test_models.h"

namespace grelha {
namespace {

using testing::beam_data;
using testing::solve_data;
using testing::wheel;

// By the reciprocal theorem the influence of a unit load on any response
// is that response under the unit load: the field agrees with the engine's
// superposition for every kind of response, wherever the load stands.
TEST(InfluenceField, EveryResponseToAUnitLoadIsItsInfluence) {
  std::string text = beam_data(16.0, 8, {1, 5, 9});
  text.insert(text.find("FIMG"), "ROT\n        3    0    1\n");
  const auto s = solve_data(text);
  ASSERT_TRUE(s->engine);
  const ResponseLayout& layout = s->engine->layout();
  const size_t chosen[] = {layout.station(2, StationForce::kMoment, 3),
                           layout.station(4, StationForce::kShear, 10),
                           layout.station(3, StationForce::kMoment, 10),
                           layout.station(5, StationForce::kTorque, 4),
                           layout.resultant(5, 1),
                           layout.resultant(1, 2),
                           layout.displacement(3, 1),
                           layout.displacement(7, 3)};
  for (size_t response : chosen) {
    const InfluenceField field(s->model, *s->factor.reduced, response);
    for (int32_t bar = 1; bar <= 8; ++bar) {
      for (double ratio : {0.0, 0.17, 0.5, 0.83, 1.0}) {
        const std::vector<BarForce8> load{wheel(bar, ratio, 1.0)};
        EXPECT_NEAR(field.value(load), s->engine->response(response, load).v, 1e-9)
            << response << " bar " << bar << " at " << ratio;
      }
    }
  }
}

// A simple span: the influence line of the midspan moment is x / 2 up to
// midspan, its peak L / 4 (the load's sign: downwards, a sagging moment).
TEST(InfluenceField, TheMidspanMomentOfASimpleSpan) {
  const double L = 10.0;
  const auto s = solve_data(beam_data(L, 4, {1, 5}));
  const InfluenceField field(s->model, *s->factor.reduced,
                             s->engine->layout().station(2, StationForce::kMoment, 10));
  for (double x : {0.0, 1.0, 2.5, 4.0, 5.0, 7.5}) {
    const int32_t bar = std::min(4, static_cast<int32_t>(x / 2.5) + 1);
    const double ratio = (x - 2.5 * (bar - 1)) / 2.5;
    const double expected = x <= 5.0 ? x / 2.0 : (L - x) / 2.0;
    EXPECT_NEAR(field.value({wheel(bar, ratio, 1.0)}), expected, 1e-7 * L) << x;
  }
}

}  // namespace
}  // namespace grelha
