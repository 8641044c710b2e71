// The pre-scan: the extents of the node and bar tables from the largest
// numbers of the node and bar fields of each section.
#include "geometry/pre_scan.h"

#include <gtest/gtest.h>

#include "run/fatal_error.h"
#include "tests/support/geometry_run.h"

namespace grelha {
namespace {

struct ExtentCase {
  const char* name;
  std::string body;
  int32_t node_count;
  int32_t bar_count;
};

class PreScanTest : public testing::TestWithParam<ExtentCase> {};

TEST_P(PreScanTest, FindsTheLargestNumbers) {
  const ExtentCase& c = GetParam();
  std::istringstream text(c.body + "AFTER\n");
  RecordReader data(text, 6, "TESTE.DAT");
  const TableExtents extents = pre_scan(data);
  EXPECT_EQ(extents.node_count, c.node_count);
  EXPECT_EQ(extents.bar_count, c.bar_count);
  // Left just after the FIMG record.
  EXPECT_EQ(data.read("(A5)").a(0), "AFTER");
}

const ExtentCase kExtentCases[] = {
    {"sparse_node_numbers",
     title("NO  ") + Card().i(3) + Card().i(250).f("1.0") + Card().i(7) + title("FIMG"), 250, 0},
    {"nogl_without_last_counts_first_only",
     title("NOGL") + Card().i(12).skip(5).i(1) + title("FIMG"), 12, 0},
    {"nogl_counts_both_ends", title("NOGL") + Card().i(2).i(40).i(2) + title("FIMG"), 40, 0},
    // The second record of a pair is read whatever its columns 1 to 4
    // hold, and its columns 10 to 14 count although NOGP does not use them.
    {"nogp_pair_second_record",
     title("NOGP") + Card().i(1).i(3).i(1) + Card("XXXX").i(7).i(90).i(3) + title("FIMG"), 90, 0},
    {"unknown_title_scanned_as_nodes",
     title("NO  ") + Card().i(2) + title("XYZW") + Card().i(31) + title("FIMG"), 31, 0},
    {"bars_and_generated_bars",
     title("BAR ") + Card().i(4).i(1).i(2) + title("BARG") + Card().i(1).i(17).i(2) + title("FIMG"),
     0, 17},
    {"bar_node_fields_do_not_count", title("BAR ") + Card().i(2).i(500).i(600) + title("FIMG"), 0,
     2},
    {"zero_and_negative_raise_nothing",
     title("NO  ") + Card().i(-5) + Card() + title("BARG") + Card().i(-3).i(0) + title("FIMG"), 0,
     0},
    {"other_sections_raise_nothing",
     title("PROP") + Card().i(99).i(99) + title("RES ") + Card().i(88).i(1) + title("RESG") +
         Card().i(77).i(78) + title("ROT ") + Card().i(66) + title("ROTG") + Card().i(55).i(56) +
         title("MATL") + Card().i(44) + title("FIMG"),
     0, 0},
};

INSTANTIATE_TEST_SUITE_P(Sections, PreScanTest, testing::ValuesIn(kExtentCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(PreScan, ConversionFailureInANodeFieldIsFatal) {
  std::istringstream text(title("NO  ") + "    ABCDE\n" + title("FIMG"));
  RecordReader data(text, 6, "TESTE.DAT");
  EXPECT_THROW(pre_scan(data), FatalError);
}

TEST(PreScan, FileWithoutFimgEndsInFatalEndOfFile) {
  std::istringstream text(title("NO  ") + Card().i(1));
  RecordReader data(text, 6, "TESTE.DAT");
  EXPECT_THROW(pre_scan(data), FatalError);
}

}  // namespace
}  // namespace grelha
