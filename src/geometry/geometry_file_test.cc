// CG1.ARQ: the records written and read back item by item, the size of
// record 1, and record 2 present exactly when a direction has a spring.
#include "geometry/geometry_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "geometry/geometry_model_writer.h"
#include "geometry/geometry_tables.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

// Two nodes and two bars with every item set to something recognisable.
GeometryHeader sample_header() {
  GeometryHeader h;
  h.report_unit = 0;
  h.listing_unit = 3;
  h.file_name = "VIGA.L        ";
  h.grid_name = "GRELHA DE TESTE     ";
  h.node_count = 2;
  h.bar_count = 2;
  h.equation_count = 4;
  h.band_width = 6;
  // Codes 1, 0, -1 belong to node 1 and 1, 1, 0 to node 2. Four are nonzero, the elastic support
  // included, which agrees with equation_count = 4.
  h.dof_code = {1, 0, -1, 1, 1, 0};
  for (int32_t p = 0; p < kPropertyLimit; ++p) {
    h.prop_material[p] = p % kMaterialLimit + 1;
    // Property 120, the last one, carries the undefined marker, which has to come back from the
    // file unchanged.
    h.prop_area[p] = p == 119 ? UNDEFINED_REAL : 0.5f + static_cast<float>(p);
    h.prop_bending_inertia[p] = 1.0e-3f * static_cast<float>(p);
    h.prop_torsion_inertia[p] = -2.0f * static_cast<float>(p);
    h.prop_height[p] = 0.25f;
  }
  for (int32_t m = 0; m < kMaterialLimit; ++m) {
    h.mat_long_modulus[m] = 2.1e7f + static_cast<float>(m);
    h.mat_shear_modulus[m] = 8.4e6f;
    h.mat_unit_weight[m] = 25.0f;
    h.mat_thermal_coeff[m] = 1.0e-5f;
  }
  h.spring_flag = 1;
  return h;
}

TEST(GeometryFile, RecordsReadBackItemByItem) {
  // The scratch directory comes before the file because the file is opened by a bare name; being
  // declared first, it is also destroyed after the file object.
  ScratchDir dir;
  SequentialFile file(7, "CG1.ARQ");
  file.create();
  const GeometryHeader h = sample_header();
  write_geometry_header(file, h);
  // One constant for each of the 3 x 2 directions. spring_flag = 1 in the header tells the reader
  // to expect this record before the bars; 50.0 at index 2 is the elastic support of node 1,
  // direction 3.
  write_spring_record(file, {0.0f, 1.0e37f, 50.0f, 0.0f, 0.0f, 0.0f});
  write_bar_record(file, BarRecord{-1, 2, 3, -4.5f, 0.6f, 0.8f});
  write_bar_record(file, BarRecord{2, -1, 1, 4.5f, -0.6f, -0.8f});

  file.rewind();
  // 2622 is 34 characters of names, 7 single integers (28 bytes), 5 property arrays of 120 (2400)
  // and 4 material arrays of 10 (160). The direction codes add 3 x 4 bytes per node.
  EXPECT_EQ(file.read().size(), 2622u + 12u * 2u);
  // The size check consumed record 1, so the file goes back to its start before the whole model is
  // read.
  file.rewind();
  const GeometryModel model = read_geometry_model(file);
  const GeometryHeader& r = model.header;
  EXPECT_EQ(r.report_unit, h.report_unit);
  EXPECT_EQ(r.listing_unit, h.listing_unit);
  EXPECT_EQ(r.file_name, h.file_name);
  EXPECT_EQ(r.grid_name, h.grid_name);
  EXPECT_EQ(r.node_count, 2);
  EXPECT_EQ(r.bar_count, 2);
  EXPECT_EQ(r.equation_count, 4);
  EXPECT_EQ(r.band_width, 6);
  EXPECT_EQ(r.dof_code, h.dof_code);
  EXPECT_EQ(r.prop_material, h.prop_material);
  EXPECT_EQ(r.prop_area, h.prop_area);
  EXPECT_EQ(r.prop_bending_inertia, h.prop_bending_inertia);
  EXPECT_EQ(r.prop_torsion_inertia, h.prop_torsion_inertia);
  EXPECT_EQ(r.prop_height, h.prop_height);
  EXPECT_EQ(r.mat_long_modulus, h.mat_long_modulus);
  EXPECT_EQ(r.mat_shear_modulus, h.mat_shear_modulus);
  EXPECT_EQ(r.mat_unit_weight, h.mat_unit_weight);
  EXPECT_EQ(r.mat_thermal_coeff, h.mat_thermal_coeff);
  EXPECT_EQ(r.spring_flag, 1);
  EXPECT_EQ(r.dof(1, 3), -1);
  EXPECT_EQ(model.springs, (std::vector<float>{0.0f, 1.0e37f, 50.0f, 0.0f, 0.0f, 0.0f}));
  ASSERT_EQ(model.bars.size(), 2u);
  // The signs of the hinges and of the diagram request survive.
  EXPECT_EQ(model.bars[0].bar_start, -1);
  EXPECT_EQ(model.bars[0].bar_end, 2);
  EXPECT_EQ(model.bars[0].bar_prop, 3);
  EXPECT_EQ(model.bars[0].bar_length, -4.5f);
  EXPECT_EQ(model.bars[0].bar_cos, 0.6f);
  EXPECT_EQ(model.bars[0].bar_sin, 0.8f);
  EXPECT_EQ(model.bars[1].bar_end, -1);
  EXPECT_EQ(model.bars[1].bar_sin, -0.8f);
}

