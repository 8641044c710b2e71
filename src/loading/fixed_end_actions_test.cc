// Fixed-end actions of single bar actions on a bar of length 10, checked
// against the clamped-beam values of mechanics, against the statics of the
// equivalent nodal loads, and distributed actions against the sum of many
// concentrated ones.
#include "loading/fixed_end_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/model_builders.h"

namespace grelha {
namespace {

constexpr float kLength = 10.0f;

struct Section {
  float inertia = 0.0f, modulus = 0.0f, alpha = 0.0f, height = 0.0f;
};
// I E alpha / h = 0.8 per degree: a difference of 10 gives 8.
constexpr Section kConcrete{0.0016f, 2.0e7f, 1.0e-5f, 0.4f};

struct StationCheck {
  char table;  // 'V' shear, 'T' torque, 'M' moment
  int station;
  float value;
};

struct WorkedCase {
  std::string name;
  BarRecord bar;
  int32_t type;
  float p, r, s;
  Section section;
  std::array<float, 6> end;  // V1 M1 T1 V2 M2 T2
  float transverse;          // growth of transverse_load_sum
  std::vector<StationCheck> stations;
};

BarRecord along_x(int32_t start = 1, int32_t end = 2) {
  return bar_between(start, end, kLength, 1.0f, 0.0f);
}

// m = I E alpha dT / h of the clamped bar under the gradient.
constexpr float kThermal = 8.0f;

const std::vector<WorkedCase>& worked_cases() {
  static const std::vector<WorkedCase> cases = {
      {"ForceAtMidspan",
       along_x(),
       1,
       10.0f,
       0.0f,
       0.5f,
       {},
       {-5.0f, 12.5f, 0.0f, 5.0f, 12.5f, 0.0f},
       10.0f,
       // PL/4 under the load, the shear jumps just after station 6.
       {{'V', 6, 0.0f},
        {'M', 6, -25.0f},
        {'V', 7, 10.0f},
        {'V', 11, 10.0f},
        {'M', 11, 0.0f},
        {'M', 3, -10.0f}}},
      {"UniformForce",
       along_x(),
       1,
       2.0f,
       1.0f,
       0.0f,
       {},
       {-10.0f, 50.0f / 3.0f, 0.0f, 10.0f, 50.0f / 3.0f, 0.0f},
       20.0f,
       // qL^2/8 at midspan.
       {{'V', 6, 10.0f}, {'V', 11, 20.0f}, {'M', 6, -25.0f}, {'M', 11, 0.0f}}},
      {"UniformForceDiagramBar",
       bar_between(1, 2, -kLength, 1.0f, 0.0f),
       1,
       2.0f,
       1.0f,
       0.0f,
       {},
       {-10.0f, 50.0f / 3.0f, 0.0f, 10.0f, 50.0f / 3.0f, 0.0f},
       20.0f,
       {{'V', 11, 20.0f}, {'M', 6, -25.0f}}},
      {"UniformForceInitialHinge",
       along_x(-1, 2),
       1,
       2.0f,
       1.0f,
       0.0f,
       {},
       // Propped cantilever: qL^2/8 at the clamped end, 3qL/8 and 5qL/8.
       {-7.5f, 0.0f, 0.0f, 12.5f, 25.0f, 0.0f},
       20.0f,
       {{'M', 6, -25.0f}}},
      {"UniformForceFinalHinge",
       along_x(1, -2),
       1,
       2.0f,
       1.0f,
       0.0f,
       {},
       {-12.5f, 25.0f, 0.0f, 7.5f, 0.0f, 0.0f},
       20.0f,
       {}},
      {"UniformForceBothHinges",
       along_x(-1, -2),
       1,
       2.0f,
       1.0f,
       0.0f,
       {},
       {-10.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f},
       20.0f,
       {}},
      {"WholeBarType5",
       along_x(),
       5,
       2.0f,
       0.3f,
       0.2f,
       {},
       {-10.0f, 50.0f / 3.0f, 0.0f, 10.0f, 50.0f / 3.0f, 0.0f},
       20.0f,
       {{'V', 6, 10.0f}, {'V', 11, 20.0f}, {'M', 6, -25.0f}, {'M', 11, 0.0f}}},
      {"WholeBarType5InitialHinge",
       along_x(-1, 2),
       5,
       2.0f,
       0.0f,
       0.0f,
       {},
       {-7.5f, 0.0f, 0.0f, 12.5f, 25.0f, 0.0f},
       20.0f,
       {}},
      {"TorqueAtQuarterSpan",
       along_x(),
       2,
       8.0f,
       0.0f,
       0.25f,
       {},
       {0.0f, 0.0f, 6.0f, 0.0f, 0.0f, -2.0f},
       0.0f,
       {{'T', 3, 0.0f}, {'T', 4, -8.0f}, {'T', 11, -8.0f}, {'M', 6, 0.0f}, {'V', 6, 0.0f}}},
      {"TorqueIgnoresHinges",
       along_x(-1, -2),
       2,
       8.0f,
       0.0f,
       0.25f,
       {},
       {0.0f, 0.0f, 6.0f, 0.0f, 0.0f, -2.0f},
       0.0f,
       {}},
      {"MomentAtMidspan",
       along_x(),
       3,
       10.0f,
       0.0f,
       0.5f,
       {},
       {-1.5f, 2.5f, 0.0f, -1.5f, -2.5f, 0.0f},
       0.0f,
       {{'M', 6, -5.0f}, {'M', 7, 4.0f}, {'M', 11, 0.0f}, {'V', 7, 0.0f}}},
      // A uniform moment over a clamped bar is carried by shear alone.
      {"UniformMoment",
       along_x(),
       3,
       2.0f,
       1.0f,
       0.0f,
       {},
       {-2.0f, 0.0f, 0.0f, -2.0f, 0.0f, 0.0f},
       0.0f,
       {{'M', 6, 0.0f}, {'M', 11, 0.0f}}},
      {"EqualFaceTemperatures",
       along_x(),
       4,
       20.0f,
       20.0f,
       0.0f,
       kConcrete,
       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
       0.0f,
       {}},
      {"TemperatureGradient",
       along_x(),
       4,
       0.0f,
       10.0f,
       0.0f,
       kConcrete,
       {0.0f, kThermal, 0.0f, 0.0f, kThermal, 0.0f},
       0.0f,
       {}},
      {"TemperatureSwapped",
       along_x(),
       4,
       10.0f,
       0.0f,
       0.0f,
       kConcrete,
       {0.0f, -kThermal, 0.0f, 0.0f, -kThermal, 0.0f},
       0.0f,
       {}},
      // Fixed-pinned: 1.5 m at the clamp and the couple 1.5 m / L.
      {"TemperatureFinalHinge",
       along_x(1, -2),
       4,
       0.0f,
       10.0f,
       0.0f,
       kConcrete,
       {-1.2f, 1.5f * kThermal, 0.0f, -1.2f, 0.0f, 0.0f},
       0.0f,
       {}},
      {"TemperatureInitialHinge",
       along_x(-1, 2),
       4,
       0.0f,
       10.0f,
       0.0f,
       kConcrete,
       {1.2f, 0.0f, 0.0f, 1.2f, 1.5f * kThermal, 0.0f},
       0.0f,
       {}},
      {"TemperatureBothHinges",
       along_x(-1, -2),
       4,
       0.0f,
       10.0f,
       0.0f,
       kConcrete,
       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
       0.0f,
       {}},
      {"ForceOnBarAlongY",
       bar_between(1, 2, kLength, 0.0f, 1.0f),
       1,
       10.0f,
       0.0f,
       0.5f,
       {},
       {-5.0f, 12.5f, 0.0f, 5.0f, 12.5f, 0.0f},
       10.0f,
       {{'M', 6, -25.0f}}},
      // s = 1: the force sits on the final node and goes there whole.
      {"ForceAtFinalEnd",
       along_x(),
       1,
       10.0f,
       0.0f,
       1.0f,
       {},
       {0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f},
       10.0f,
       {{'V', 11, 0.0f}, {'M', 11, 0.0f}}},
  };
  return cases;
}

float tolerance(float expected) { return 2.0e-5f * std::max(1.0f, std::fabs(expected)); }

void run_case(const WorkedCase& c, CaseTables& tables) {
  const std::vector<BarRecord> bars = {c.bar};
  add_bar_load(1, c.type, c.p, c.r, c.s, c.section.inertia, c.section.modulus, c.section.alpha,
               c.section.height, bars, tables);
}

// Resultant of the equivalent nodal loads about node 1 (node 2 at the far
// end of the bar), moments as vectors: a force Fz at (x, y) has the moment
// (y Fz, -x Fz).
struct Resultant {
  double fz = 0.0, mx = 0.0, my = 0.0;
};

Resultant nodal_resultant(CaseTables& t, const BarRecord& bar) {
  const double length = std::fabs(static_cast<double>(bar.bar_length));
  const double x2 = length * static_cast<double>(bar.bar_cos);
  const double y2 = length * static_cast<double>(bar.bar_sin);
  auto v = [&](int32_t node, int d) { return static_cast<double>(t.load(node, d)); };
  Resultant r;
  r.fz = v(1, 1) + v(2, 1);
  r.mx = v(1, 2) + v(2, 2) + y2 * v(2, 1);
  r.my = v(1, 3) + v(2, 3) - x2 * v(2, 1);
  return r;
}

// Resultant of the action itself about node 1: a force W at its centroid,
// a torque W about the bar axis (cx, cy), a bending moment W about the
// horizontal axis across the bar (-cy, cx), a temperature nothing.
Resultant applied_resultant(const WorkedCase& c) {
  const double length = std::fabs(static_cast<double>(c.bar.bar_length));
  const double cx = static_cast<double>(c.bar.bar_cos);
  const double cy = static_cast<double>(c.bar.bar_sin);
  const double p = static_cast<double>(c.p);
  const double r = static_cast<double>(c.r);
  const double s = static_cast<double>(c.s);
  double total = r > 0.0 ? p * r * length : p;
  double centroid = (s + r / 2.0) * length;
  if (c.type == 5) {
    total = p * length;
    centroid = length / 2.0;
  }
  Resultant res;
  switch (c.type) {
    case 1:
    case 5:
      res.fz = total;
      res.mx = centroid * cy * total;
      res.my = -centroid * cx * total;
      break;
    case 2:
      res.mx = total * cx;
      res.my = total * cy;
      break;
    case 3:
      res.mx = -cy * total;
      res.my = cx * total;
      break;
    default:
      break;
  }
  return res;
}

void PrintTo(const WorkedCase& c, std::ostream* os) { *os << c.name; }

class WorkedCaseTest : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedCaseTest, EndActionsStationsAndSum) {
  const WorkedCase& c = GetParam();
  CaseTables tables(2, 1);
  run_case(c, tables);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(tables.end_action(1, k), c.end[static_cast<size_t>(k - 1)],
                tolerance(c.end[static_cast<size_t>(k - 1)]))
        << "end action " << k;
  }
  EXPECT_NEAR(tables.transverse_load_sum, c.transverse, tolerance(c.transverse));
  for (const StationCheck& check : c.stations) {
    const size_t at = CaseTables::station_index(1, check.station);
    const float got = check.table == 'V'   ? tables.station_force[at]
                      : check.table == 'T' ? tables.station_torque[at]
                                           : tables.station_moment[at];
    EXPECT_NEAR(got, check.value, tolerance(check.value))
        << check.table << "(" << check.station << ")";
  }
  // Station 1 is the initial node, where the bar's own loads have done
  // nothing yet.
  EXPECT_EQ(tables.station_force[0], 0.0f);
  EXPECT_EQ(tables.station_torque[0], 0.0f);
  EXPECT_EQ(tables.station_moment[0], 0.0f);
  EXPECT_TRUE(tables.direct_load_record == std::vector<float>(6, 0.0f))
      << "bar actions are not nodal loads";
}

