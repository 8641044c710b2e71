// The two forms of the PLO file written and read back as the loading and
// results phases use them, with the byte layout the fixed record lengths
// imply.
#include "loading/plo_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

float float_at(const std::vector<unsigned char>& bytes, size_t offset) {
  float v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

LoadingStations stations_of_bar(int bar) {
  LoadingStations s;
  for (size_t k = 0; k < static_cast<size_t>(kStationCount); ++k) {
    const float base = static_cast<float>(100 * bar) + static_cast<float>(k);
    s.torque[k] = base + 0.25f;
    s.shear[k] = base + 0.5f;
    s.moment[k] = -base;
  }
  return s;
}

TEST(PloFile, LoadingFormHas528ByteRecordsInBarOrder) {
  ScratchDir dir;
  {
    DirectFile plo(11, "CASO1.PLO");
    plo.open(kLoadingStationBytes);
    for (int bar = 1; bar <= 3; ++bar) write_loading_stations(plo, bar, stations_of_bar(bar));
    // Read back out of order, as a direct-access file allows.
    for (int bar : {3, 1, 2}) {
      const LoadingStations s = read_loading_stations(plo, bar);
      const LoadingStations want = stations_of_bar(bar);
      EXPECT_EQ(s.torque, want.torque) << bar;
      EXPECT_EQ(s.shear, want.shear) << bar;
      EXPECT_EQ(s.moment, want.moment) << bar;
    }
    plo.close();
  }
  const std::vector<unsigned char> bytes = file_bytes("CASO1.PLO");
  ASSERT_EQ(bytes.size(), 3 * kLoadingStationBytes);
  // Record 2 at byte 528: torque at station 1, shear at station 1 after the
  // 11 torques, moment after the 22; then nothing but zeros.
  EXPECT_EQ(float_at(bytes, 528), 200.25f);
  EXPECT_EQ(float_at(bytes, 528 + 44), 200.5f);
  EXPECT_EQ(float_at(bytes, 528 + 88 + 40), -210.0f);
  for (size_t at = 528 + 132; at < 2 * 528; ++at) EXPECT_EQ(bytes[at], 0) << at;
}

// The results phase reopens the file with its own record length and
// rewrites it record by record.
TEST(PloFile, ResultFormRewritesTheLoadingForm) {
  ScratchDir dir;
  {
    DirectFile plo(11, "CASO1.PLO");
    plo.open(kLoadingStationBytes);
    for (int bar = 1; bar <= 2; ++bar) write_loading_stations(plo, bar, stations_of_bar(bar));
    plo.close();
  }
  DirectFile plo(11, "CASO1.PLO");
  plo.open(kResultStationBytes);
  ResultStations r;
  r.length = -10.0f;
  r.shear.fill(1.5f);
  r.moment.fill(-2.5f);
  r.torque.fill(3.5f);
  write_result_stations(plo, 1, r);
  write_result_stations(plo, 2, r);
  const ResultStations back = read_result_stations(plo, 2);
  EXPECT_EQ(back.length, -10.0f);
  EXPECT_EQ(back.shear, r.shear);
  EXPECT_EQ(back.moment, r.moment);
  EXPECT_EQ(back.torque, r.torque);
  plo.close();
  EXPECT_EQ(std::filesystem::file_size("CASO1.PLO"), 2 * kResultStationBytes);
}

}  // namespace
}  // namespace grelha
