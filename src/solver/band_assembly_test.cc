// Assembly of the stiffness band: positions of a chain worked out by hand,
// bars entered from either end, fixed ends, springs, and the numbering of
// equations around restrained directions.
#include "solver/band_assembly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/geometry_file.h"
#include "solver/equation_numbering.h"
#include "tests/support/bar_section.h"
#include "tests/support/model_builders.h"

namespace grelha {
namespace {

BandMatrix assemble(const std::vector<int32_t>& dof_code, int32_t band_width,
                    const std::vector<BarRecord>& bars, const std::vector<float>& springs = {}) {
  const std::vector<int32_t> offsets = node_equation_offsets(dof_code);
  int32_t equations = 0;
  for (int32_t code : dof_code) equations += code != 0 ? 1 : 0;
  BandMatrix band(equations, band_width);
  for (const BarRecord& b : bars) {
    add_bar_stiffness(band, b, stiffness_of(b), dof_code, offsets);
  }
  if (!springs.empty()) add_spring_stiffness(band, springs, dof_code, offsets);
  return band;
}

// Band term at the 1-based position p of a band held column after column,
// U(r, c) at r + n (c - r): the hand counts below are made that way.  Past
// the last row (c > n) it is the unused, zero slot of the row.
double at_position(const BandMatrix& band, size_t p) {
  const size_t n = static_cast<size_t>(band.equation_count());
  const size_t r = (p - 1) % n + 1;
  const size_t offset = (p - 1) / n;
  return band.terms()[(r - 1) * static_cast<size_t>(band.band_width()) + offset];
}

TEST(BandAssembly, ThreeNodeChainLandsWhereTheHandCountSays) {
  // Nodes 1, 2, 3 along X, two equal bars, all free: 9 equations,
  // band width 3 x 1 + 3 = 6; U(r, c) at r + 9 (c - r).
  const BarRecord b1 = bar_between(1, 2, 2.0f, 1.0f, 0.0f);
  const BarRecord b2 = bar_between(2, 3, 2.0f, 1.0f, 0.0f);
  const ElementStiffness k = stiffness_of(b1);
  const BandMatrix band = assemble(std::vector<int32_t>(9, 1), 6, {b1, b2});
  ASSERT_EQ(band.terms().size(), 54u);

  EXPECT_EQ(at_position(band, 1), k[0][0]);                    // U(1,1)
  EXPECT_EQ(at_position(band, 4), k[3][3] + k[0][0]);          // U(4,4), both bars
  EXPECT_EQ(at_position(band, 6), k[5][5] + k[2][2]);          // U(6,6)
  EXPECT_EQ(at_position(band, 9), k[5][5]);                    // U(9,9)
  EXPECT_EQ(at_position(band, 1 + 9 * 3), k[0][3]);            // U(1,4)
  EXPECT_EQ(at_position(band, 1 + 9 * 2), k[0][2]);            // U(1,3)
  EXPECT_EQ(at_position(band, 3 + 9 * 1), k[2][3]);            // U(3,4)
  EXPECT_EQ(at_position(band, 3 + 9 * 3), k[2][5]);            // U(3,6)
  EXPECT_EQ(at_position(band, 4 + 9 * 2), k[3][5] + k[0][2]);  // U(4,6)
  EXPECT_EQ(at_position(band, 6 + 9 * 3), k[2][5]);            // U(6,9), second bar
  EXPECT_EQ(at_position(band, 3 + 9 * 4), 0.0);                // U(3,7): nodes 1, 3
  EXPECT_EQ(at_position(band, 9 + 9 * 1), 0.0);                // past the last row

  // Every term against the full matrix of the chain (equation 3 (n-1) + d
  // when everything is free), and nothing outside the upper half.
  double full[9][9] = {};
  for (int first : {0, 3}) {
    for (size_t p = 0; p < 6; ++p) {
      for (size_t q = 0; q < 6; ++q)
        full[static_cast<size_t>(first) + p][static_cast<size_t>(first) + q] += k[p][q];
    }
  }
  for (int32_t offset = 0; offset < 6; ++offset) {
    for (int32_t r = 1; r <= 9; ++r) {
      const size_t p = static_cast<size_t>(r + 9 * offset);
      const int32_t c = r + offset;
      const double want = c <= 9 ? full[r - 1][c - 1] : 0.0;
      EXPECT_EQ(at_position(band, p), want) << "U(" << r << "," << c << ")";
    }
  }
}

TEST(BandAssembly, BarEnteredFromTheHigherNodeEqualsTheBarReversed) {
  // Nodes 1 and 3 joined past node 2, whose rotation X is fixed; the bar
  // is hinged at node 3 and lies at an angle.  Band width 3 x 2 + 3 = 9.
  const std::vector<int32_t> dof_code = {1, 1, 1, 1, 0, 1, 1, 1, 1};
  const BandMatrix forward = assemble(dof_code, 9, {bar_between(1, -3, 5.0f, 0.6f, 0.8f)});
  const BandMatrix reversed = assemble(dof_code, 9, {bar_between(-3, 1, -5.0f, -0.6f, -0.8f)});
  ASSERT_EQ(forward.terms().size(), reversed.terms().size());
  const std::vector<double> d = band_diagonal(forward);
  for (int32_t r = 1; r <= forward.equation_count(); ++r) {
    for (int32_t c = r; c <= forward.equation_count() && c - r < 9; ++c) {
      const double scale =
          std::sqrt(std::fabs(d[static_cast<size_t>(r - 1)] * d[static_cast<size_t>(c - 1)]));
      EXPECT_NEAR(reversed.at(r, c), forward.at(r, c), 1e-12 * scale)
          << "U(" << r << "," << c << ")";
    }
  }
  // The coupling of node 1 (equations 1-3) with node 3 (equations 6-8)
  // is there, in the rows of node 1; node 2 (equations 4-5) has nothing.
  const ElementStiffness k = stiffness_of(bar_between(1, -3, 5.0f, 0.6f, 0.8f));
  EXPECT_NE(reversed.at(1, 6), 0.0);
  EXPECT_NEAR(reversed.at(1, 6), k[0][3], 1e-12 * std::fabs(k[0][3]));
  EXPECT_NEAR(reversed.at(3, 8), k[2][5], 1e-12 * std::fabs(k[2][5]));
  EXPECT_EQ(reversed.at(4, 4), 0.0);
  EXPECT_EQ(reversed.at(3, 5), 0.0);
}

TEST(BandAssembly, BarWithAFullyFixedEndAddsOnlyItsOtherEnd) {
  // The band width of a bar with a fully fixed end is 3.
  const BarRecord b = bar_between(1, 2, 3.0f, 0.6f, 0.8f);
  const ElementStiffness k = stiffness_of(b);
  struct Case {
    std::vector<int32_t> dof_code;
    size_t first;  // 0: node 1 is the free one, 3: node 2
  } cases[] = {{{0, 0, 0, 1, 1, 1}, 3}, {{1, 1, 1, 0, 0, 0}, 0}};
  for (const Case& c : cases) {
    const BandMatrix band = assemble(c.dof_code, 3, {b});
    ASSERT_EQ(band.equation_count(), 3);
    for (int32_t r = 1; r <= 3; ++r) {
      for (int32_t col = r; col <= 3; ++col) {
        EXPECT_EQ(band.at(r, col),
                  k[c.first + static_cast<size_t>(r - 1)][c.first + static_cast<size_t>(col - 1)]);
      }
    }
  }
}

TEST(BandAssembly, SpringsGoOnTheDiagonalOfTheirEquation) {
  // Node 1: Z on a spring, X and Y fixed (their constants are the 1.0E37
  // of a rigid direction, never used).  Node 2: rotation Y on a spring;
  // the constant left in its free Z direction is not used either.
  const std::vector<int32_t> dof_code = {-1, 0, 0, 1, 1, -1};
  const std::vector<float> springs = {250.0f, 1.0e37f, 1.0e37f, 9.0e5f, 0.0f, 75.5f};

  // No bar: the diagonal is the spring constant and nothing else.
  const BandMatrix alone = assemble(dof_code, 6, {}, springs);
  EXPECT_EQ(band_diagonal(alone), (std::vector<double>{250.0, 0.0, 0.0, 75.5}));

  // With a bar the constant adds to the bar's term.
  const BarRecord b = bar_between(1, 2, 2.0f, 1.0f, 0.0f);
  const ElementStiffness k = stiffness_of(b);
  const BandMatrix band = assemble(dof_code, 6, {b}, springs);
  EXPECT_EQ(band.at(1, 1), k[0][0] + 250.0);
  EXPECT_EQ(band.at(2, 2), k[3][3]);
  EXPECT_EQ(band.at(4, 4), k[5][5] + 75.5);
  EXPECT_EQ(band.at(1, 2), k[0][3]);  // node 1 Z with node 2 Z
  EXPECT_EQ(band.at(1, 4), k[0][5]);  // node 1 Z with node 2 rotation Y
}

TEST(EquationNumbering, LocatesEveryEquationFromTheActiveDirections) {
  // Node 1 fixed, node 2 with X fixed, node 3 with a spring on Z.
  const std::vector<int32_t> dof_code = {0, 0, 0, 1, 0, 1, -1, 1, 1, 0, 0, 0, 1, 1, 1};
  const std::vector<int32_t> offsets = node_equation_offsets(dof_code);
  EXPECT_EQ(offsets, (std::vector<int32_t>{0, 0, 2, 5, 5}));
  struct Expected {
    int32_t node;
    int direction;
  } const want[] = {{2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {5, 1}, {5, 2}, {5, 3}};
  for (int32_t e = 1; e <= 8; ++e) {
    const NodeDirection at = equation_location(dof_code, offsets, e);
    EXPECT_EQ(at.node, want[e - 1].node) << "equation " << e;
    EXPECT_EQ(at.direction, want[e - 1].direction) << "equation " << e;
  }
  EXPECT_EQ(direction_letter(1), 'Z');
  EXPECT_EQ(direction_letter(2), 'X');
  EXPECT_EQ(direction_letter(3), 'Y');
}

}  // namespace
}  // namespace grelha