TEST_P(WorkedCaseTest, NodalLoadsBalanceTheAction) {
  const WorkedCase& c = GetParam();
  CaseTables tables(2, 1);
  run_case(c, tables);
  const Resultant got = nodal_resultant(tables, c.bar);
  const Resultant want = applied_resultant(c);
  EXPECT_NEAR(got.fz, want.fz, 1e-4 * std::max(1.0, std::fabs(want.fz)));
  EXPECT_NEAR(got.mx, want.mx, 1e-4 * std::max(1.0, std::fabs(want.mx)));
  EXPECT_NEAR(got.my, want.my, 1e-4 * std::max(1.0, std::fabs(want.my)));
}

INSTANTIATE_TEST_SUITE_P(Bar10, WorkedCaseTest, ::testing::ValuesIn(worked_cases()),
                         [](const auto& p) { return p.param.name; });

// The nodal loads themselves, direction by direction, for the cases whose
// values are known: node 1 (Z, X, Y) then node 2.
TEST(EquivalentNodalLoads, WorkedValues) {
  struct Row {
    std::string worked;  // name in worked_cases()
    std::array<float, 6> loads;
  };
  const std::vector<Row> rows = {
      {"ForceAtMidspan", {5.0f, 0.0f, -12.5f, 5.0f, 0.0f, 12.5f}},
      {"TorqueAtQuarterSpan", {0.0f, 6.0f, 0.0f, 0.0f, 2.0f, 0.0f}},
      {"TemperatureGradient", {0.0f, 0.0f, -kThermal, 0.0f, 0.0f, kThermal}},
      // A bar along Y turns the bending moments into moments about X.
      {"ForceOnBarAlongY", {5.0f, 12.5f, 0.0f, 5.0f, -12.5f, 0.0f}},
      {"ForceAtFinalEnd", {0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f}},
  };
  for (const Row& row : rows) {
    const auto found = std::find_if(worked_cases().begin(), worked_cases().end(),
                                    [&](const WorkedCase& w) { return w.name == row.worked; });
    ASSERT_NE(found, worked_cases().end()) << row.worked;
    const WorkedCase& c = *found;
    CaseTables tables(2, 1);
    run_case(c, tables);
    for (size_t k = 0; k < 6; ++k) {
      EXPECT_NEAR(tables.node_load[k], row.loads[k], tolerance(row.loads[k]))
          << c.name << " entry " << k;
    }
  }
}

