#include "deck/section_properties.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

Section shape(Section::Shape kind) {
  Section s;
  s.shape = kind;
  return s;
}

TEST(RectangleTorsion, FollowsSaintVenantsTableForSquareAndThinRectangles) {
  // Tabled k a c^3: 0.1406 for a square, 0.229 at a / c = 2, 1/3 for a
  // thin strip (here 0.3123 at a / c = 10).
  EXPECT_NEAR(rectangle_torsion(1.0, 1.0), 0.1406, 0.0005);
  EXPECT_NEAR(rectangle_torsion(0.5, 1.0), 0.229 * 1.0 * 0.125, 0.0005 * 0.125);
  EXPECT_NEAR(rectangle_torsion(10.0, 1.0), 0.312 * 10.0, 0.002 * 10.0);
  EXPECT_EQ(rectangle_torsion(2.0, 0.3), rectangle_torsion(0.3, 2.0));
}

TEST(SectionOf, RectangleAndSlabStripByTheirClosedForms) {
  Section r = shape(Section::Shape::kRectangle);
  r.breadth = 0.4;
  r.depth = 1.2;
  const BarSection a = section_of(r, 99.0);  // the strip width is not used
  EXPECT_DOUBLE_EQ(a.area, 0.48);
  EXPECT_DOUBLE_EQ(a.inertia, 0.4 * 1.728 / 12.0);
  EXPECT_DOUBLE_EQ(a.torsion, rectangle_torsion(0.4, 1.2));
  EXPECT_DOUBLE_EQ(a.height, 1.2);

  Section slab = shape(Section::Shape::kSlab);
  slab.depth = 0.2;
  const BarSection s = section_of(slab, 2.5);
  EXPECT_DOUBLE_EQ(s.area, 0.5);
  EXPECT_DOUBLE_EQ(s.inertia, 2.5 * 0.008 / 12.0);
  // The grillage's slab: each direction's strips take half the plate's
  // torsion, b d^3 / 6 = 2 I.
  EXPECT_DOUBLE_EQ(s.torsion, 2.5 * 0.008 / 6.0);
  EXPECT_DOUBLE_EQ(s.torsion, 2.0 * s.inertia);
}

TEST(SectionOf, TBeamAboutItsOwnCentroid) {
  Section t = shape(Section::Shape::kTBeam);
  t.web = 0.4;
  t.height = 1.4;
  t.flange = 2.5;
  t.flange_depth = 0.2;
  const BarSection b = section_of(t, 0.0);
  // Flange 2.5 x 0.2 (0.5 at 0.1 from the top), web 0.4 x 1.2 (0.48 at 0.8).
  const double centroid = (0.5 * 0.1 + 0.48 * 0.8) / 0.98;
  EXPECT_NEAR(centroid, 0.442857, 1e-6);
  EXPECT_DOUBLE_EQ(b.area, 0.98);
  const double inertia = 2.5 * 0.008 / 12.0 + 0.5 * (centroid - 0.1) * (centroid - 0.1) +
                         0.4 * 1.728 / 12.0 + 0.48 * (0.8 - centroid) * (0.8 - centroid);
  EXPECT_NEAR(b.inertia, inertia, 1e-12);
  EXPECT_NEAR(b.inertia, 0.179267, 1e-6);
  EXPECT_NEAR(b.torsion, 2.5 * 0.008 / 6.0 + rectangle_torsion(0.4, 1.2), 1e-12);
  EXPECT_DOUBLE_EQ(b.height, 1.4);
  // A T beam whose flange is its web is the rectangle.
  t.flange = t.web;
  Section r = shape(Section::Shape::kRectangle);
  r.breadth = 0.4;
  r.depth = 1.4;
  EXPECT_NEAR(section_of(t, 0.0).inertia, section_of(r, 0.0).inertia, 1e-12);
}

TEST(HoldsSlab, SlabStripsAndTBeamFlangesDoGivenSectionsAndRectanglesDoNot) {
  EXPECT_TRUE(holds_slab(shape(Section::Shape::kSlab)));
  EXPECT_TRUE(holds_slab(shape(Section::Shape::kTBeam)));
  EXPECT_FALSE(holds_slab(shape(Section::Shape::kRectangle)));
  EXPECT_FALSE(holds_slab(shape(Section::Shape::kGiven)));
}

}  // namespace
}  // namespace grelha
