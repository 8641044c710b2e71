// Forces along bars: the end-force part added to the loads' station
// values, checked on fixed-fixed beams (PL/8 at the ends and at midspan,
// wL^2/12 and wL^2/24 under a uniform load), and the PLO file turned from
// its loading form into its results form.
#include "results/forces_along_bars.h"

#include <gtest/gtest.h>

#include "tests/support/results_test_files.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

using testing::file_bytes;
using testing::numbers_of;
using testing::split_lines;

BarDiagrams one_bar(const LoadingStations& s) {
  BarDiagrams d;
  d.shear.assign(s.shear.begin(), s.shear.end());
  d.moment.assign(s.moment.begin(), s.moment.end());
  d.torque.assign(s.torque.begin(), s.torque.end());
  return d;
}

TEST(ForcesAlongBars, UnloadedBarHasConstantShearAndTorqueAndAStraightMoment) {
  BarDiagrams d = one_bar(LoadingStations{});
  add_end_forces_to_diagrams(d, 1, {1.5f, -3.0f, 0.25f, 1.5f, 0.0f, 0.25f});
  for (int k = 1; k <= kStationCount; ++k) {
    const size_t at = BarDiagrams::at(1, k);
    EXPECT_EQ(d.shear[at], 1.5f);
    EXPECT_EQ(d.torque[at], 0.25f);
    EXPECT_NEAR(d.moment[at], -3.0f + 0.3f * static_cast<float>(k - 1), 1e-6f) << k;
  }
}

TEST(ForcesAlongBars, StationRatioIsAFourByteSumOfTenths) {
  // Ten additions of 0.1 in 4-byte reals give 1.0000001, not 1: a moment
  // line from 0 to 1.0E6 ends at 1000000.125, the nearest 4-byte value.
  BarDiagrams d = one_bar(LoadingStations{});
  add_end_forces_to_diagrams(d, 1, {0.0f, 0.0f, 0.0f, 0.0f, 1.0e6f, 0.0f});
  EXPECT_EQ(d.moment[BarDiagrams::at(1, 11)], 1000000.125f);
  EXPECT_EQ(d.moment[BarDiagrams::at(1, 10)], 900000.125f);
  EXPECT_EQ(d.moment[BarDiagrams::at(1, 6)], 500000.0f);
}

TEST(ForcesAlongBars, FixedFixedBeamMomentsMatchTheClosedForms) {
  const float l = 10.0f;
  struct Beam {
    const char* load;
    std::array<float, 6> end_forces;              // clamped ends: E = F
    float (*shear)(float x), (*moment)(float x);  // the loads' station values
    float end_moment, midspan_moment;
  };
  const Beam beams[] = {
      // P = 10 at midspan: PL/8 = 12.5 at the ends and -12.5 at midspan.
      {"midspan",
       {-5.0f, 12.5f, 0.0f, 5.0f, 12.5f, 0.0f},
       [](float x) { return x > 5.0f ? 10.0f : 0.0f; },
       [](float x) { return x * -5.0f + (x > 5.0f ? (x - 5.0f) * 10.0f : 0.0f); },
       12.5f,
       -12.5f},
      // w = 2 over the span: wL^2/12 = 16.667 at the ends, wL^2/24 = 8.333.
      {"uniform",
       {-10.0f, 50.0f / 3.0f, 0.0f, 10.0f, 50.0f / 3.0f, 0.0f},
       [](float x) { return x * 2.0f; },
       [](float x) { return x * -10.0f + x * 2.0f * x / 2.0f; },
       50.0f / 3.0f,
       -25.0f / 3.0f},
  };
  for (const Beam& b : beams) {
    LoadingStations s;
    for (int k = 1; k <= kStationCount; ++k) {
      const float x = static_cast<float>(k - 1) * l / 10.0f;
      s.shear[static_cast<size_t>(k - 1)] = b.shear(x);
      s.moment[static_cast<size_t>(k - 1)] = b.moment(x);
    }
    BarDiagrams d = one_bar(s);
    add_end_forces_to_diagrams(d, 1, b.end_forces);
    EXPECT_NEAR(d.moment[BarDiagrams::at(1, 1)], b.end_moment, 1e-5f) << b.load;
    EXPECT_NEAR(d.moment[BarDiagrams::at(1, 6)], b.midspan_moment, 1e-5f) << b.load;
    EXPECT_NEAR(d.moment[BarDiagrams::at(1, 11)], b.end_moment, 1e-5f) << b.load;
    // The shear is the end shear plus the load passed so far.
    EXPECT_EQ(d.shear[BarDiagrams::at(1, 1)], b.end_forces[0]) << b.load;
    EXPECT_EQ(d.shear[BarDiagrams::at(1, 11)], b.end_forces[3]) << b.load;
  }
}