TEST(AddBarLoad, TypesOutsideOneToFiveChangeNothing) {
  for (int32_t type : {0, 6, -1}) {
    CaseTables tables(2, 1);
    const std::vector<BarRecord> bars = {along_x()};
    add_bar_load(1, type, 10.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, bars, tables);
    EXPECT_TRUE(tables.node_load == std::vector<float>(6, 0.0f)) << type;
    EXPECT_TRUE(tables.bar_end_actions == std::vector<float>(6, 0.0f)) << type;
    EXPECT_TRUE(tables.station_force == std::vector<float>(11, 0.0f)) << type;
    EXPECT_TRUE(tables.station_moment == std::vector<float>(11, 0.0f)) << type;
    EXPECT_TRUE(tables.station_torque == std::vector<float>(11, 0.0f)) << type;
    EXPECT_EQ(tables.transverse_load_sum, 0.0f) << type;
  }
}

TEST(AddBarLoad, TemperatureLeavesStationsAlone) {
  CaseTables tables(2, 1);
  const std::vector<BarRecord> bars = {along_x()};
  add_bar_load(1, 1, 10.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, bars, tables);
  const std::vector<float> moments = tables.station_moment;
  add_bar_load(1, 4, 0.0f, 10.0f, 0.0f, kConcrete.inertia, kConcrete.modulus, kConcrete.alpha,
               kConcrete.height, bars, tables);
  EXPECT_EQ(tables.station_moment, moments);
  // The end moments add up: 12.5 of the force and 8 of the temperature.
  EXPECT_NEAR(tables.end_action(1, 2), 20.5f, tolerance(20.5f));
}

