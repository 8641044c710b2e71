// The codes' lane and factor rules at their breakpoints, against the
// codes' tables.
#include "traffic/lane_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "traffic/traffic_input.h"

namespace grelha {
namespace {

// A model of its table's defaults, in kN and m.
LoadModel model_of(const std::string& line) {
  TrafficInput t;
  std::istringstream in("UNITS kN m\nCARRIAGEWAY FROM 0 TO 10\n" + line + "\n");
  read_keyword_lines(in, "T.ENV", [&](KeywordLine& l) {
    if (l.keyword() == "UNITS") read_units_line(t, l);
    if (l.keyword() == "CARRIAGEWAY") read_carriageway_line(t, l);
    if (l.keyword() == "LOADMODEL") read_load_model_line(t, l);
  });
  finish_traffic_input(t, "T.ENV");
  return t.models.front();
}

struct LaneRow {
  double w;
  int32_t count;
  double width;
  bool fill;
};

TEST(NotionalLanes, FollowTable41OfEn19912) {
  const LoadModel m = model_of("LOADMODEL LM1 EN1991-2 LM1");
  // Below 5.4 m one lane of 3 m; from 5.4 to 6 two of w/2; then int(w/3).
  for (const LaneRow& r :
       {LaneRow{3.0, 1, 3.0, false}, LaneRow{5.39, 1, 3.0, false}, LaneRow{5.4, 2, 2.7, true},
        LaneRow{5.99, 2, 2.995, true}, LaneRow{6.0, 2, 3.0, false}, LaneRow{8.99, 2, 3.0, false},
        LaneRow{9.0, 3, 3.0, false}, LaneRow{11.5, 3, 3.0, false}}) {
    const std::optional<LaneSplit> s = notional_lanes(m, r.w);
    ASSERT_TRUE(s) << r.w;
    EXPECT_EQ(s->count, r.count) << r.w;
    EXPECT_DOUBLE_EQ(s->width, r.width) << r.w;
    EXPECT_EQ(s->fill, r.fill) << r.w;
  }
  EXPECT_FALSE(notional_lanes(m, 2.9));
}

TEST(DesignLanes, FollowAashto3611WithTheMarkedLanesWhereNarrower) {
  const LoadModel m = model_of("LOADMODEL HL93 AASHTO HL-93");
  for (const LaneRow& r :
       {LaneRow{3.6, 1, 3.6, false}, LaneRow{5.99, 1, 3.6, false}, LaneRow{6.0, 2, 3.0, true},
        LaneRow{7.2, 2, 3.6, true}, LaneRow{7.3, 2, 3.6, false}, LaneRow{10.8, 3, 3.6, false}}) {
    const std::optional<LaneSplit> s = design_lanes(m, r.w, 0);
    ASSERT_TRUE(s) << r.w;
    EXPECT_EQ(s->count, r.count) << r.w;
    EXPECT_DOUBLE_EQ(s->width, r.width) << r.w;
    EXPECT_EQ(s->fill, r.fill) << r.w;
  }
  // Three marked lanes on 9.9 m are 3.3 m wide: three design lanes of 3.3.
  const std::optional<LaneSplit> marked = design_lanes(m, 9.9, 3);
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->count, 3);
  EXPECT_DOUBLE_EQ(marked->width, 3.3);
  // Two marked lanes on 10.8 m are wider than design lanes: three of 3.6.
  EXPECT_EQ(design_lanes(m, 10.8, 2)->count, 3);
  EXPECT_FALSE(design_lanes(m, 3.5, 0));
  EXPECT_EQ(multiple_presence(m, 1), 1.2);
  EXPECT_EQ(multiple_presence(m, 3), 0.85);
  EXPECT_EQ(multiple_presence(m, 5), 0.65);
}

TEST(NbrCoefficients, CivCnfAndTheSpanFromTheSupports) {
  const LoadModel m = model_of("LOADMODEL TB NBR7188 TB-450");
  EXPECT_EQ(*impact_coefficient(m, 9.99), 1.35);
  EXPECT_DOUBLE_EQ(*impact_coefficient(m, 10.0), 1.0 + 1.06 * 20.0 / 60.0);
  EXPECT_DOUBLE_EQ(*impact_coefficient(m, 200.0), 1.0 + 1.06 * 20.0 / 250.0);
  EXPECT_FALSE(impact_coefficient(m, 200.1));
  EXPECT_DOUBLE_EQ(lane_count_coefficient(m, 1), 1.05);
  EXPECT_DOUBLE_EQ(lane_count_coefficient(m, 2), 1.0);
  EXPECT_DOUBLE_EQ(lane_count_coefficient(m, 3), 0.95);
  EXPECT_DOUBLE_EQ(lane_count_coefficient(m, 6), 0.9);
  // Supports of a skew deck of spans 20 and 30: lines at the means of
  // their positions, LIV the mean span.
  EXPECT_DOUBLE_EQ(*span_from_supports({-1.0, 0.0, 1.0, 19.0, 20.0, 21.0, 49.0, 51.0}, 51.0), 25.0);
  EXPECT_FALSE(span_from_supports({0.0, 0.5}, 20.0));
}

TEST(LoadModelLine, ConvertsTheCodesValuesAndTakesOverrides) {
  TrafficInput t;
  std::istringstream in(
      "UNITS N mm\nCARRIAGEWAY FROM 0 TO 10000\n"
      "LOADMODEL A EN1991-2 LM1 ALPHA_Q1 0.9 UDL1 8 FOOTWAYS\n"
      "LOADMODEL B NBR7188 TB-240 MATERIAL STEEL JOINTS 0 20000\n");
  read_keyword_lines(in, "T.ENV", [&](KeywordLine& l) {
    if (l.keyword() == "UNITS") read_units_line(t, l);
    if (l.keyword() == "CARRIAGEWAY") read_carriageway_line(t, l);
    if (l.keyword() == "LOADMODEL") read_load_model_line(t, l);
  });
  finish_traffic_input(t, "T.ENV");
  const LoadModel& a = t.models[0];
  EXPECT_DOUBLE_EQ(a[lm1::kTandem1], 300e3);     // N
  EXPECT_DOUBLE_EQ(a[lm1::kLaneWidth], 3000.0);  // mm
  EXPECT_DOUBLE_EQ(a[lm1::kUdl1], 8e-3);         // N/mm2, given in kN/m2
  EXPECT_DOUBLE_EQ(a[lm1::kAlphaQ1], 0.9);
  EXPECT_TRUE(a.given[lm1::kUdl1] && a.footways);
  const LoadModel& b = t.models[1];
  EXPECT_DOUBLE_EQ(b[nbr::kWheel], 40e3);
  EXPECT_DOUBLE_EQ(b[nbr::kPressure], 4e-3);
  EXPECT_TRUE(b.steel);
  EXPECT_EQ(b.joints, (std::vector<double>{0.0, 20000.0}));
  EXPECT_DOUBLE_EQ(t.carriageway.grid, 100.0);  // 0.1 m in mm
}

}  // namespace
}  // namespace grelha
