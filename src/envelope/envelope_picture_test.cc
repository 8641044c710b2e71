// The envelope pictures, checked on a wheel P run over a simple span L:
// the largest moment P L / 4 under the wheel at midspan written at its
// station and, with the position that gives it, in the subtitle; the band
// and both curves of every bar; the axes, the length scale and the units
// of the diagram page of grelha-svg; the range of the reactions at the
// supports; and a grid of many bars in the compact form.
#include "envelope/envelope_picture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/beam_plan.h"
#include "tests/support/xml_reader.h"

namespace grelha {
namespace {

using testing::beam_plan;
using testing::named;
using testing::parsed;
using testing::with_class;
using testing::XmlNode;

constexpr Support F = Support::kFree;
constexpr Support X = Support::kFixed;
constexpr double P = 10.0;  // the wheel, downwards
constexpr double L = 8.0;   // the span

// The station values and resultants of the span with the wheel at a:
// sagging moment positive, the reactions upwards.
CaseResults wheel_at(const GridPlan& plan, double a) {
  CaseResults r;
  const int bars = plan.bar_count();
  for (int b = 0; b < bars; ++b) {
    ResultStations s;
    s.length = static_cast<float>(L / bars);
    for (int k = 0; k < kStationCount; ++k) {
      const double x = L * (b + k / 10.0) / bars;
      const auto i = static_cast<size_t>(k);
      s.moment[i] = static_cast<float>(x <= a ? P * x * (L - a) / L : P * a * (L - x) / L);
      s.shear[i] = static_cast<float>(x <= a ? P * (L - a) / L : -P * a / L);
    }
    r.stations.push_back(s);
  }
  for (int n = 1; n <= plan.node_count(); ++n) {
    ResultantRecord rr;
    rr.node = n;
    if (n == 1) rr.force_z = static_cast<float>(P * (L - a) / L);
    if (n == plan.node_count()) rr.force_z = static_cast<float>(P * a / L);
    r.resultants.push_back(rr);
  }
  return r;
}

// The moving load M over `positions` positions from one end to the other,
// and the envelope E of it.
struct Span {
  GridPlan plan;
  EnvelopeReport report;
};
Span wheel_over(int bars, int positions, const PictureOptions& options) {
  Span s{beam_plan(bars, L, {X, X, F}, {X, X, F}), {}};
  EnvelopeReport& r = s.report;
  r.plan = &s.plan;
  r.layout = {s.plan.bar_count(), s.plan.node_count()};
  r.options = options;
  r.sets.push_back(moving_set("M"));
  for (int p = 0; p < positions; ++p) {
    add_position(r.sets[0], case_values(r.layout, wheel_at(s.plan, L * p / (positions - 1))));
  }
  r.sets.push_back(envelope_of("E", r.sets, {0}));
  r.reported = {1};
  return s;
}

TEST(EnvelopePicture, TheLargestMomentIsPLOver4UnderTheWheelAtMidspan) {
  PictureOptions options;
  options.units = {"kN", "m"};
  const Span s = wheel_over(4, 9, options);  // the wheel every metre: at midspan at position 5
  const XmlNode root = parsed(draw_envelope_picture(s.report, 1, ForceKind::kMoment, "VIGA.DAT"));
  EXPECT_EQ(with_class(root, "title").at(0)->text,
            "GRELHA: VIGA BIAPOIADA | ENVOLTORIA: E | MOMENTO FLETOR (M) [kN\xC2\xB7m]");
  // P L / 4 = 20; the smallest moment is 0 everywhere: no MINIMO.
  EXPECT_EQ(with_class(root, "subtitle").at(0)->text,
            "VIGA.DAT | MAXIMO 20.000 kN\xC2\xB7m (BARRA 2, 10/10, M@5)");
  bool written = false;
  for (const XmlNode* t : with_class(root, "extreme")) {
    EXPECT_GT(std::atof(t->text.c_str()), 0.0) << t->text;
    written = written || t->text == "20.000";
  }
  EXPECT_TRUE(written);
  // Every bar's band between its curves.
  const auto bars = with_class(root, "envelope");
  ASSERT_EQ(bars.size(), 4u);
  for (const XmlNode* b : bars) {
    EXPECT_EQ(with_class(*b, "band").size(), 1u);
    EXPECT_EQ(with_class(*b, "largest").size(), 1u);
    EXPECT_EQ(with_class(*b, "smallest").size(), 1u);
  }
  // The page of the force diagrams: axes, a length scale, the units.
  EXPECT_EQ(with_class(root, "axes").size(), 1u);
  EXPECT_EQ(with_class(root, "scale-bar").size(), 1u);
  // The supports give the range of their held resultants: Fz from 0 (the
  // wheel at the far end) to P (the wheel over the support).
  const auto supports = with_class(root, "support");
  ASSERT_EQ(supports.size(), 2u);
  const auto tooltip = named(*supports[0], "title");
  ASSERT_EQ(tooltip.size(), 1u);
  EXPECT_EQ(tooltip[0]->text, "NO 1: Fz 0.000 a 10.000 kN Mx 0.000 a 0.000 kN\xC2\xB7m");
}

TEST(EnvelopePicture, ShearOfBothSignsAndNoUnitUnlessGiven) {
  const Span s = wheel_over(4, 9, {});
  const XmlNode root = parsed(draw_envelope_picture(s.report, 1, ForceKind::kShear, "VIGA.DAT"));
  // A station under the wheel takes the shear just before it: the largest,
  // P, with the wheel over the left support; the smallest, -P (L - 1) / L,
  // with the wheel 1 m short of the right one, over its last metre (of the
  // equal stations, the one nearest the middle of the bar).
  EXPECT_EQ(with_class(root, "subtitle").at(0)->text,
            "VIGA.DAT | MAXIMO 10.000 (BARRA 1, 0/10, M@1) | MINIMO -8.750 (BARRA 4, 6/10, M@8)");
  EXPECT_EQ(with_class(root, "title").at(0)->text,
            "GRELHA: VIGA BIAPOIADA | ENVOLTORIA: E | ESFORCO CORTANTE (V)");
}

TEST(EnvelopePicture, AGridOfManyBarsIsDrawnInAFewPaths) {
  const Span s = wheel_over(kDetailedBarLimit + 1, 3, {});
  const XmlNode root = parsed(draw_envelope_picture(s.report, 1, ForceKind::kMoment, "VIGA.DAT"));
  EXPECT_TRUE(with_class(root, "envelope").empty());
  EXPECT_EQ(with_class(root, "band").size(), 1u);
  EXPECT_EQ(with_class(root, "largest").size(), 1u);
  EXPECT_EQ(with_class(root, "smallest").size(), 1u);
  EXPECT_LE(with_class(root, "extreme").size(), 2u);
  EXPECT_EQ(with_class(root, "bar").size(), 0u);  // no path with a tooltip per bar
}

}  // namespace
}  // namespace grelha
