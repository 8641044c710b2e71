// The kerbs of a strip read from polylines and polygons: the section at a
// station, the faults of the shapes, strips that overlap.
#include "traffic/kerb_lines.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

TEST(PolygonKerbs, TheSectionAtEachStationRunsFromTheLowerChainToTheUpper) {
  // Clockwise, with a step of the right kerb at x = 10 (an edge across the
  // traffic): the section there is the wider, beyond the ends the end's.
  const std::vector<KerbPoint> xy = {{0, 5}, {20, 5}, {20, -1}, {10, -1}, {10, 0}, {0, 0}};
  KerbLines k;
  ASSERT_EQ(polygon_kerbs(xy, 1.0, 0.0, k), "");
  const struct {
    double s, right, left;
  } sections[] = {{-5, 0, 5},  {0, 0, 5},   {5, 0, 5},  {10, -1, 5},
                  {15, -1, 5}, {20, -1, 5}, {30, -1, 5}};
  for (const auto& c : sections) {
    EXPECT_EQ(k.right_at(c.s), c.right) << c.s;
    EXPECT_EQ(k.left_at(c.s), c.left) << c.s;
  }
  EXPECT_EQ(k.narrowest(0, 20), 5.0);
  EXPECT_EQ(k.widest(0, 20), 6.0);
  EXPECT_EQ(k.least_right(0, 20), -1.0);
  EXPECT_EQ(k.most_left(0, 20), 5.0);
  // Traffic along +Y: s is y and t is -x.
  ASSERT_EQ(polygon_kerbs({{0, 0}, {4, 0}, {4, 20}, {0, 20}}, 0.0, 1.0, k), "");
  EXPECT_EQ(k.right_at(10), -4.0);
  EXPECT_EQ(k.left_at(10), 0.0);
  // A diamond: its ends are points, the width between linear.
  ASSERT_EQ(polygon_kerbs({{0, 0}, {10, -2}, {20, 0}, {10, 2}}, 1.0, 0.0, k), "");
  EXPECT_EQ(k.left_at(0) - k.right_at(0), 0.0);
  EXPECT_DOUBLE_EQ(k.left_at(5) - k.right_at(5), 2.0);
  EXPECT_EQ(k.widest(0, 20), 4.0);
}

TEST(PolygonKerbs, APolygonWhoseSectionIsTwoIntervalsIsRefused) {
  // A C open towards +x: from x = 5 on, two strips.
  const std::vector<KerbPoint> c = {{0, 0}, {20, 0}, {20, 1}, {5, 1},
                                    {5, 2}, {20, 2}, {20, 3}, {0, 3}};
  KerbLines k = straight_kerbs(7, 8);
  EXPECT_EQ(polygon_kerbs(c, 1.0, 0.0, k),
            "its section across the traffic is not one interval (near s = 20)");
  EXPECT_EQ(k.right_at(0), 7.0);  // untouched
  // The same C with the traffic along +Y: every section one interval.
  EXPECT_EQ(polygon_kerbs(c, 0.0, 1.0, k), "");
}

TEST(PolygonOutline, FaultsAreNamed) {
  const struct {
    std::vector<KerbPoint> xy;
    const char* fault;
  } cases[] = {
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, ""},
      {{{0, 0}, {20, 0}}, "a polygon needs 3 vertices at least"},
      {{{0, 0}, {20, 0}, {20, 3}, {0, 0}}, "vertex 4 repeats vertex 1"},
      {{{0, 0}, {20, 3}, {20, 0}, {0, 3}}, "edges 1 and 3 cross"},
      {{{0, 0}, {10, 0}, {5, 0}, {5, 3}}, "edges 1 and 2 overlap"},
      // Two edges that touch at a point: the outline is not simple.
      {{{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 0}}, "edges 1 and 5 cross"},
      {{{0, 0}, {10, 0}, {20, 0}}, "edges 1 and 3 overlap"},
  };
  for (const auto& c : cases) EXPECT_EQ(polygon_outline_fault(c.xy), c.fault);
}

TEST(KerbLines, KerbsThatMeetOrCrossAreFoundAtTheirFirstStation) {
  double s = -1.0;
  KerbLines k;
  k.right = {{0, 0}, {20, 2}};
  k.left = {{0, 3}, {20, 1}};
  EXPECT_TRUE(kerbs_cross(k, s));
  EXPECT_EQ(s, 20.0);
  k.left = {{0, 3}, {10, 1}, {20, 3}};  // touches the right kerb at s = 10
  EXPECT_TRUE(kerbs_cross(k, s));
  EXPECT_EQ(s, 10.0);
  k.left = {{0, 3}, {10, 1.5}, {20, 3}};
  EXPECT_FALSE(kerbs_cross(k, s));
}

TEST(KerbLines, StripsOverlapWhereTheyShareAnAreaNotAKerb) {
  double s = -1.0;
  KerbLines road;
  road.right = {{0, 0}};
  road.left = {{0, 3}, {10, 4}, {20, 3}};
  // A footway along the sloping kerb: touching, no overlap.
  KerbLines footway;
  footway.right = road.left;
  footway.left = {{0, 5}};
  EXPECT_FALSE(strips_overlap(road, footway, s));
  // A straight footway from 3.5: the bend at s = 10 is on it.
  EXPECT_TRUE(strips_overlap(road, straight_kerbs(3.5, 5), s));
  EXPECT_EQ(s, 10.0);
  // Two strips that cross like an X: apart at both ends, sharing an area
  // only about the middle, where no kerb bends.
  KerbLines up, down;
  up.right = {{0, 0}, {20, 4}};
  up.left = {{0, 1}, {20, 5}};
  down.right = {{0, 4}, {20, 0}};
  down.left = {{0, 5}, {20, 1}};
  EXPECT_TRUE(strips_overlap(up, down, s));
  EXPECT_NEAR(s, 10.0, 1e-6);
}

}  // namespace
}  // namespace grelha
