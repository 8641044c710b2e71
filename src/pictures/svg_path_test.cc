// Path data: the polyline of the small pictures, and the compact form of
// the large ones, in tenths of a page unit, each step from the point before,
// steps of no length left out.
#include "pictures/svg_path.h"

#include <gtest/gtest.h>

#include <sstream>

namespace grelha {
namespace {

TEST(Polyline, AbsolutePointsOpenOrClosed) {
  EXPECT_EQ(polyline({{1, 2}, {3.5, 4.25}}, false), "M 1 2 L 3.5 4.25");
  EXPECT_EQ(polyline({{0, 0}, {1, 0}, {0, 1}}, true), "M 0 0 L 1 0 L 0 1 Z");
}

TEST(CompactPath, StepsInTenthsFromThePointBefore) {
  CompactPath d;
  d.move_to({100.0, 838.04});
  d.line_to({100.0, 835.7});
  d.line_to({100.72, 836.1});
  d.line_to({100.72, 836.12});  // rounds to no step
  d.line_to({99.0, 836.1});
  d.close();
  d.move_to({7.0, -0.04});
  d.line_to({8.0, 1.0});
  EXPECT_EQ(d.data(), "M100 838l0-2.3 0.7 0.4-1.7 0zM7 0l1 1");
  // The steps add up to the rounded points: no drift along a long line.
  CompactPath line;
  line.move_to({0.0, 0.0});
  for (int k = 1; k <= 30; ++k) line.line_to({0.33 * k, 0.0});
  std::istringstream steps(line.data().substr(line.data().find('l') + 1));
  double x = 0.0, y = 0.0, sum = 0.0;
  while (steps >> x >> y) sum += x;
  EXPECT_NEAR(sum, 9.9, 1e-9);
  CompactPath dots;
  dots.dot({1.25, 2.0});
  EXPECT_EQ(dots.data(), "M1.3 2h0");
}

}  // namespace
}  // namespace grelha
