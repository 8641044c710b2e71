// Nodal resultants: the global end actions of a bar balance each other
// when the bar carries no load, the zeroing of residues, the REA records
// and the equilibrium lines.
#include "results/nodal_resultants.h"

#include <gtest/gtest.h>

#include <cmath>

#include "loading/side_file_names.h"
#include "tests/support/results_test_files.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

using testing::split_lines;

TEST(GlobalEndActions, AnUnloadedBarIsInEquilibriumUnderItsNodeActions) {
  // A bar without loads: V the same at both ends, M2 = M1 + V L, one torque.
  // The actions of the two nodes on it must have no resultant force and no
  // resultant moment about the initial node, whatever the bar's direction.
  const struct {
    float c, s, v, m1, t;
  } cases[] = {
      {1.0f, 0.0f, 3.0f, -6.0f, 0.0f},   {0.0f, 1.0f, 3.0f, -6.0f, 2.0f},
      {-1.0f, 0.0f, -1.5f, 4.0f, -1.0f}, {0.0f, -1.0f, 2.0f, 1.0f, 5.0f},
      {0.6f, 0.8f, 1.25f, -2.0f, 0.75f}, {0.6f, -0.8f, -0.5f, 3.0f, -2.5f},
  };
  const float l = 2.0f;
  for (const auto& c : cases) {
    const EndForces e = {c.v, c.m1, c.t, c.v, c.m1 + c.v * l, c.t};
    const GlobalEndActions g = global_end_actions(e, c.c, c.s);
    EXPECT_NEAR(g[0] + g[3], 0.0f, 1e-6f) << c.c << " " << c.s;
    // Moment of the final node's force about the initial node: (cL, sL, 0) x
    // (0, 0, Fz) = (sL Fz, -cL Fz, 0).
    EXPECT_NEAR(g[1] + g[4] + c.s * l * g[3], 0.0f, 1e-5f) << c.c << " " << c.s;
    EXPECT_NEAR(g[2] + g[5] - c.c * l * g[3], 0.0f, 1e-5f) << c.c << " " << c.s;
  }
}

TEST(GlobalEndActions, CantileverAlongXGivesTheFixedEndReaction) {
  // Tip load -3 at x = 2: the clamp holds +3 and the moment about Y of -6
  // that balances (2, 0, 0) x (0, 0, -3) = (0, 6, 0).
  EXPECT_EQ(global_end_actions({3.0f, -6.0f, 0.0f, 3.0f, 0.0f, 0.0f}, 1.0f, 0.0f),
            (GlobalEndActions{3.0f, 0.0f, -6.0f, -3.0f, 0.0f, 0.0f}));
}

TEST(NodalResultants, AddsEachEndAtItsOwnNode) {
  std::vector<float> r = {1, 1, 1, 2, 2, 2, 3, 3, 3};
  add_to_nodal_resultants(r, 3, 1, {0.5f, 1.0f, 1.5f, -0.5f, -1.0f, -1.5f});
  EXPECT_EQ(r, (std::vector<float>{0.5f, 0.0f, -0.5f, 2, 2, 2, 3.5f, 4.0f, 4.5f}));
}

TEST(NodalResultants, ResiduesBelowOneThousandthPrintAsZeroAndDoNotCount) {
  ScratchDir dir;
  std::vector<float> r = {0.0009f, -0.0009f, 0.0011f, -0.0011f, 0.001f,
                          -0.001f, -0.0f,    2.5f,    -1e-30f};
  zero_small_resultants(r);
  for (size_t k : {0u, 1u, 6u, 8u}) {
    EXPECT_EQ(r[k], 0.0f) << k;
    EXPECT_FALSE(std::signbit(r[k])) << k;
  }
  EXPECT_EQ(r[2], 0.0011f);
  EXPECT_EQ(r[3], -0.0011f);
  EXPECT_EQ(r[4], 0.001f);  // not below the threshold
  EXPECT_EQ(r[5], -0.001f);

  OutputUnit listing(3, "listing");
  SequentialFile rea(12, "CASO.REA");
  rea.create();
  const float sum = report_nodal_resultants(&listing, rea, r);
  EXPECT_EQ(sum, -0.0011f);  // the Z forces after the zeroing
  const std::vector<std::string> lines = split_lines(listing.contents());
  ASSERT_EQ(lines.size(), 9u + 3u);
  EXPECT_EQ(lines[4], "     RESULTANTES NODAIS");
  EXPECT_EQ(lines[6],
            "     NO                FORCA Z                MOMENTO X                MOMENTO Y");
  EXPECT_EQ(lines[9],
            "       1                 0.000                    0.000                    0.001");
  EXPECT_EQ(lines[10],
            "       2                -0.001                    0.001                   -0.001");
  EXPECT_EQ(lines[11],
            "       3                 0.000                    2.500                    0.000");
  rea.rewind();
  for (int32_t n = 1; n <= 3; ++n) {
    const ResultantRecord rec = read_resultant_record(rea);
    EXPECT_EQ(rec.node, n);
    EXPECT_EQ(rec.force_z, r[3 * static_cast<size_t>(n - 1)]);
    EXPECT_EQ(rec.moment_y, r[3 * static_cast<size_t>(n - 1) + 2]);
  }
}

TEST(EquilibriumCheck, PrintsThePercentErrorOnlyForATransverseLoad) {
  const std::string dots27(27, '.'), dots19(19, '.'), dots46(46, '.');
  const struct {
    float load, reactions;
    const char* error;  // nullptr: no lines at all
  } cases[] = {
      {-10.0f, 10.0f, "  0.0000000"},  // exact balance of a downward load
      {10.0f, -10.0f, "  0.0000000"}, {-10.0f, 9.5f, "  5.0000000"}, {4.0f, -5.0f, "-25.0000000"},
      {-0.001f, 0.0f, "100.0000000"},  // the threshold itself is checked
      {0.0f, 3.0f, nullptr},           // moments or temperatures only
      {0.0009f, 0.0f, nullptr},
  };
  for (const auto& c : cases) {
    OutputUnit listing(3, "listing");
    write_equilibrium_check(&listing, c.load, c.reactions);
    const std::vector<std::string> lines = split_lines(listing.contents());
    if (c.error == nullptr) {
      EXPECT_TRUE(lines.empty()) << c.load;
      continue;
    }
    ASSERT_EQ(lines.size(), 5u) << c.load;
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1].substr(0, 67), "     SOMATORIO DAS REACOES TRANSVERSAIS " + dots27);
    EXPECT_EQ(lines[2].substr(0, 67), "     SOMATORIO DAS FORCAS TRANSVERSAIS ATUANTES " + dots19);
    EXPECT_EQ(lines[3], "     ERRO PERCENTUAL " + dots46 + c.error + " %");
    EXPECT_EQ(lines[4], "");
  }
}

TEST(EquilibriumCheck, SumsTakeThirteenColumns) {
  OutputUnit listing(3, "listing");
  write_equilibrium_check(&listing, -12.5f, 12.5f);
  const std::vector<std::string> lines = split_lines(listing.contents());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1],
            "     SOMATORIO DAS REACOES TRANSVERSAIS " + std::string(27, '.') + "       12.500");
  EXPECT_EQ(lines[2], "     SOMATORIO DAS FORCAS TRANSVERSAIS ATUANTES " + std::string(19, '.') +
                          "      -12.500");
}

}  // namespace
}  // namespace grelha
