// A case's report: the listing must print the resultants, their sum in
// 4-byte reals and the stations exactly as the side files hold them, or
// the report stops naming the record; the extremes are the first of equal
// values in the listing's order, over the supported nodes for the
// reactions, leaving out the values printed as asterisks.
#include "pictures/case_report.h"

#include <gtest/gtest.h>

#include "results/report_layouts.h"
#include "run/fatal_error.h"
#include "run_files/printed_fields.h"
#include "tests/support/beam_plan.h"

namespace grelha {
namespace {

constexpr Support F = Support::kFree;
constexpr Support X = Support::kFixed;

// A beam of two bars, nodes 1 and 3 held in Z; the side files' values.
struct Fixture {
  GridPlan plan = testing::beam_plan(2, 8.0, {X, X, F}, {X, F, F});
  CaseResults results;
  PrintedCase printed;

  Fixture() {
    results.case_name = "CASO1   ";
    results.base_name = "CASO1";
    results.rea_file = "CASO1.REA";
    results.plo_file = "CASO1.PLO";
    for (int b = 0; b < 2; ++b) {
      ResultStations s;
      s.length = 4.0f;
      for (int k = 0; k < 11; ++k) {
        s.shear[static_cast<size_t>(k)] = 5.0f;  // the same everywhere: a tie
        s.moment[static_cast<size_t>(k)] = static_cast<float>(b * 10 + k);
        s.torque[static_cast<size_t>(k)] = -static_cast<float>(k);
      }
      results.stations.push_back(s);
    }
    results.resultants = {{1, 7.5f, 1.0f, 0.0f}, {2, 0.0f, 0.0f, 0.0f}, {3, 2.5f, 0.0f, 0.0f}};
    // The listing of the same run.
    printed.case_name = results.case_name;
    printed.displacements = {{"0.0000000", "0.0000000", "0.0010000"},
                             {"-0.0050000", "0.0000000", "***********"},
                             {"0.0000000", "0.0000000", "-0.0010000"}};
    for (const ResultantRecord& r : results.resultants) {
      const auto f = printed_fields(kResultantLine, {r.node, r.force_z, r.moment_x, r.moment_y});
      printed.resultants.push_back({f[1], f[2], f[3]});
    }
    printed.resultants_record = 100;
    printed.has_equilibrium = true;
    printed.equilibrium = {"10.000", "-10.000", "0.0000000"};
    printed.equilibrium_record = 200;
    PrintedStations ps;
    ps.bar = 2;
    ps.record = 300;
    for (size_t k = 0; k < 11; ++k) {
      const ResultStations& s = results.stations[1];
      const auto f = printed_fields(kStationLine,
                                    {2, static_cast<int>(k), s.shear[k], s.moment[k], s.torque[k]});
      ps.values[k] = {f[2], f[3], f[4]};
    }
    printed.stations.push_back(ps);
  }

  std::string failure() const {
    try {
      make_case_report(plan, results, printed, "VIGA.L");
    } catch (const FatalError& e) {
      return e.what();
    }
    return "";
  }
};

const ExtremeRow& row(const CaseReport& r, const std::string& quantity) {
  for (const ExtremeRow& e : r.extremes) {
    if (e.quantity == quantity) return e;
  }
  ADD_FAILURE() << quantity;
  return r.extremes.front();
}

TEST(CaseReport, ExtremesAreTheFirstOfEqualValuesInTheListingsOrder) {
  const Fixture f;
  const CaseReport r = make_case_report(f.plan, f.results, f.printed, "VIGA.L");
  ASSERT_EQ(r.extremes.size(), 7u);
  const ExtremeRow& shear = row(r, "CORTANTE");
  EXPECT_TRUE(shear.by_bar);
  EXPECT_EQ(shear.largest.value, "5.000");
  EXPECT_EQ(shear.largest.item, 1);
  EXPECT_EQ(shear.largest.station, 0);
  EXPECT_EQ(shear.smallest.item, 1);
  const ExtremeRow& moment = row(r, "M FLETOR");
  EXPECT_EQ(moment.largest.value, "20.000");
  EXPECT_EQ(moment.largest.item, 2);
  EXPECT_EQ(moment.largest.station, 10);
  // The smallest moment, 0.000 beside 20.000, is no extreme: none is offered.
  EXPECT_EQ(moment.smallest.value, "");
  EXPECT_EQ(moment.smallest.item, 0);
  EXPECT_EQ(row(r, "M TORCOR").smallest.value, "-10.000");
  const ExtremeRow& z = row(r, "DESLOC Z");
  EXPECT_EQ(z.largest.value, "");
  EXPECT_EQ(z.smallest.value, "-0.0050000");
  EXPECT_EQ(z.smallest.item, 2);
  EXPECT_EQ(z.smallest.station, -1);
  // A value printed as asterisks is counted, not compared.
  const ExtremeRow& ry = row(r, "ROTACAO Y");
  EXPECT_EQ(ry.unprinted, 1);
  EXPECT_EQ(ry.smallest.item, 3);
  // The reactions of the nodes held in Z only: node 2 (0.000) is free.
  const ExtremeRow& reaction = row(r, "REACAO Z");
  EXPECT_EQ(reaction.largest.item, 1);
  EXPECT_EQ(reaction.smallest.value, "2.500");
  EXPECT_EQ(reaction.smallest.item, 3);
  EXPECT_EQ(r.reaction_sum, "10.000");
  EXPECT_EQ(r.stations[1][10][1], "20.000");
}

TEST(CaseReport, TheSumOfTheReactionsIsAddedInFourByteRealsInNodeOrder) {
  Fixture f;
  // 2^24 + 1 + 1 is 2^24 in 4-byte reals, added one by one.
  f.results.resultants = {
      {1, 16777216.0f, 0.0f, 0.0f}, {2, 1.0f, 0.0f, 0.0f}, {3, 1.0f, 0.0f, 0.0f}};
  f.printed.resultants.clear();
  for (const ResultantRecord& r : f.results.resultants) {
    const auto p = printed_fields(kResultantLine, {r.node, r.force_z, r.moment_x, r.moment_y});
    f.printed.resultants.push_back({p[1], p[2], p[3]});
  }
  f.printed.equilibrium[0] = "16777216.000";
  EXPECT_EQ(f.failure(), "");
  f.printed.equilibrium[0] = "16777218.000";
  EXPECT_NE(f.failure().find("VIGA.L (unit 3), record 200: prints 16777218.000 where the "
                             "resultants of CASO1.REA add up to 16777216.000"),
            std::string::npos)
      << f.failure();
}

TEST(CaseReport, AListingThatDisagreesWithTheSideFilesIsNotOfTheirRun) {
  struct Row {
    const char* what;
    void (*change)(PrintedCase&);
    const char* message;
  };
  const Row rows[] = {
      {"a resultant", [](PrintedCase& p) { p.resultants[2][0] = "2.501"; },
       "VIGA.L (unit 3), record 102: prints 2.501 where CASO1.REA holds 2.500 for the force Z of "
       "node 3: the listing and the side files are not of one run of grelha"},
      {"a station", [](PrintedCase& p) { p.stations[0].values[4][1] = "14.001"; },
       "VIGA.L (unit 3), record 304: prints 14.001 where CASO1.PLO holds 14.000 for bar 2 at "
       "4/10"},
  };
  for (const Row& r : rows) {
    Fixture f;
    r.change(f.printed);
    EXPECT_NE(f.failure().find(r.message), std::string::npos) << r.what << ": " << f.failure();
  }
}

}  // namespace
}  // namespace grelha
