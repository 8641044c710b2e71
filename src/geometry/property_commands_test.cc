// PROP and MATL: echo lines, limits, redefinitions, and the headers that
// every section writes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/geometry_run.h"

namespace grelha {
namespace {

// The run holds a PROP section and then FIMG, so the record passes through reading, echo and
// storage together. The text shows how the record was formatted, and the tables show what was kept
// at full float precision.
TEST(PropCommand, EchoAndStoredValues) {
  GeometryRun run(title("PROP") + Card().i(1).i(1).f("0.12").f("0.0016").f("0.0032").f("0.40") +
                  title("FIMG"));
  // The E fields print a mantissa below one, so 0.0016 appears as .16000E-02 and 0.12 as
  // .12000E+00. The height is in fixed notation with two decimals.
  EXPECT_EQ(run.echoes("PROP"),
            std::vector<std::string>{blanks(5) + " 1" + blanks(7) + " 1" + blanks(4) +
                                     ".12000E+00" + blanks(5) + ".16000E-02" + blanks(4) +
                                     ".32000E-02" + blanks(4) + "   0.40" + blanks(6) + "PROP"});
  const GeometryTables& t = run.t();
  // These tables are indexed by the property number itself, so property 1 is at index 1. The model
  // header used by the loading phase differs: property_slot there subtracts one.
  EXPECT_EQ(t.prop_material[1], 1);
  // The comparison is exact, without a tolerance: reading "0.12" has to give the same float as the
  // literal 0.12f. A double literal on the right would not compare equal.
  EXPECT_EQ(t.prop_area[1], 0.12f);
  EXPECT_EQ(t.prop_bending_inertia[1], 0.0016f);
  EXPECT_EQ(t.prop_torsion_inertia[1], 0.0032f);
  EXPECT_EQ(t.prop_height[1], 0.40f);
}

TEST(MatlCommand, EchoAndStoredValues) {
  // All four fields of the record differ in size, so a value stored in or echoed from a
  // neighbouring field would fail here.
  GeometryRun run(title("MATL") + Card().i(1).f("2.1E7").f("8.4E6").f("25").f("1.0E-5") +
                  title("FIMG"));
  // The fields have different precisions: six digits for the two moduli, five for the weight and
  // four for the thermal coefficient. With the mantissa below one, 2.1E7 becomes .210000E+08 and
  // 1.0E-5 becomes .1000E-04.
  EXPECT_EQ(run.echoes("MATL"),
            std::vector<std::string>{blanks(6) + " 1" + blanks(5) + ".210000E+08" + blanks(5) +
                                     ".840000E+07" + blanks(5) + ".25000E+02" + blanks(5) +
                                     ".1000E-04" + blanks(7) + "MATL"});
  const GeometryTables& t = run.t();
  EXPECT_EQ(t.mat_long_modulus[1], 2.1e7f);
  EXPECT_EQ(t.mat_shear_modulus[1], 8.4e6f);
  EXPECT_EQ(t.mat_unit_weight[1], 25.0f);
  EXPECT_EQ(t.mat_thermal_coeff[1], 1.0e-5f);
}

// One input section with the outcome expected of it. The body starts with its own title and leaves
// out the closing FIMG, which the test appends.
struct TableCase {
  const char* name;
  std::string body;
  // Errors come first and warnings after them, whatever their order in the report, because the
  // test gathers the two kinds in separate passes.
  std::vector<std::string> messages;  // the message lines, in order
  int32_t errors;
  int32_t warnings;
  // Ascending numbers, as the test finds them by scanning the table upwards from 1.
  std::vector<int32_t> defined_properties;
  std::vector<int32_t> defined_materials;
};

class PropertyTablesTest : public testing::TestWithParam<TableCase> {};

TEST_P(PropertyTablesTest, MessagesAndEntries) {
  const TableCase& c = GetParam();
  GeometryRun run(c.body + title("FIMG"));
  std::vector<std::string> messages = run.lines_with("***ERRO");
  for (const std::string& line : run.lines_with("ATENCAO")) messages.push_back(line);
  EXPECT_EQ(messages, c.messages);
  // The counters are compared apart from the text, so a message printed without being counted, or
  // counted without being printed, fails the case.
  EXPECT_EQ(run.state.error_count, c.errors);
  EXPECT_EQ(run.state.warning_count, c.warnings);
  std::vector<int32_t> properties, materials;
  // The scan covers the whole table, not just the numbers in the input, so an entry stored under a
  // wrong number also shows up.
  for (int32_t p = 1; p <= kPropertyLimit; ++p) {
    if (run.t().property_defined(p)) properties.push_back(p);
  }
  for (int32_t m = 1; m <= kMaterialLimit; ++m) {
    if (run.t().material_defined(m)) materials.push_back(m);
  }
  EXPECT_EQ(properties, c.defined_properties);
  EXPECT_EQ(materials, c.defined_materials);
  // A record is echoed once even when it is rejected. The title and each card add one newline to
  // the body, and the title's is subtracted: property_above_the_limit has three newlines and needs
  // two echoes, although property 121 is not stored. A body with a second title would break this
  // count.
  EXPECT_EQ(run.echoes("PROP").size() + run.echoes("MATL").size(),
            static_cast<size_t>(std::count(c.body.begin(), c.body.end(), '\n') - 1));
}

// Pairs on either side of a limit fix it: property 120 and material 10 are accepted, 121 and 11
// are not. An out-of-range property number ends the checks of its record, so property 0 with
// material 11 gives one error. A PROP record may name a material that no MATL section defines. In
// negative_moduli, material 3 has four negative values but two messages, as the weight and the
// thermal coefficient may be negative.
const TableCase kTableCases[] = {
    {"property_above_the_limit",
     title("PROP") + Card().i(121).i(1).f("1") + Card().i(120).i(1).f("1"),
     {"     ***ERRO: PROPRIEDADE121 ULTRAPASSOU LIMITES DO PROGRAMA***"},
     1,
     0,
     {120},
     {}},
    // Stored all the same, with its material number.
    {"property_material_above_the_limit",
     title("PROP") + Card().i(5).i(11).f("1"),
     {"     ***ERRO: MATERIAL NO. 11ULTRAPASSOU LIMITES DO PROGRAMA***"},
     1,
     0,
     {5},
     {}},
    {"property_zero_hides_its_material",
     title("PROP") + Card().i(0).i(11).f("1"),
     {"     ***ERRO: PROPRIEDADE  0 ULTRAPASSOU LIMITES DO PROGRAMA***"},
     1,
     0,
     {},
     {}},
    {"property_given_twice",
     title("PROP") + Card().i(3).i(1).f("1") + Card().i(3).i(2).f("2"),
     {"     ATENCAO: PROPRIEDADE NO.  3 REDEFINIDA"},
     0,
     1,
     {3},
     {}},
    {"sentinel_area_leaves_it_undefined",
     title("PROP") + Card().i(2).i(1).f("1.0E38"),
     {},
     0,
     0,
     {},
     {}},
    {"material_above_the_limit",
     title("MATL") + Card().i(11).f("1") + Card().i(10).f("1"),
     {"     ***ERRO: MATERIAL NO. 11ULTRAPASSOU LIMITES DO PROGRAMA***"},
     1,
     0,
     {},
     {10}},
    {"material_given_twice",
     title("MATL") + Card().i(2).f("1") + Card().i(2).f("3"),
     {"     ATENCAO: MATERIAL NO.  2 REDEFINIDO"},
     0,
     1,
     {},
     {2}},
    // Only 1.0E38 marks a material as undefined.
    {"blank_modulus_defines_the_material", title("MATL") + Card().i(4), {}, 0, 0, {}, {4}},
    // A negative section value or modulus is one error a value, in field
    // order; the entry is still stored.  Zero (and -0) is no error.
    {"negative_section_values",
     title("PROP") + Card().i(7).i(1).f("-0.12").f("-0.0016").f("-0.0032").f("-0.4"),
     {"     ***ERRO: AREA NEGATIVA NA PROPRIEDADE NO.  7***",
      "     ***ERRO: INERCIA A FLEXAO NEGATIVA NA PROPRIEDADE NO.  7***",
      "     ***ERRO: INERCIA A TORCAO NEGATIVA NA PROPRIEDADE NO.  7***",
      "     ***ERRO: ALTURA NEGATIVA NA PROPRIEDADE NO.  7***"},
     4,
     0,
     {7},
     {}},
    {"one_negative_section_value_with_a_bad_material",
     title("PROP") + Card().i(120).i(11).f("1").f("1").f("-1E-30"),
     {"     ***ERRO: MATERIAL NO. 11ULTRAPASSOU LIMITES DO PROGRAMA***",
      "     ***ERRO: INERCIA A TORCAO NEGATIVA NA PROPRIEDADE NO.120***"},
     2,
     0,
     {120},
     {}},
    {"zero_section_values_are_accepted",
     title("PROP") + Card().i(1).i(1).f("0").f("-0").f("0.0").f("-0.0"),
     {},
     0,
     0,
     {1},
     {}},
    {"property_out_of_range_hides_its_values",
     title("PROP") + Card().i(0).i(1).f("-1").f("-1"),
     {"     ***ERRO: PROPRIEDADE  0 ULTRAPASSOU LIMITES DO PROGRAMA***"},
     1,
     0,
     {},
     {}},
    {"negative_moduli",
     title("MATL") + Card().i(3).f("-2.1E7").f("-8.4E6").f("-25").f("-1E-5") +
         Card().i(4).f("2.1E7").f("-1"),
     {"     ***ERRO: MODULO LONGITUDINAL NEGATIVO NO MATERIAL NO.  3***",
      "     ***ERRO: MODULO TRANSVERSAL NEGATIVO NO MATERIAL NO.  3***",
      "     ***ERRO: MODULO TRANSVERSAL NEGATIVO NO MATERIAL NO.  4***"},
     3,
     0,
     {},
     {3, 4}},
    {"zero_moduli_and_a_negative_weight_are_accepted",
     title("MATL") + Card().i(2).f("0").f("-0"),
     {},
     0,
     0,
     {},
     {2}},
};

// The case name becomes the last part of the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, PropertyTablesTest, testing::ValuesIn(kTableCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The values 1 to 8 are all different, so a field left over from the first record, or swapped with
// another, is caught. The material number has to change too, from 1 to 2.
TEST(PropertySections, LastRecordWinsForEveryField) {
  GeometryRun run(title("PROP") + Card().i(3).i(1).f("1").f("2").f("3").f("4") +
                  Card().i(3).i(2).f("5").f("6").f("7").f("8") + title("FIMG"));
  const GeometryTables& t = run.t();
  EXPECT_EQ(t.prop_material[3], 2);
  EXPECT_EQ(t.prop_area[3], 5.0f);
  EXPECT_EQ(t.prop_bending_inertia[3], 6.0f);
  EXPECT_EQ(t.prop_torsion_inertia[3], 7.0f);
  EXPECT_EQ(t.prop_height[3], 8.0f);
}

// The first MATL and the second PROP section have no records, yet both must write a header, so it
// cannot depend on a record being read. Restraint sections behave differently and share one header
// per run.
TEST(PropertySections, EverySectionWritesItsHeader) {
  GeometryRun run(title("PROP") + Card().i(1).i(1).f("1") + title("MATL") + title("PROP") +
                  title("MATL") + Card().i(1).f("1") + title("FIMG"));
  EXPECT_EQ(run.lines_with("GERACAO DE PROPRIEDADES DE BARRAS").size(), 2u);
  EXPECT_EQ(run.lines_with("GERACAO DE PROPRIEDADES DE MATERIAIS").size(), 2u);
}

}  // namespace
}  // namespace grelha