// Loads on the second of two bars land on that bar's entries and nodes.
TEST(AddBarLoad, ActsOnTheNamedBarAndItsNodes) {
  CaseTables tables(3, 2);
  const std::vector<BarRecord> bars = {along_x(1, 2), along_x(2, 3)};
  add_bar_load(2, 1, 10.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, bars, tables);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(tables.end_action(1, k), 0.0f);
  EXPECT_NEAR(tables.end_action(2, 2), 12.5f, tolerance(12.5f));
  EXPECT_EQ(tables.load(1, 1), 0.0f);
  EXPECT_NEAR(tables.load(2, 1), 5.0f, tolerance(5.0f));
  EXPECT_NEAR(tables.load(3, 3), 12.5f, tolerance(12.5f));
  EXPECT_NEAR(tables.station_moment[CaseTables::station_index(2, 6)], -25.0f, tolerance(25.0f));
  EXPECT_EQ(tables.station_moment[CaseTables::station_index(1, 6)], 0.0f);
}

// A distributed action is the integral of concentrated ones: the sum of
// many concentrated pieces at the midpoints of the stretch must give the
// same end actions.
struct Distributed {
  std::string name;
  BarRecord bar;
  int32_t type;
  float p, r, s;
};

void PrintTo(const Distributed& d, std::ostream* os) { *os << d.name; }

