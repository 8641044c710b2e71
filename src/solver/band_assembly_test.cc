// Assembly of the stiffness band: positions of a chain worked out by hand,
// bars entered from either end, fixed ends, springs, the rows of a long
// band shared out among threads, and the numbering of equations around
// restrained directions.
#include "solver/band_assembly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/geometry_file.h"
#include "solver/equation_numbering.h"
#include "tests/support/bar_section.h"
#include "tests/support/model_builders.h"
#include "tests/support/scratch_dir.h"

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

// A ladder of `rungs` rungs along X, its two rails numbered in turn (node
// 2m - 1 on one, 2m on the other), the first rung clamped, two directions
// fixed further on, a spring on Z at every 97th node, every third rail bar
// entered from its higher node.
struct Ladder {
  GeometryHeader header;
  std::vector<float> springs;
  std::vector<BarRecord> bars;
};

Ladder ladder(int32_t rungs) {
  Ladder l;
  GeometryHeader& h = l.header;
  h.node_count = 2 * rungs;
  h.dof_code.assign(3 * static_cast<size_t>(h.node_count), 1);
  for (size_t d = 0; d < 6; ++d) h.dof_code[d] = 0;
  h.dof_code[3 * 4 + 1] = 0;  // node 5's X and node 7's Y fixed: the shares'
  h.dof_code[3 * 6 + 2] = 0;  // bounds fall inside a node's equations
  l.springs.assign(h.dof_code.size(), 0.0f);
  for (size_t node = 97; node <= static_cast<size_t>(h.node_count); node += 97) {
    h.dof_code[3 * (node - 1)] = -1;
    l.springs[3 * (node - 1)] = 1000.0f + static_cast<float>(node);
  }
  h.spring_flag = 1;
  for (int32_t code : h.dof_code) h.equation_count += code != 0 ? 1 : 0;
  h.band_width = 9;  // node difference 2
  h.prop_material[0] = 1;
  h.prop_area[0] = 0.3f;
  h.prop_bending_inertia[0] = kI;
  h.prop_torsion_inertia[0] = kJ;
  h.prop_height[0] = 0.6f;
  h.mat_long_modulus[0] = kE;
  h.mat_shear_modulus[0] = kG;
  for (int32_t m = 1; m <= rungs; ++m) {
    BarRecord rung = bar_between(2 * m - 1, 2 * m, 2.5f, 0.0f, 1.0f);
    rung.bar_prop = 1;
    l.bars.push_back(rung);
    if (m == rungs) break;
    for (int32_t rail : {2 * m - 1, 2 * m}) {
      const float length = 1.0f + 0.001f * static_cast<float>(rail % 13);
      BarRecord bar = rail % 3 == 0 ? bar_between(rail + 2, rail, length, -1.0f, 0.0f)
                                    : bar_between(rail, rail + 2, length, 1.0f, 0.0f);
      bar.bar_prop = 1;
      l.bars.push_back(bar);
    }
  }
  h.bar_count = static_cast<int32_t>(l.bars.size());
  return l;
}

TEST(BandAssembly, RowsSharedOutAmongThreadsGiveTheBitsOfOnePass) {
  // 13192 equations: three shares of rows at most, on 2 and 3 threads
  // their bounds falling inside a node's equations; springs on every share.
  const Ladder l = ladder(2200);
  const std::vector<int32_t> offsets = node_equation_offsets(l.header.dof_code);
  BandMatrix one_pass(l.header.equation_count, l.header.band_width);
  for (const BarRecord& bar : l.bars) {
    const ElementStiffness k = element_stiffness(
        basic_stiffness(bar, l.header), mode_matrix(bar.bar_length, bar.bar_cos, bar.bar_sin));
    add_bar_stiffness(one_pass, bar, k, l.header.dof_code, offsets);
  }
  add_spring_stiffness(one_pass, l.springs, l.header.dof_code, offsets);

  ScratchDir dir;
  SequentialFile file(3, "CG1.ARQ");
  file.create();
  for (const BarRecord& bar : l.bars) write_bar_record(file, bar);
  for (int32_t threads : {1, 2, 3, 4, 16}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    file.rewind();
    BandMatrix shared(l.header.equation_count, l.header.band_width);
    add_structure_stiffness(shared, file, l.header, l.springs, offsets, threads);
    ASSERT_EQ(shared.terms().size(), one_pass.terms().size());
    EXPECT_EQ(std::memcmp(shared.data(), one_pass.data(), shared.terms().size() * sizeof(double)),
              0);
  }
  // A spring's row holds its constant on top of its bars'.
  EXPECT_GT(one_pass.at(offsets[96] + 1, offsets[96] + 1), 1097.0);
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
