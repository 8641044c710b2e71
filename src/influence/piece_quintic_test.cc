#include "influence/piece_quintic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grelha {
namespace {

// q(t) = 3 - 2t + 7t^2 - 11t^3 + 5t^4 - 1.5t^5 and its slope.
double q(double t) {
  return 3 - 2 * t + 7 * t * t - 11 * t * t * t + 5 * std::pow(t, 4) - 1.5 * std::pow(t, 5);
}
double dq(double t) { return -2 + 14 * t - 33 * t * t + 20 * t * t * t - 7.5 * std::pow(t, 4); }

TEST(PieceQuintic, ThreePointsGiveAnyQuinticBack) {
  const PieceQuintic p = hermite_quintic(q(0), dq(0), q(0.5), dq(0.5), q(1), dq(1));
  for (double t : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0}) {
    EXPECT_NEAR(p.at(t), q(t), 1e-14);
    EXPECT_NEAR(p.slope(t), dq(t), 1e-13);
  }
}

// A quartic whose slope is (t - 0.2)(t - 0.45)(t - 0.8): minima at 0.2 and
// 0.8, a maximum at 0.45.
double r(double t) { return std::pow(t, 4) / 4 - 1.45 * t * t * t / 3 + 0.305 * t * t - 0.072 * t; }
double dr(double t) { return (t - 0.2) * (t - 0.45) * (t - 0.8); }
PieceQuintic three_turns() { return hermite_quintic(r(0), dr(0), r(0.5), dr(0.5), r(1), dr(1)); }

TEST(PieceQuintic, EveryTurnThatCanPassTheExtremeSoFar) {
  const PieceQuintic p = three_turns();
  double t[8];
  // Largest values: the one local maximum at 0.45.
  int n = quintic_candidates(p, 1, -1.0, 0.0, 1e-14, t, 8);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(t[0], 0.45, 1e-12);
  // Smallest: the two minima, in order.
  n = quintic_candidates(p, -1, -1.0, 0.0, 1e-14, t, 8);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(t[0], 0.2, 1e-12);
  EXPECT_NEAR(t[1], 0.8, 1e-12);
  // A minimum that cannot beat the smallest so far is left out: the one at
  // 0.2 is above the one at 0.8.
  const double deeper = -std::min(p.at(0.2), p.at(0.8));
  const double shallower = -std::max(p.at(0.2), p.at(0.8));
  n = quintic_candidates(p, -1, 0.5 * (deeper + shallower), 0.0, 1e-14, t, 8);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(t[0], p.at(0.2) < p.at(0.8) ? 0.2 : 0.8, 1e-12);
  // Nothing when the bound cannot pass the extreme by more than the noise.
  EXPECT_EQ(quintic_candidates(p, 1, p.at(0.45) - 1e-9, 1e-8, 1e-14, t, 8), 0);
}

TEST(PieceQuintic, MonotoneAndFlatPiecesHaveNoTurns) {
  // 1 + 2t + t^3.
  const PieceQuintic rising = hermite_quintic(1.0, 2.0, 1.625, 2.75, 4.0, 5.0);
  double t[4];
  EXPECT_EQ(quintic_candidates(rising, 1, -10.0, 0.0, 1e-14, t, 4), 0);
  EXPECT_EQ(quintic_candidates(rising, -1, -10.0, 0.0, 1e-14, t, 4), 0);
  const PieceQuintic flat;
  EXPECT_EQ(quintic_candidates(flat, 1, 0.0, 0.0, 1e-14, t, 4), 0);
}

}  // namespace
}  // namespace grelha
