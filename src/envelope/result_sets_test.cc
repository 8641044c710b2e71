#include "envelope/result_sets.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

// Sets of two entries: two cases and a moving load of three positions.
std::vector<ResultSet> sets() {
  // The order fixes the indices the tests use: PESO 0, TEMP 1, TREM 2.
  std::vector<ResultSet> s;
  s.push_back(case_set("PESO", {10.0f, -4.0f}));
  s.push_back(case_set("TEMP", {1.0f, 1.0f}));
  ResultSet moving = moving_set("TREM");
  add_position(moving, {2.0f, 0.0f});
  add_position(moving, {5.0f, -3.0f});
  add_position(moving, {5.0f, 1.0f});  // a tie keeps the earlier position
  s.push_back(moving);
  return s;
}

TEST(ResultSets, AMovingLoadKeepsItsWorstPositionAtEachEntry) {
  const std::vector<ResultSet> s = sets();
  const ResultSet& m = s[2];
  EXPECT_EQ(m.positions, 3);
  EXPECT_EQ(m.largest, (std::vector<float>{5.0f, 1.0f}));
  // Entry 0 runs 2, 5, 5 and entry 1 runs 0, -3, 1 over the positions.
  EXPECT_EQ(m.largest_at, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(m.smallest, (std::vector<float>{2.0f, -3.0f}));
  EXPECT_EQ(m.smallest_at, (std::vector<int32_t>{1, 2}));
}

TEST(ResultSets, CombinationTakesTheMovingLoadsWorstForTheSignOfItsFactor) {
  std::vector<ResultSet> s = sets();
  // 1.35 PESO - 0.5 TEMP + 1.5 TREM, and with the vehicle lifting -1 TREM.
  s.push_back(combine("ELU", s, {{1.35, 0}, {-0.5, 1}, {1.5, 2}}));
  s.push_back(combine("UP", s, {{1.0, 0}, {-1.0, 2}}));
  // Taken after both push_back calls, since growing the vector could leave a reference dangling.
  const ResultSet& elu = s[3];
  // The expected sum is formed in double and rounded once, as combine does, which lets the
  // comparison be exact.
  EXPECT_EQ(elu.largest[0], static_cast<float>(13.5 - 0.5 + 7.5));
  EXPECT_EQ(elu.smallest[0], static_cast<float>(13.5 - 0.5 + 3.0));
  EXPECT_EQ(elu.largest[1], static_cast<float>(-5.4 - 0.5 + 1.5));
  EXPECT_EQ(elu.smallest[1], static_cast<float>(-5.4 - 0.5 - 4.5));
  const ResultSet& up = s[4];
  EXPECT_EQ(up.largest[0], 8.0f);   // PESO - the smallest of TREM
  EXPECT_EQ(up.smallest[0], 5.0f);  // PESO - the largest
  EXPECT_EQ(origin(s, 3, 0, true), "ELU TREM@2");
  EXPECT_EQ(origin(s, 3, 1, false), "ELU TREM@2");
  EXPECT_EQ(origin(s, 4, 0, true), "UP TREM@1");  // the factor is negative
  EXPECT_EQ(origin(s, 4, 0, false), "UP TREM@2");
}

TEST(ResultSets, EnvelopeTakesTheWorstMemberAndNamesIt) {
  std::vector<ResultSet> s = sets();
  s.push_back(combine("ELU", s, {{1.35, 0}, {1.5, 2}}));
  s.push_back(envelope_of("ENV", s, {0, 2, 3}));
  const ResultSet& e = s[4];
  // At entry 0 PESO gives 10, TREM 2 to 5 and ELU 16.5 to 21, so the largest comes from ELU and
  // the smallest from TREM.
  EXPECT_EQ(e.largest[0], static_cast<float>(13.5 + 7.5));
  EXPECT_EQ(e.smallest[0], 2.0f);
  EXPECT_EQ(e.largest[1], 1.0f);
  EXPECT_EQ(e.smallest[1], static_cast<float>(-5.4 - 4.5));
  EXPECT_EQ(origin(s, 4, 0, true), "ELU TREM@2");
  EXPECT_EQ(origin(s, 4, 0, false), "TREM@1");
  EXPECT_EQ(origin(s, 4, 1, true), "TREM@3");
  // A tie keeps the first member.
  s.push_back(envelope_of("TIE", s, {1, 1}));
  EXPECT_EQ(s[5].largest_at, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(origin(s, 5, 1, false), "TEMP");
}

TEST(ResultSets, CaseValuesInEntryOrder) {
  const EntryLayout layout{2, 3};
  // Stations, resultants, then displacements (a case's come from its CSV
  // table, and stay 0 here).
  EXPECT_EQ(layout.size(), 2u * 33u + 9u + 9u);
  CaseResults r;
  r.stations.resize(2);
  r.resultants.resize(3);
  r.stations[1].moment[4] = 7.0f;
  r.stations[0].torque[10] = 3.0f;
  r.resultants[2].moment_x = -2.0f;
  const std::vector<float> v = case_values(layout, r);
  EXPECT_EQ(v[layout.bar(2, Quantity::kMoment, 4)], 7.0f);
  EXPECT_EQ(v[layout.bar(1, Quantity::kTorque, 10)], 3.0f);
  EXPECT_EQ(v[layout.node(3, 1)], -2.0f);
  EXPECT_EQ(layout.bar(2, Quantity::kShear, 0), 33u);
  EXPECT_EQ(layout.node(1, 0), 66u);
  EXPECT_EQ(layout.displacement(1, 0), 75u);
  EXPECT_EQ(layout.displacement(3, 2), 83u);
  EXPECT_EQ(v[layout.displacement(2, 1)], 0.0f);
}

// The concurrent values follow the extremes: a case brings its own values
// at the companion entries, a moving load those of its extreme's position
// (the largest for a positive factor), an envelope its chosen member's.
TEST(ResultSets, ConcurrentValuesGoWithTheExtremeTheyBelongTo) {
  // One bar's station 0 only matters: entries 0 (shear), 11 (moment), 22
  // (torque) of a layout of one bar and no node.
  const EntryLayout layout{1, 0};
  std::vector<float> peso(layout.size(), 0.0f);
  peso[0] = 2.0f;
  peso[11] = 30.0f;
  peso[22] = -1.0f;
  std::vector<ResultSet> s;
  s.push_back(case_set("PESO", peso, &layout));
  EXPECT_EQ(s[0].largest_with[0], 30.0f);  // the shear's: the moment,
  EXPECT_EQ(s[0].largest_with[1], -1.0f);  // then the torque
  EXPECT_EQ(s[0].largest_with[2 * 11], 2.0f);
  ResultSet m = moving_set("TREM");
  m.largest.assign(layout.size(), 0.0f);
  m.smallest.assign(layout.size(), 0.0f);
  m.largest_at.assign(layout.size(), 1);
  m.smallest_at.assign(layout.size(), 1);
  m.largest_with.assign(2 * layout.size(), 0.0f);
  m.smallest_with.assign(2 * layout.size(), 0.0f);
  m.largest[0] = 5.0f;
  m.largest_with[0] = 40.0f;
  m.smallest[0] = -3.0f;
  m.smallest_with[0] = -10.0f;
  s.push_back(m);
  s.push_back(combine("C", s, {{1.5, 0}, {2.0, 1}}));
  s.push_back(combine("U", s, {{1.0, 0}, {-1.0, 1}}));
  EXPECT_EQ(s[2].largest[0], 1.5f * 2.0f + 2.0f * 5.0f);
  EXPECT_EQ(s[2].largest_with[0], 1.5f * 30.0f + 2.0f * 40.0f);
  EXPECT_EQ(s[2].smallest_with[0], 1.5f * 30.0f + 2.0f * -10.0f);
  // A negative factor takes the smallest for the largest, with its values.
  EXPECT_EQ(s[3].largest[0], 2.0f + 3.0f);
  EXPECT_EQ(s[3].largest_with[0], 30.0f + 10.0f);
  s.push_back(envelope_of("E", s, {2, 3}));
  EXPECT_EQ(s[4].largest[0], 13.0f);
  EXPECT_EQ(s[4].largest_with[0], 125.0f);
  // C's smallest, 3 - 6, ties U's, 2 - 5: the first member's, with its values.
  EXPECT_EQ(s[4].smallest[0], -3.0f);
  EXPECT_EQ(s[4].smallest_with[0], 1.5f * 30.0f + 2.0f * -10.0f);
}

}  // namespace
}  // namespace grelha