TEST(GeometryFile, EquationOffsetsCountTheNonzeroCodes) {
  // The four nodes have 2, 0, 3 and 2 nonzero codes. Each offset sums the nodes before it, so node
  // 3 repeats the 2 of node 2, and the last node's own codes appear in no offset.
  EXPECT_EQ(node_equation_offsets({1, 0, -1, 0, 0, 0, 1, 1, 1, -1, 1, 0}),
            (std::vector<int32_t>{0, 2, 2, 5}));
}

// Tables of three nodes and one bar, as the node report leaves them (codes
// 0, 1 and 2 only).
GeometryTables small_tables(const std::array<int32_t, 3>& codes_of_node_2) {
  GeometryTables t;
  create_node_and_bar_tables(t, 3, 1);
  for (int32_t n = 1; n <= 3; ++n) {
    t.node_x[n] = static_cast<float>(n);
    t.node_restraint[n] = {0, 0, 0};
  }
  // Table codes differ from file codes: 0 (free) is written as 1, 1 (fixed) as 0, and 2 (spring)
  // as -1.
  t.node_restraint[1] = {1, 1, 1};
  t.node_restraint[2] = codes_of_node_2;
  // Set in both cases, so that constants without a code 2 are shown to produce no spring record.
  t.node_spring[2] = {7.0f, 1.0e37f, 0.0f};
  t.bar_start[1] = -1;
  t.bar_end[1] = 3;
  t.bar_prop[1] = 1;
  t.bar_length[1] = -2.0f;
  t.bar_cos[1] = 1.0f;
  t.bar_sin[1] = 0.0f;
  t.prop_area[1] = 0.1f;
  t.prop_material[1] = 1;
  t.mat_long_modulus[1] = 3.0e7f;
  return t;
}

struct SpringCase {
  const char* name;
  std::array<int32_t, 3> codes_of_node_2;
  std::vector<int32_t> dof_code;
  int32_t spring_flag;
};

class ModelWriterTest : public testing::TestWithParam<SpringCase> {};

TEST_P(ModelWriterTest, SpringRecordOnlyWithACodeTwo) {
  const SpringCase& c = GetParam();
  ScratchDir dir;
  SequentialFile file(7, "CG1.ARQ");
  file.create();
  const GeometryTables t = small_tables(c.codes_of_node_2);
  RunSettings settings;
  settings.listing_name = "VIGA.L        ";
  settings.listing_unit = 3;
  settings.report_unit = 3;
  GeometryCounts counts;
  counts.equation_count = 6 - c.spring_flag;
  counts.band_width = 9;
  write_geometry_model(file, settings, "GRELHA", counts, t);
  file.rewind();
  const GeometryModel model = read_geometry_model(file);
  EXPECT_EQ(model.header.dof_code, c.dof_code);
  EXPECT_EQ(model.header.spring_flag, c.spring_flag);
  EXPECT_EQ(model.header.file_name, "VIGA.L        ");
  EXPECT_EQ(model.header.grid_name, "GRELHA              ");
  EXPECT_EQ(model.header.prop_area[0], 0.1f);
  // Property 2 was never filled in: tables count from 1 and the file arrays from 0, so it lands at
  // index 1, still undefined.
  EXPECT_EQ(model.header.prop_area[1], UNDEFINED_REAL);
  EXPECT_EQ(model.header.mat_long_modulus[0], 3.0e7f);
  ASSERT_EQ(model.bars.size(), 1u);
  EXPECT_EQ(model.bars[0].bar_start, -1);
  EXPECT_EQ(model.bars[0].bar_length, -2.0f);
  // Every record takes 8 bytes beyond its data. With three nodes the header takes 8 + 2658, the
  // springs 8 + 36 when present and the bar 8 + 24: 2698 bytes without springs, 2742 with them.
  const size_t spring_record = c.spring_flag == 1 ? 8 + 4 * 9 : 0;
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "CG1.ARQ"),
            8 + geometry_header_bytes(3) + spring_record + 8 + 24);
  if (c.spring_flag == 1) {
    // Node 2, direction 1 is element 3 x (2 - 1) + 0 = 3.
    EXPECT_EQ(model.springs[3], 7.0f);
    EXPECT_EQ(model.springs[4], 1.0e37f);
  } else {
    EXPECT_TRUE(model.springs.empty());
  }
}

const SpringCase kSpringCases[] = {
    {"no_spring", {1, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 1, 1}, 0},
    {"spring", {2, 1, 0}, {0, 0, 0, -1, 0, 1, 1, 1, 1}, 1},
};

INSTANTIATE_TEST_SUITE_P(Springs, ModelWriterTest, testing::ValuesIn(kSpringCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace grelha
