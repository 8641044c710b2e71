// The computations of a results case on threads: several long cases
// computed together, their bars shared out among the threads, hold every
// bit of each case computed alone on the caller's thread.
#include "results/computed_case.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "loading/plo_file.h"
#include "solver/equation_numbering.h"

namespace grelha {
namespace {

// A straight chain of `bars` bars along X, 1 m each, clamped at node 1,
// every other bar asking for its forces along the bar.
CaseModel chain_model(int32_t bars) {
  CaseModel m;
  GeometryHeader& h = m.header;
  h.node_count = bars + 1;
  h.bar_count = bars;
  h.dof_code.assign(3 * static_cast<size_t>(h.node_count), 1);
  for (size_t d = 0; d < 3; ++d) h.dof_code[d] = 0;
  h.equation_count = 3 * bars;
  h.band_width = 6;
  h.prop_material[0] = 1;
  h.prop_area[0] = 0.5f;
  h.prop_bending_inertia[0] = 0.04f;
  h.prop_torsion_inertia[0] = 0.01f;
  h.prop_height[0] = 1.0f;
  h.mat_long_modulus[0] = 2.1e7f;
  h.mat_shear_modulus[0] = 8.4e6f;
  m.offsets = node_equation_offsets(h.dof_code);
  for (int32_t b = 1; b <= bars; ++b) {
    const float length = b % 2 == 0 ? -1.0f : 1.0f;
    m.bars.push_back(BarRecord{b, b + 1, 1, length, 1.0f, 0.0f});
  }
  return m;
}

// A case of the chain with displacements, fixed-end actions, station
// values and negated nodal loads drawn from `seed`.
ComputedCase chain_case(const CaseModel& m, unsigned seed) {
  std::mt19937 draw(seed);
  std::uniform_real_distribution<float> small(-1e-3f, 1e-3f);
  std::uniform_real_distribution<float> load(-10.0f, 10.0f);
  ComputedCase c;
  c.model = m.header;
  c.actions.bar_count = m.header.bar_count;
  c.actions.bar_end_actions.resize(6 * static_cast<size_t>(m.header.bar_count));
  for (float& a : c.actions.bar_end_actions) a = load(draw);
  c.displacements.resize(static_cast<size_t>(m.header.equation_count));
  for (float& x : c.displacements) x = small(draw);
  for (std::vector<float>* v : {&c.diagrams.shear, &c.diagrams.moment, &c.diagrams.torque}) {
    v->resize(static_cast<size_t>(kStationCount) * static_cast<size_t>(m.header.bar_count));
    for (float& s : *v) s = load(draw);
  }
  c.nodal_resultant.resize(3 * static_cast<size_t>(m.header.node_count));
  for (float& r : c.nodal_resultant) r = load(draw);
  return c;
}

template <typename T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

void expect_same_bits(const ComputedCase& alone, const ComputedCase& together) {
  EXPECT_TRUE(same_bits(alone.bar_length, together.bar_length));
  ASSERT_EQ(alone.ends.size(), together.ends.size());
  for (size_t b = 0; b < alone.ends.size(); ++b) {
    const BarEnds& e = alone.ends[b];
    const BarEnds& t = together.ends[b];
    ASSERT_EQ(e.initial, t.initial) << "bar " << b + 1;
    ASSERT_EQ(e.final, t.final) << "bar " << b + 1;
    ASSERT_EQ(std::memcmp(e.forces.data(), t.forces.data(), sizeof e.forces), 0) << "bar " << b + 1;
  }
  EXPECT_TRUE(same_bits(alone.diagrams.shear, together.diagrams.shear));
  EXPECT_TRUE(same_bits(alone.diagrams.moment, together.diagrams.moment));
  EXPECT_TRUE(same_bits(alone.diagrams.torque, together.diagrams.torque));
  EXPECT_TRUE(same_bits(alone.nodal_resultant, together.nodal_resultant));
  EXPECT_EQ(std::memcmp(&alone.reaction_sum, &together.reaction_sum, sizeof(float)), 0);
}

TEST(ComputedCases, LongCasesComputedTogetherOnThreadsHoldTheBitsOfEachAlone) {
  // 9001 bars: shared out in uneven ranges, one of which ends on the last
  // bar; the first two cases long, the third one short (a single task).
  const CaseModel long_chain = chain_model(9001);
  const CaseModel short_chain = chain_model(30);
  for (int32_t threads : {2, 5, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    std::vector<ComputedCase> alone;
    std::vector<ComputedCase> together;
    for (unsigned seed : {1u, 2u}) {
      alone.push_back(chain_case(long_chain, seed));
      together.push_back(chain_case(long_chain, seed));
    }
    ComputedCase short_alone = chain_case(short_chain, 3);
    ComputedCase short_together = chain_case(short_chain, 3);
    for (ComputedCase& c : alone) compute_case(c, long_chain, nullptr);
    compute_case(short_alone, short_chain, nullptr);
    PieceThreads pool(threads);
    compute_cases({&together[0], &together[1]}, long_chain, &pool);
    compute_cases({&short_together}, short_chain, &pool);
    for (size_t k = 0; k < alone.size(); ++k) expect_same_bits(alone[k], together[k]);
    expect_same_bits(short_alone, short_together);
    EXPECT_NE(alone[0].ends[0].forces, EndForces{});  // the bars carry forces
  }
}

}  // namespace
}  // namespace grelha
