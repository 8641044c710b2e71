// The REA file as the loading phase leaves it and as the results phase
// finishes it: the resultant records read back in node order, and the file
// sizes the pictures tool checks a finished file against.
#include "loading/rea_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "run/fatal_error.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

TEST(ReaFile, ResultantsFollowTheLoadsInNodeOrder) {
  ScratchDir dir;
  constexpr int32_t kNodes = 3;
  SequentialFile rea(12, "CASO1.REA");
  rea.create();
  write_real_vector(rea, std::vector<float>(3 * kNodes, -1.0f));
  rea.close();
  EXPECT_EQ(std::filesystem::file_size("CASO1.REA"), rea_loads_file_bytes(kNodes));

  rea.open_update();
  EXPECT_EQ(read_real_vector(rea, 3 * kNodes), std::vector<float>(3 * kNodes, -1.0f));
  for (int32_t n = 1; n <= kNodes; ++n) {
    const float f = static_cast<float>(n);
    write_resultant_record(rea, ResultantRecord{n, 10.0f * f, -f, 0.5f * f});
  }
  rea.close();
  // 12 bytes a node in record 1, then 16 a node, each record framed by 8.
  EXPECT_EQ(rea_results_file_bytes(kNodes), 8u + 36u + 3u * (8u + 16u));
  EXPECT_EQ(std::filesystem::file_size("CASO1.REA"), rea_results_file_bytes(kNodes));

  rea.open_read();
  read_real_vector(rea, 3 * kNodes);
  for (int32_t n = 1; n <= kNodes; ++n) {
    const ResultantRecord r = read_resultant_record(rea);
    EXPECT_EQ(r.node, n);
    EXPECT_EQ(r.force_z, 10.0f * static_cast<float>(n));
    EXPECT_EQ(r.moment_x, -static_cast<float>(n));
    EXPECT_EQ(r.moment_y, 0.5f * static_cast<float>(n));
  }
  EXPECT_THROW(read_resultant_record(rea), FatalError) << "nothing after the last node";
}

}  // namespace
}  // namespace grelha
