#include "influence/moving_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// The worst relative error of a set of values against their closed forms
// (a value whose closed form is 0 against the scale given), printed once a
// test for the record.
class RelativeError {
 public:
  explicit RelativeError(double scale) : scale_(scale) {}
  void add(double found, double exact) {
    const double size = std::fabs(exact) > 1e-3 * scale_ ? std::fabs(exact) : scale_;
    worst_ = std::max(worst_, std::fabs(found - exact) / size);
  }
  double worst() const { return worst_; }

 private:
  double scale_;
  double worst_ = 0.0;
};

// One wheel over a simple span: at every station x the largest moment is
// P x (L - x) / L, the shear P (L - x) / L on one side of the wheel and
// -P x / L on the other.
TEST(MovingSearch, SimpleSpanEveryStation) {
  const double L = 12.0, P = 100.0;
  const auto s = solve_data(beam_data(L, 5, {1, 6}));
  const WheelsOnBeam wheel(L, 5, {{0.0, P}});
  const std::vector<ResponseExtremes> found = search(*s, wheel, 0.0, L);
  const ResponseLayout& layout = s->engine->layout();
  RelativeError moments(P * L), shears(P);
  for (int32_t b = 1; b <= 5; ++b) {
    for (int k = 0; k < kStations; ++k) {
      const double x = 2.4 * (b - 1) + 0.24 * k;
      const ResponseExtremes& m = found[layout.station(b, StationForce::kMoment, k)];
      moments.add(m.largest.value, P * x * (L - x) / L);
      moments.add(m.smallest.value, 0.0);
      // The wheel stands at the station.
      if (x > 0.0 && x < L) {
        EXPECT_NEAR(m.largest.s, x, 1e-6 * L) << b << " " << k;
      }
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
        shears.add(v.largest.value, P * (L - x) / L);
        shears.add(v.smallest.value, -P * x / L);
      }
    }
  }
  EXPECT_LT(moments.worst(), 1e-6);
  EXPECT_LT(shears.worst(), 1e-6);
  std::printf("simple span, every station: moments within %.2g, shears within %.2g relative\n",
              moments.worst(), shears.worst());
}

// Two equal spans: the hogging over the middle support is P L / (6 sqrt 3)
// with the wheel at L / sqrt 3 of either span, between every node and
// step; at a station x = alpha L of a span the largest moment is
// P L [alpha (1 - alpha) - alpha^2 (1 - alpha^2) / 4], alpha measured from
// the span's outer end.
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
    const double hogging = P * L / (6.0 * std::sqrt(3.0));
    RelativeError over_the_support(hogging);
    over_the_support.add(-support.smallest.value, hogging);
    // The same moment at the end of the first span's last bar.
    over_the_support.add(-found[layout.station(10, StationForce::kMoment, 10)].smallest.value,
                         hogging);
    EXPECT_LT(over_the_support.worst(), 1e-6);
    EXPECT_NEAR(-support.smallest.value / (P * L), 0.0962250, 1e-7);
    const double at = support.smallest.s;
    EXPECT_FALSE(support.smallest.at_step);
    EXPECT_TRUE(std::fabs(at - L / std::sqrt(3.0)) < 1e-6 * L ||
                std::fabs(at - (2.0 * L - L / std::sqrt(3.0))) < 1e-6 * L)
        << at;
    RelativeError spans(P * L);
    double largest = 0.0;
    for (int32_t b = 1; b <= 20; ++b) {
      for (int k = 0; k < kStations; ++k) {
        const double x = 2.0 * (b - 1) + 0.2 * k;
        const double alpha = (x <= L ? x : 2.0 * L - x) / L;
        const double m = found[layout.station(b, StationForce::kMoment, k)].largest.value;
        spans.add(m, P * L * (alpha * (1 - alpha) - alpha * alpha * (1 - alpha * alpha) / 4.0));
        largest = std::max(largest, m);
      }
    }
    EXPECT_LT(spans.worst(), 1e-6);
    // The largest span moment: at the station nearest 0.4323 L (8.6 m),
    // P L (0.43 x 0.57 - 0.43^2 (1 - 0.43^2) / 4) = 414.844; the steps
    // alone saw 414.76.
    EXPECT_NEAR(largest, P * L * (0.43 * 0.57 - 0.43 * 0.43 * (1 - 0.43 * 0.43) / 4.0),
                1e-6 * largest);
    std::printf(
        "two spans (%d threads, %s): the hogging within %.2g, the stations' largest within %.2g "
        "relative\n",
        threads, polynomial ? "quintics" : "refined", over_the_support.worst(), spans.worst());
  }
}

// Two wheels a apart on a simple span: P (2L - a)^2 / (8L) at the station
// x = L/2 - a/4, which the bars put there, the trailing wheel on it.
TEST(MovingSearch, TwoWheelsOnASimpleSpan) {
  const double L = 12.0, P = 50.0, a = 1.44;
  ASSERT_LE(a, (2.0 - std::sqrt(2.0)) * L);
  const auto s = solve_data(beam_data(L, 10, {1, 11}));
  const WheelsOnBeam axle(L, 10, {{0.0, P}, {a, P}});
  const std::vector<ResponseExtremes> found = search(*s, axle, -a, L, 0.3);
  const ResponseLayout& layout = s->engine->layout();
  const double exact = P * (2 * L - a) * (2 * L - a) / (8 * L);
  // x = 5.64 m: bar 5 (4.8 to 6.0 m), station 7.
  const ResponseExtremes& m = found[layout.station(5, StationForce::kMoment, 7)];
  RelativeError error(exact);
  error.add(m.largest.value, exact);
  EXPECT_NEAR(m.largest.s, L / 2.0 - a / 4.0, 1e-6 * L);
  double largest = 0.0;
  for (size_t k = 0; k < layout.station_entries(); ++k) {
    if (layout.entry(k).which == 1) largest = std::max(largest, found[k].largest.value);
  }
  error.add(largest, exact);
  EXPECT_LT(error.worst(), 1e-6);
  std::printf("two wheels: P (2L - a)^2 / (8L) within %.2g relative\n", error.worst());
}

}  // namespace
}  // namespace grelha
