#include "deck/plan_polygon.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

TEST(AreaAndCentroid, OfARectangleATriangleAndAnLShape) {
  const AreaCentroid r = area_and_centroid({{1, 1}, {5, 1}, {5, 3}, {1, 3}});
  EXPECT_DOUBLE_EQ(r.area, 8.0);
  EXPECT_DOUBLE_EQ(r.centroid.x, 3.0);
  EXPECT_DOUBLE_EQ(r.centroid.y, 2.0);
  const AreaCentroid t = area_and_centroid({{0, 0}, {3, 0}, {0, 6}});
  EXPECT_DOUBLE_EQ(t.area, 9.0);
  EXPECT_DOUBLE_EQ(t.centroid.x, 1.0);
  EXPECT_DOUBLE_EQ(t.centroid.y, 2.0);
  // Clockwise: the area comes out negative, the centroid the same.
  EXPECT_DOUBLE_EQ(area_and_centroid({{0, 0}, {0, 6}, {3, 0}}).area, -9.0);
  // An L of a 2 x 2 square and a 2 x 1 leg: area 6, centroid by moments.
  const AreaCentroid l = area_and_centroid({{0, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 2}, {0, 2}});
  EXPECT_DOUBLE_EQ(l.area, 6.0);
  EXPECT_NEAR(l.centroid.x, (4.0 * 1.0 + 2.0 * 3.0) / 6.0, 1e-12);
  EXPECT_NEAR(l.centroid.y, (4.0 * 1.0 + 2.0 * 0.5) / 6.0, 1e-12);
}

TEST(ClipToConvex, KeepsTheAreaAndCentroidOfTheCommonPartOfAConcaveRegion) {
  const Polygon l{{0, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 2}, {0, 2}};
  // The cell x from 1 to 3, y from 0 to 2: of the L it holds 1 x 2 (x 1 to
  // 2) and 1 x 1 (x 2 to 3, y 0 to 1).
  const AreaCentroid part = area_and_centroid(clip_to_convex(l, {{1, 0}, {3, 0}, {3, 2}, {1, 2}}));
  EXPECT_NEAR(part.area, 3.0, 1e-12);
  EXPECT_NEAR(part.centroid.x, (2.0 * 1.5 + 1.0 * 2.5) / 3.0, 1e-12);
  EXPECT_NEAR(part.centroid.y, (2.0 * 1.0 + 1.0 * 0.5) / 3.0, 1e-12);
  // A cell the region misses.
  EXPECT_NEAR(area_and_centroid(clip_to_convex(l, {{3, 1.5}, {5, 1.5}, {5, 3}, {3, 3}})).area, 0.0,
              1e-12);
}

TEST(ClipSegment, GivesThePartInsideAConvexCell) {
  const Polygon cell{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  auto p = clip_segment({-1, 1}, {3, 1}, cell, 1e-12);
  ASSERT_TRUE(p);
  EXPECT_DOUBLE_EQ(p->first, 0.25);
  EXPECT_DOUBLE_EQ(p->second, 0.75);
  // Along a side it is inside (within the tolerance); past a corner it is not.
  p = clip_segment({0, -1}, {0, 3}, cell, 1e-9);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->first, 0.25, 1e-12);
  EXPECT_NEAR(p->second, 0.75, 1e-12);
  EXPECT_FALSE(clip_segment({3, 0}, {4, 5}, cell, 1e-9));
  EXPECT_FALSE(clip_segment({-1, 3}, {3, 3}, cell, 1e-9));
}

TEST(SidesCross, TellsABowTieFromASimplePolygon) {
  EXPECT_FALSE(sides_cross({{0, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 2}, {0, 2}}));
  EXPECT_TRUE(sides_cross({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
  // A corner on another side.
  EXPECT_TRUE(sides_cross({{0, 0}, {4, 0}, {2, 0}, {2, 2}}));
}

}  // namespace
}  // namespace grelha
