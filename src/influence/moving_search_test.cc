#include "influence/moving_search.h"

#include <gtest/gtest.h>

#include <cmath>

#include "influence/influence_test_models.h"

namespace grelha {
namespace {

using testing::beam_data;
using testing::solve_data;

// Wheels (offset along the beam, load) moving along a beam of `bars` equal
// bars from x = 0 to `length`; s is the position of the reference point.
class WheelsOnBeam : public MovingForces {
 public:
  // `polynomial`: the search told that the pieces are polynomials (they
  // are: cubics), or left to treat them as any smooth function.
  WheelsOnBeam(double length, int bars, std::vector<std::pair<double, double>> wheels,
               bool polynomial = true)
      : length_(length), bars_(bars), wheels_(std::move(wheels)), polynomial_(polynomial) {}
  bool polynomial(double /*inside*/) const override { return polynomial_; }

  std::vector<double> breakpoints(double from, double to) const override {
    std::vector<double> b;
    for (const auto& [offset, load] : wheels_) {
      for (int k = 0; k <= bars_; ++k) {
        const double s = k * bar_length() - offset;
        if (s > from && s < to) b.push_back(s);
      }
    }
    std::sort(b.begin(), b.end());
    return b;
  }
  double longest_piece() const override { return 0.0; }  // cubics along the bars
  using MovingForces::forces;
  void forces(double s, double inside, std::vector<BarForce8>& out, Memo* /*memo*/) const override {
    out.clear();
    for (const auto& [offset, load] : wheels_) {
      const double x = inside + offset;
      if (x < 0.0 || x > length_) continue;  // off the beam
      const int32_t bar = std::min(bars_, static_cast<int32_t>(x / bar_length()) + 1);
      const double x0 = (bar - 1) * bar_length();
      out.push_back({bar, Dual(-load), Dual((s + offset - x0) / bar_length(), 1.0 / bar_length()),
                     Dual(0.0)});
    }
  }

