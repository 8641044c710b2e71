// Cutting station values into filled pieces of one sign: where the pieces
// start and end, and the zero crossings between stations.
#include "pictures/diagram_outline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grelha {
namespace {

using Values = std::array<float, kStationCount>;

// The stations of a simply supported beam of span L under a uniform load w
// (downwards), at x = k L / 10.
Values beam_moment(double w, double span) {
  Values v{};
  for (int k = 0; k < kStationCount; ++k) {
    const double x = span * k / 10.0;
    v[static_cast<size_t>(k)] = static_cast<float>(w * x * (span - x) / 2.0);
  }
  return v;
}
Values beam_shear(double w, double span) {
  Values v{};
  for (int k = 0; k < kStationCount; ++k) {
    v[static_cast<size_t>(k)] = static_cast<float>(w * (span / 2.0 - span * k / 10.0));
  }
  return v;
}

TEST(DiagramPieces, NoPieceForABarWithoutForce) { EXPECT_TRUE(diagram_pieces(Values{}).empty()); }

TEST(DiagramPieces, MomentOfASimpleBeamIsOnePieceFromEndToEnd) {
  const auto pieces = diagram_pieces(beam_moment(10.0, 8.0));
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].sign, 1);
  ASSERT_EQ(pieces[0].points.size(), 11u);
  EXPECT_DOUBLE_EQ(pieces[0].points.front().t, 0.0);
  EXPECT_DOUBLE_EQ(pieces[0].points.back().t, 1.0);
  EXPECT_DOUBLE_EQ(pieces[0].points[5].value, 80.0);  // w L^2 / 8
  // Upside down it is one negative piece.
  Values hogging = beam_moment(-10.0, 8.0);
  EXPECT_EQ(diagram_pieces(hogging)[0].sign, -1);
}

TEST(DiagramPieces, ShearChangesSignAtTheZeroStation) {
  const auto pieces = diagram_pieces(beam_shear(10.0, 8.0));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].sign, 1);
  EXPECT_EQ(pieces[1].sign, -1);
  EXPECT_DOUBLE_EQ(pieces[0].points.back().t, 0.5);
  EXPECT_DOUBLE_EQ(pieces[1].points.front().t, 0.5);
  EXPECT_EQ(pieces[0].points.size(), 6u);
  EXPECT_EQ(pieces[1].points.size(), 6u);
}

TEST(DiagramPieces, CrossingsBetweenStationsAreInterpolated) {
  struct Row {
    Values values;
    size_t pieces;
    double first_crossing;  // t where the first piece ends
  };
  const Row rows[] = {
      // 3 at 0/10 and -1 from 1/10: the line crosses at 3/4 of the step.
      {{3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 2, 0.075},
      // Moment of a fixed-ended beam under a uniform load: hogging at the
      // ends, sagging in the middle; three pieces.
      {{-8, -2.4f, 1.6f, 4, 4.8f, 4, 4.8f, 4, 1.6f, -2.4f, -8}, 3, 0.16},
      // A zero at a station between two signs needs no crossing.
      {{-1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 2, 0.1},
      // Zeros at the ends only.
      {{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 0.3},
  };
  for (const Row& r : rows) {
    const auto pieces = diagram_pieces(r.values);
    ASSERT_EQ(pieces.size(), r.pieces);
    EXPECT_NEAR(pieces[0].points.back().t, r.first_crossing, 1e-7);
    for (size_t k = 0; k + 1 < pieces.size(); ++k) {
      EXPECT_EQ(pieces[k].sign, -pieces[k + 1].sign);
      EXPECT_DOUBLE_EQ(pieces[k].points.back().t, pieces[k + 1].points.front().t);
      EXPECT_DOUBLE_EQ(pieces[k].points.back().value, 0.0);
    }
  }
}

}  // namespace
}  // namespace grelha