TEST(ForcesAlongBars, ConcentratedLoadAtAStationStepsTheShearAfterIt) {
  // The loads' station value at the load itself is the value before it.
  LoadingStations s;
  for (int k = 1; k <= kStationCount; ++k) {
    const float x = static_cast<float>(k - 1);
    s.shear[static_cast<size_t>(k - 1)] = x > 5.0f ? 10.0f : 0.0f;
    s.moment[static_cast<size_t>(k - 1)] = x * -5.0f + (x > 5.0f ? (x - 5.0f) * 10.0f : 0.0f);
  }
  BarDiagrams d = one_bar(s);
  add_end_forces_to_diagrams(d, 1, {-5.0f, 12.5f, 0.0f, 5.0f, 12.5f, 0.0f});
  EXPECT_EQ(d.shear[BarDiagrams::at(1, 6)], -5.0f);
  EXPECT_EQ(d.shear[BarDiagrams::at(1, 7)], 5.0f);
}

TEST(PloFile, IsReadInItsLoadingFormAndRewrittenInItsResultsForm) {
  ScratchDir dir;
  DirectFile plo(11, "CASO.PLO");
  plo.open(kLoadingStationBytes);
  for (long b = 1; b <= 2; ++b) {
    LoadingStations s;
    for (size_t k = 0; k < 11; ++k) {
      const float base = static_cast<float>(1000 * b + static_cast<long>(k));
      s.torque[k] = base + 100.0f;
      s.shear[k] = base + 200.0f;
      s.moment[k] = base + 300.0f;
    }
    write_loading_stations(plo, b, s);
  }
  plo.close();

  plo.open(kLoadingStationBytes);
  const BarDiagrams d = read_bar_diagrams(plo, 2);
  plo.close();
  EXPECT_EQ(d.torque[BarDiagrams::at(2, 3)], 2102.0f);
  EXPECT_EQ(d.shear[BarDiagrams::at(2, 3)], 2202.0f);
  EXPECT_EQ(d.moment[BarDiagrams::at(1, 11)], 1310.0f);

  OutputUnit listing(3, "listing");
  plo.open(kResultStationBytes);
  // Bar 1 asks for its diagram (negative length); bar 2 does not.
  write_bar_diagrams(&listing, plo, 1, {-2.5f, 4.0f}, d);
  plo.close();

  const std::vector<unsigned char> bytes = file_bytes("CASO.PLO");
  ASSERT_EQ(bytes.size(), 2 * kResultStationBytes);
  for (size_t k = 136; k < kResultStationBytes; ++k) {
    ASSERT_EQ(bytes[k], 0) << k;
    ASSERT_EQ(bytes[kResultStationBytes + k], 0) << k;
  }
  plo.open(kResultStationBytes);
  const ResultStations r1 = read_result_stations(plo, 1);
  const ResultStations r2 = read_result_stations(plo, 2);
  EXPECT_EQ(r1.length, 2.5f);
  EXPECT_EQ(r2.length, 4.0f);
  EXPECT_EQ(r2.shear[2], 2202.0f);
  EXPECT_EQ(r2.moment[2], 2302.0f);
  EXPECT_EQ(r2.torque[2], 2102.0f);

  const std::vector<std::string> lines = split_lines(listing.contents());
  ASSERT_EQ(lines.size(), 8u + 1u + 11u);  // heading, blank, bar 1 only
  EXPECT_EQ(lines[4], "     ESFORCOS AO LONGO DAS BARRAS");
  EXPECT_EQ(lines[6],
            "     BARRA      REL X/L          CORTANTE            M FLETOR           M TORCOR");
  EXPECT_EQ(lines[7], "     " + std::string(75, '='));
  EXPECT_EQ(lines[8], " ");
  EXPECT_EQ(lines[9],
            "        1          0/10          1200.000            1300.000           1100.000");
  EXPECT_EQ(lines[19],
            "        1         10/10          1210.000            1310.000           1110.000");
  EXPECT_EQ(numbers_of(lines[14]), (std::vector<double>{1, 5, 10, 1205, 1305, 1105}));
}

TEST(PloFile, WithoutDiagramsNothingIsPrintedButEveryRecordIsRewritten) {
  ScratchDir dir;
  DirectFile plo(11, "CASO.PLO");
  plo.open(kLoadingStationBytes);
  for (long b = 1; b <= 3; ++b) write_loading_stations(plo, b, LoadingStations{});
  plo.close();
  BarDiagrams d;
  d.shear.assign(33, 0.0f);
  d.moment.assign(33, 0.0f);
  d.torque.assign(33, 0.0f);
  OutputUnit listing(3, "listing");
  plo.open(kResultStationBytes);
  write_bar_diagrams(&listing, plo, 0, {1.0f, 2.0f, 3.0f}, d);
  plo.close();
  EXPECT_EQ(listing.contents(), "");
  EXPECT_EQ(file_bytes("CASO.PLO").size(), 3 * kResultStationBytes);
  plo.open(kResultStationBytes);
  EXPECT_EQ(read_result_stations(plo, 3).length, 3.0f);
}

}  // namespace
}  // namespace grelha
