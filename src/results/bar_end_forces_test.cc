// Bar end forces against beams whose end displacements are known in closed
// form.  L = 2, EI = 2 and GJ = 1 keep every value exact in 4-byte reals:
// a tip load P = -3 on a cantilever gives w = PL^3/3EI = -4 and a tip
// slope PL^2/2EI = -3, and the bar must return shear -P = 3 and the fixed-
// end moment PL = -6.
#include "results/bar_end_forces.h"

#include <gtest/gtest.h>

#include "geometry/geometry_file.h"

namespace grelha {
namespace {

constexpr float kE = 2.0f, kG = 1.0f, kI = 1.0f, kJ = 1.0f;

EndForces forces_of(int32_t start, int32_t end, float length, float c, float s,
                    const EndDisplacements& u, const std::array<float, 6>& f = {}) {
  return bar_end_forces(basic_stiffness(start, end, length, kE, kG, kI, kJ),
                        mode_matrix(length, c, s), u, length, f);
}

TEST(GatherEndDisplacements, TakesEachNodesEquationsInOrderAndZeroWhereFixed) {
  // Node 1 fixed in Z, node 2 fixed, node 3 on a Z spring and fixed in Y.
  const std::vector<int32_t> dof = {0, 1, 1, 0, 0, 0, -1, 1, 0};
  const std::vector<int32_t> offsets = node_equation_offsets(dof);
  const std::vector<float> x = {10.0f, 20.0f, 30.0f, 40.0f};
  EXPECT_EQ(gather_end_displacements(dof, offsets, x, 1, 3),
            (EndDisplacements{0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 0.0f}));
  EXPECT_EQ(gather_end_displacements(dof, offsets, x, 3, 1),
            (EndDisplacements{30.0f, 40.0f, 0.0f, 0.0f, 10.0f, 20.0f}));
  EXPECT_EQ(gather_end_displacements(dof, offsets, x, 2, 3),
            (EndDisplacements{0.0f, 0.0f, 0.0f, 30.0f, 40.0f, 0.0f}));
}

TEST(BarEndForces, CantileverTipLoadGivesShearPAndMomentPLWhateverItsDirection) {
  const struct {
    const char* bar;
    float length, c, s;
    EndDisplacements u;  // fixed initial node, loaded tip
  } cases[] = {
      // Along +X the tip slope dw/dx = -rotation Y.
      {"+X", 2.0f, 1.0f, 0.0f, {0, 0, 0, -4.0f, 0, 3.0f}},
      // Along +Y the slope dw/dy is the rotation about X.
      {"+Y", 2.0f, 0.0f, 1.0f, {0, 0, 0, -4.0f, -3.0f, 0}},
      // Along -X the slope along the bar is +rotation Y.
      {"-X", 2.0f, -1.0f, 0.0f, {0, 0, 0, -4.0f, 0, -3.0f}},
      // Along -Y the slope along the bar is -rotation X.
      {"-Y", 2.0f, 0.0f, -1.0f, {0, 0, 0, -4.0f, 3.0f, 0}},
      // A negative length only asks for the diagram.
      {"+X diagram", -2.0f, 1.0f, 0.0f, {0, 0, 0, -4.0f, 0, 3.0f}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(forces_of(1, 2, c.length, c.c, c.s, c.u),
              (EndForces{3.0f, -6.0f, 0.0f, 3.0f, 0.0f, 0.0f}))
        << c.bar;
  }
}

TEST(BarEndForces, TwistGivesTheTorqueAtBothEnds) {
  // Rotation about the bar axis of -6 at the far end: T = GJ/L x twist.
  EXPECT_EQ(forces_of(1, 2, 2.0f, 1.0f, 0.0f, {0, 0, 0, 0, -6.0f, 0}),
            (EndForces{0.0f, 0.0f, -3.0f, 0.0f, 0.0f, -3.0f}));
}

TEST(BarEndForces, RigidBodyMotionGivesNoForces) {
  // Node 1 at the origin, node 2 at (cL, sL); the rigid motion w = w0 +
  // ax y - ay x with rotations (ax, ay) at both nodes strains nothing.
  const float c = 0.6f, s = 0.8f, l = 5.0f;
  const float w0 = 0.3f, ax = 0.02f, ay = -0.05f;
  const float w2 = w0 + ax * (s * l) - ay * (c * l);
  const EndForces e = forces_of(1, 2, l, c, s, {w0, ax, ay, w2, ax, ay});
  for (float v : e) EXPECT_NEAR(v, 0.0f, 1e-6f);
}

TEST(BarEndForces, HingedInitialEndPrintsOnlyItsFixedEndMoment) {
  // Propped cantilever hinged at its initial node, which has settled by
  // -2: the clamped end takes 3EI d / L^2 = -3 and the shear is -1.5.  The
  // rotation of the hinged node plays no part.
  const EndDisplacements u = {-2.0f, 0.0f, 1.5f, 0, 0, 0};
  EXPECT_EQ(forces_of(-2, 3, 2.0f, 1.0f, 0.0f, u),
            (EndForces{-1.5f, 0.0f, 0.0f, -1.5f, -3.0f, 0.0f}));
  // The fixed-end actions of the bar loads add on top, end by end.
  const std::array<float, 6> f = {-7.5f, 0.0f, 1.0f, 12.5f, 25.0f, -1.0f};
  EXPECT_EQ(forces_of(-2, 3, 2.0f, 1.0f, 0.0f, u, f),
            (EndForces{-9.0f, 0.0f, 1.0f, 11.0f, 22.0f, -1.0f}));
}

TEST(BarEndForces, BarHingedAtBothEndsCarriesTorqueOnly) {
  const EndDisplacements u = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
  // Twist = rotation X at the far end minus at the near end = 3; T = 0.5 x 3.
  EXPECT_EQ(forces_of(-1, -2, 2.0f, 1.0f, 0.0f, u),
            (EndForces{0.0f, 0.0f, 1.5f, 0.0f, 0.0f, 1.5f}));
}

TEST(BarEndForces, UnloadedBarHasOneShearFromTheSlopeOfItsMoments) {
  const float l = 3.0f;
  const EndForces e =
      forces_of(1, 2, l, 0.6f, -0.8f, {0.01f, -0.002f, 0.003f, -0.02f, 0.004f, 0.001f});
  EXPECT_EQ(e[0], e[3]);
  EXPECT_EQ(e[2], e[5]);
  EXPECT_NEAR(e[0] * l, e[4] - e[1], 1e-5f);
}

}  // namespace
}  // namespace grelha
