// The ESF.ARQ action record and the two forms of the PLO file written and
// read back as the loading and results phases use them, with the byte
// layout the fixed record lengths imply; and the side file names.
#include "loading/load_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run/scratch_dir.h"

namespace grelha {
namespace {

std::vector<unsigned char> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

float float_at(const std::vector<unsigned char>& bytes, size_t offset) {
  float v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

TEST(ActionFile, CasesRoundTripUpToTheRecordZero) {
  ScratchDir dir;
  SequentialFile file(9, "ESF.ARQ");
  file.create();
  ActionRecord first;
  first.plo_name = "CASO1.PLO     ";
  first.rea_name = "CASO1.REA     ";
  first.case_name = "CASO1   ";
  first.transverse_load_sum = -12.5f;
  first.bar_count = 2;
  first.diagram_flag = 1;
  first.bar_end_actions = {1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6};
  ActionRecord second = first;
  second.case_name = "X       ";
  second.diagram_flag = 0;
  second.bar_end_actions.assign(12, 0.5f);
  write_case_number(file, 1);
  write_action_record(file, first);
  write_case_number(file, 2);
  write_action_record(file, second);
  write_case_number(file, 0);

  file.rewind();
  EXPECT_EQ(read_case_number(file), 1);
  const ActionRecord a = read_action_record(file);
  EXPECT_EQ(a.plo_name, first.plo_name);
  EXPECT_EQ(a.rea_name, first.rea_name);
  EXPECT_EQ(a.case_name, first.case_name);
  EXPECT_EQ(a.transverse_load_sum, -12.5f);
  EXPECT_EQ(a.bar_count, 2);
  EXPECT_EQ(a.diagram_flag, 1);
  EXPECT_EQ(a.bar_end_actions, first.bar_end_actions);
  EXPECT_EQ(read_case_number(file), 2);
  EXPECT_EQ(read_action_record(file).bar_end_actions, second.bar_end_actions);
  EXPECT_EQ(read_case_number(file), 0);
  file.close();

  // Each action record: 14 + 14 + 8 characters, three 4-byte values and 24
  // bytes per bar, framed by its length before and after.
  const size_t action_bytes = 14 + 14 + 8 + 12 + 24 * 2;
  EXPECT_EQ(std::filesystem::file_size("ESF.ARQ"), 3 * (4 + 4 + 4) + 2 * (action_bytes + 8));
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

TEST(SideFileName, FromTheCaseNameUpToItsFirstBlank) {
  struct Row {
    const char* case_name;
    const char* extension;
    const char* padded;
  };
  const Row rows[] = {
      {"CASO1   ", "REA", "CASO1.REA     "}, {"CASO1   ", "PLO", "CASO1.PLO     "},
      {"CASO 1  ", "REA", "CASO.REA      "}, {" CASO   ", "REA", ".REA          "},
      {"ABCDEFGH", "PLO", "ABCDEFGH.PLO  "}, {"../CASO ", "REA", ".._CASO.REA   "},
      {"A\\B     ", "PLO", "A_B.PLO       "}, {"c-2*    ", "REA", "c-2*.REA      "},
  };
  for (const Row& row : rows) {
    const std::string name = side_file_name(row.case_name, row.extension);
    EXPECT_EQ(name, row.padded) << row.case_name;
    EXPECT_EQ(trimmed_name(name), std::string(row.padded).substr(0, name.find(' ')));
  }
}

}  // namespace
}  // namespace grelha