 private:
  double bar_length() const { return length_ / bars_; }
  double length_;
  int32_t bars_;
  std::vector<std::pair<double, double>> wheels_;
  bool polynomial_;
};

std::vector<ResponseExtremes> search(const testing::SolvedModel& s, const MovingForces& load,
                                     double from, double to, double step = 0.0,
                                     int32_t threads = 3) {
  SearchSettings settings;
  settings.from = from;
  settings.to = to;
  if (step > 0.0) {
    for (double x = from + step; x < to; x += step) settings.samples.push_back(x);
  }
  settings.threads = threads;
  return search_moving_load(s.model, *s.factor.reduced, load, settings);
}

// One wheel over a simple span: at every station x the largest moment is
// P x (L - x) / L, the shear P (L - x) / L on one side of the wheel and
// -P x / L on the other.
TEST(MovingSearch, SimpleSpanEveryStation) {
  const double L = 12.0, P = 100.0;
  const auto s = solve_data(beam_data(L, 5, {1, 6}));
  const WheelsOnBeam wheel(L, 5, {{0.0, P}});
  const std::vector<ResponseExtremes> found = search(*s, wheel, 0.0, L);
  const ResponseLayout& layout = s->engine->layout();
  for (int32_t b = 1; b <= 5; ++b) {
    for (int k = 0; k < kStations; ++k) {
      const double x = 2.4 * (b - 1) + 0.24 * k;
      const ResponseExtremes& m = found[layout.station(b, StationForce::kMoment, k)];
      EXPECT_NEAR(m.largest.value, P * x * (L - x) / L, 1e-7 * P * L) << b << " " << k;
      EXPECT_NEAR(m.smallest.value, 0.0, 1e-7 * P * L);
      // Its concurrent shear, the wheel at the station: one of the two
      // sides of the jump there; no torque.
      if (x > 0.0 && x < L) {
        const double v = m.largest.with[0];
        EXPECT_TRUE(std::fabs(v - P * (L - x) / L) < 1e-6 * P ||
                    std::fabs(v + P * x / L) < 1e-6 * P)
            << v << " at " << x;
      }
      EXPECT_NEAR(m.largest.with[1], 0.0, 1e-9 * P * L);
      const ResponseExtremes& v = found[layout.station(b, StationForce::kShear, k)];
      if (x > 0.0 && x < L) {
        EXPECT_NEAR(v.largest.value, P * (L - x) / L, 1e-7 * P) << b << " " << k;
        EXPECT_NEAR(v.smallest.value, -P * x / L, 1e-7 * P) << b << " " << k;
      }
    }
  }
}

// Two equal spans: the hogging over the middle support is P L / (6 sqrt 3)
// with the wheel at L / sqrt 3 of either span, between every node and
// step; at a station x = alpha L of a span the largest moment is
// P L [alpha (1 - alpha) - alpha^2 (1 - alpha^2) / 4].
TEST(MovingSearch, TwoSpansBetweenTheSteps) {
  const double L = 20.0, P = 100.0;
  const auto s = solve_data(beam_data(2.0 * L, 20, {1, 11, 21}));
  // The pieces solved as quintics, and refined on the exact derivative as
  // pieces of any smooth function are.
  for (const auto& [threads, polynomial] : {std::pair{1, true}, {4, true}, {4, false}}) {
    const WheelsOnBeam wheel(2.0 * L, 20, {{0.0, P}}, polynomial);
    const std::vector<ResponseExtremes> found = search(*s, wheel, 0.0, 2.0 * L, 0.5, threads);
    const ResponseLayout& layout = s->engine->layout();
    const ResponseExtremes& support = found[layout.station(11, StationForce::kMoment, 0)];
    // With the hogging, the shear just right of the middle support: the
    // reaction of the far end, -M / L, as the companion found at the
    // position.
    std::vector<Dual> there;
    std::vector<BarForce8> f;
    wheel.forces(support.smallest.s, support.smallest.inside, f);
    s->engine->all_responses(f, there);
    EXPECT_NEAR(support.smallest.with[0], there[layout.station(11, StationForce::kShear, 0)].v,
                1e-9 * P);
    EXPECT_NEAR(support.smallest.value, -P * L / (6.0 * std::sqrt(3.0)), 1e-6 * P * L);
    EXPECT_NEAR(-support.smallest.value / (P * L), 0.0962250, 1e-7);
    const double at = support.smallest.s;
    EXPECT_TRUE(std::fabs(at - L / std::sqrt(3.0)) < 1e-6 * L ||
                std::fabs(at - (2.0 * L - L / std::sqrt(3.0))) < 1e-6 * L)
        << at;
    double largest = 0.0;
    for (int32_t b = 1; b <= 10; ++b) {
      for (int k = 0; k < kStations; ++k) {
        const double alpha = (2.0 * (b - 1) + 0.2 * k) / L;
        const double m = found[layout.station(b, StationForce::kMoment, k)].largest.value;
        EXPECT_NEAR(m, P * L * (alpha * (1 - alpha) - alpha * alpha * (1 - alpha * alpha) / 4.0),
                    1e-6 * P * L)
            << b << " " << k;
        largest = std::max(largest, m);
      }
    }
    // The largest span moment: at the station nearest 0.4323 L (8.6 m).
    EXPECT_GT(largest, 414.83);
    EXPECT_LT(largest, 414.854);
  }
}

// Two wheels a apart on a simple span: P (2L - a)^2 / (8L) at the station
// x = L/2 - a/4, which the bars put there.
TEST(MovingSearch, TwoWheelsOnASimpleSpan) {
  const double L = 12.0, P = 50.0, a = 1.44;
  const auto s = solve_data(beam_data(L, 10, {1, 11}));
  const WheelsOnBeam axle(L, 10, {{0.0, P}, {a, P}});
  const std::vector<ResponseExtremes> found = search(*s, axle, -a, L, 0.3);
  const ResponseLayout& layout = s->engine->layout();
  // x = 5.64 m: bar 5 (4.8 to 6.0 m), station 7.
  const ResponseExtremes& m = found[layout.station(5, StationForce::kMoment, 7)];
  EXPECT_NEAR(m.largest.value, P * (2 * L - a) * (2 * L - a) / (8 * L), 1e-6 * P * L);
  double largest = 0.0;
  for (size_t k = 0; k < layout.station_entries(); ++k) {
    if (layout.entry(k).which == 1) largest = std::max(largest, found[k].largest.value);
  }
  EXPECT_NEAR(largest, P * (2 * L - a) * (2 * L - a) / (8 * L), 1e-6 * P * L);
}

}  // namespace
}  // namespace grelha
