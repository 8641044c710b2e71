// ESF.ARQ: cases written and read back as the loading and results phases
// use them, up to the case record 0, with the record sizes of its layout.
#include "loading/action_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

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

}  // namespace
}  // namespace grelha