class DistributedTest : public ::testing::TestWithParam<Distributed> {};

TEST_P(DistributedTest, SumOfConcentratedPieces) {
  const Distributed& d = GetParam();
  const std::vector<BarRecord> bars = {d.bar};
  CaseTables spread(2, 1);
  add_bar_load(1, d.type, d.p, d.r, d.s, 0.0f, 0.0f, 0.0f, 0.0f, bars, spread);

  CaseTables pieces(2, 1);
  const int count = 400;
  const double piece = static_cast<double>(d.r) / count;
  const float intensity =
      static_cast<float>(static_cast<double>(d.p) * piece * static_cast<double>(kLength));
  for (int k = 0; k < count; ++k) {
    const float at = static_cast<float>(static_cast<double>(d.s) + (k + 0.5) * piece);
    add_bar_load(1, d.type, intensity, 0.0f, at, 0.0f, 0.0f, 0.0f, 0.0f, bars, pieces);
  }
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(spread.end_action(1, k), pieces.end_action(1, k), 2.0e-3f) << "end action " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, DistributedTest,
    ::testing::Values(Distributed{"ForcePartial", along_x(), 1, 3.0f, 0.4f, 0.1f},
                      Distributed{"ForceToTheEnd", along_x(), 1, 3.0f, 0.3f, 0.7f},
                      Distributed{"TorquePartial", along_x(), 2, 5.0f, 0.5f, 0.25f},
                      Distributed{"MomentWholeBar", along_x(), 3, 2.0f, 1.0f, 0.0f},
                      Distributed{"MomentPartial", along_x(), 3, 2.0f, 0.4f, 0.1f},
                      Distributed{"MomentNearFinalEnd", along_x(), 3, -4.0f, 0.2f, 0.75f},
                      Distributed{"MomentPartialInitialHinge", along_x(-1, 2), 3, 2.0f, 0.4f,
                                  0.5f}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace grelha
