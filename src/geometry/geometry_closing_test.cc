// The closing at FIMG: numbering gaps, the counts, the band width, and the
// property and material checks.
#include "geometry/geometry_closing.h"

#include <gtest/gtest.h>

#include "tests/support/geometry_run.h"

namespace grelha {
namespace {

// Property 1 of material 1, defined.
const std::string kTables = title("PROP") + Card().i(1).i(1).f("1").f("1").f("1").f("1") +
                            title("MATL") + Card().i(1).f("1");

// Builds the message of scan_nodes or scan_bars. first and second must come padded to 4 columns,
// as I4 prints them, and what must end in a blank, because nothing separates it from first.
std::string gap_message(const std::string& what, const std::string& first,
                        const std::string& second) {
  return "     ***ERRO: DESCONTINUIDADE DE NUMERACAO ENTRE " + what + first + " E " + second +
         "***";
}

// body holds the sections without the closing FIMG, which the test adds. It must read without
// errors, since close_geometry returns zero counts when errors are already counted.
struct ClosingCase {
  const char* name;
  std::string body;
  std::vector<std::string> errors;  // the message lines, in order
  GeometryCounts counts;
};

class ClosingTest : public testing::TestWithParam<ClosingCase> {};

// The third argument of GeometryRun asks for the closing output as well as the reading. Errors
// found by the closing checks do not stop the later steps, so the counts and the statistics block
// are expected even in the cases with messages.
TEST_P(ClosingTest, CountsAndMessages) {
  const ClosingCase& c = GetParam();
  GeometryRun run(c.body + title("FIMG"), 0, true);
  EXPECT_EQ(run.lines_with("***ERRO"), c.errors);
  EXPECT_EQ(run.state.error_count, static_cast<int32_t>(c.errors.size()));
  const GeometryCounts& got = run.counts;
  EXPECT_EQ(got.restraint_count, c.counts.restraint_count);
  EXPECT_EQ(got.restrained_node_count, c.counts.restrained_node_count);
  EXPECT_EQ(got.max_node_difference, c.counts.max_node_difference);
  EXPECT_EQ(got.band_width, c.counts.band_width);
  EXPECT_EQ(got.equation_count, c.counts.equation_count);
  EXPECT_EQ(got.stiffness_term_count, c.counts.stiffness_term_count);
  EXPECT_EQ(got.property_count, c.counts.property_count);
  EXPECT_EQ(got.material_count, c.counts.material_count);
  EXPECT_EQ(got.hinge_count, c.counts.hinge_count);
  EXPECT_EQ(got.hinged_bar_count, c.counts.hinged_bar_count);
  // The statistics block is written with or without these errors.
  EXPECT_EQ(run.lines_with("PARAMETROS GEOMETRICOS E ELASTICOS DA GRELHA:").size(), 1u);
}

// Builds the expected counts, deriving the band width and the number of stiffness terms from the
// other arguments. For difference 1 and 12 equations the band is 3 x 1 + 3 = 6 and the terms are
// 12 x 6 = 72. The equations are given by hand, so each case checks 3 x node_count -
// restraint_count independently.
GeometryCounts counts(int32_t restraints, int32_t restrained_nodes, int32_t difference,
                      int32_t equations, int32_t properties, int32_t materials, int32_t hinges = 0,
                      int32_t hinged_bars = 0) {
  GeometryCounts c;
  c.restraint_count = restraints;
  c.restrained_node_count = restrained_nodes;
  c.max_node_difference = difference;
  c.band_width = 3 * difference + 3;
  c.equation_count = equations;
  c.stiffness_term_count = static_cast<int64_t>(equations) * c.band_width;
  c.property_count = properties;
  c.material_count = materials;
  c.hinge_count = hinges;
  c.hinged_bar_count = hinged_bars;
  return c;
}

// In node_gap the scan stops at node 4 and finds node 5 defined, so it reports 3 and 5, while
// node_count 5 still gives 15 equations. In bar_gap the undefined bar 2 also fails the property
// check. In bar_property_above_the_count sets 1 and 3 make property_count 2, so bar 2 with set 3
// is reported; that ends the check before bar 3 and the materials. In hinge_counts bar 1 has both
// ends hinged and bar 3 only its final end: 3 hinges on 2 bars.
const ClosingCase kClosingCases[] = {
    {"node_gap",
     title("NO  ") + Card().i(1) + Card().i(2) + Card().i(3) + Card().i(5),
     {gap_message("OS NOS ", "   3", "   5")},
     counts(0, 0, 0, 15, 0, 0)},
    {"node_one_undefined",
     title("NO  ") + Card().i(2),
     {gap_message("OS NOS ", "   0", "   2")},
     counts(0, 0, 0, 6, 0, 0)},
    // Undefined nodes at the end of the numbering give no message.  The
    // unused field of the second NOGP record raises node_count to 10.
    {"trailing_undefined_nodes",
     title("NOGP") + Card().i(1).i(3).i(1).f("0").f("0").f("2") + Card().i(1).i(10).i(1),
     {},
     counts(0, 0, 0, 30, 0, 0)},
    // A fixed direction of a trailing undefined node has no equation
    // either: equation_count stays the number of nonzero dof_code entries.
    {"trailing_undefined_node_restrained",
     title("NOGP") + Card().i(1).i(3).i(1).f("0").f("0").f("2") + Card().i(1).i(4).i(1) +
         title("RES ") + Card().i(4).i(1).i(1).i(1),
     {},
     counts(3, 1, 0, 9, 0, 0)},
    // Only the restraints before the gap are counted.
    {"restraints_before_the_gap",
     title("NO  ") + Card().i(1) + Card().i(3) + title("RES ") + Card().i(1).i(1).i(1) +
         Card().i(3).i(1).i(1).i(1),
     {gap_message("OS NOS ", "   1", "   3")},
     counts(2, 1, 0, 7, 0, 0)},
    {"bar_gap",
     kTables + title("NOGL") + Card().i(1).i(4).i(1).f("0").f("0").f("3") + title("BAR ") +
         Card().i(1).i(1).i(2).i(1) + Card().i(3).i(2).i(4).i(1),
     {gap_message("AS BARRAS ", "   1", "   3"),
      "     ***ERRO: PROPRIEDADE DA BARRA    2 NAO DEFINIDA***"},
     counts(0, 0, 1, 12, 1, 1)},
    {"all_bars_with_a_fixed_end",
     kTables + title("NOGL") + Card().i(1).i(3).i(1).f("0").f("0").f("2") + title("BAR ") +
         Card().i(1).i(1).i(2).i(1) + Card().i(2).i(3).i(2).i(1) + title("RES ") +
         Card().i(2).i(1).i(1).i(1),
     {},
     counts(3, 1, 0, 6, 1, 1)},
    {"fixed_node_one",
     kTables + title("NOGL") + Card().i(1).i(3).i(1).f("0").f("0").f("2") + title("BAR ") +
         Card().i(1).i(1).i(2).i(1) + Card().i(2).i(2).i(3).i(1) + title("RES ") +
         Card().i(1).i(1).i(1).i(1),
     {},
     counts(3, 1, 1, 6, 1, 1)},
    // The code-2 direction keeps its equation; code 3 is no restraint.
    {"restraint_counts",
     title("NOGL") + Card().i(1).i(4).i(1).f("0").f("0").f("3") + title("RES ") +
         Card().i(1).i(1).i(1).i(1) + Card().i(4).i(1).i(0).i(2).f("0").f("0").f("5") +
         Card().i(2).i(3).i(3).i(3),
     {},
     counts(4, 2, 0, 8, 0, 0)},
    {"bar_property_above_the_count",
     kTables + title("PROP") + Card().i(3).i(7).f("1") + title("NOGL") +
         Card().i(1).i(3).i(1).f("0").f("0").f("2") + title("BAR ") + Card().i(1).i(1).i(2).i(1) +
         Card().i(2).i(2).i(3).i(3) + Card().i(3).i(2).i(3).i(9),
     {"     ***ERRO: PROPRIEDADE DA BARRA    2 NAO DEFINIDA***"},
     counts(0, 0, 1, 9, 2, 1)},
    // Property 2 lies inside property_count (2) but was never defined: it
    // names no material and is reported on its own.
    {"property_numbering_gap",
     kTables + title("PROP") + Card().i(3).i(2).f("1") + title("NOGL") +
         Card().i(1).i(2).i(1).f("0").f("0").f("1") + title("BAR ") + Card().i(1).i(1).i(2).i(1),
     {"     ***ERRO: PROPRIEDADE  2 NAO DEFINIDA***"},
     counts(0, 0, 1, 6, 2, 1)},
    {"materials_not_defined",
     kTables + title("PROP") + Card().i(2).i(4).f("1") + Card().i(3).i(1).f("1") +
         Card().i(4).i(9).f("1"),
     {"     ***ERRO: MATERIAL  4 DA PROPRIEDADE  2 NAO DEFINIDO***",
      "     ***ERRO: MATERIAL  9 DA PROPRIEDADE  4 NAO DEFINIDO***"},
     counts(0, 0, 0, 0, 4, 1)},
    {"hinge_counts",
     kTables + title("NOGL") + Card().i(1).i(4).i(1).f("0").f("0").f("3") + title("BARG") +
         Card().i(1).i(3).i(1).i(1).i(1).i(2).i(1).i(1) + title("ROT ") + Card().i(1).i(1).i(1) +
         Card().i(3).i(0).i(1),
     {},
     counts(0, 0, 1, 12, 1, 1, 3, 2)},
};

INSTANTIATE_TEST_SUITE_P(Closing, ClosingTest, testing::ValuesIn(kClosingCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Nodes 1 and 3 leave a gap in the numbering, but the error of the RES record makes close_geometry
// return before scan_nodes. The consistency box is written apart from it, so it still appears with
// the one error.
TEST(Closing, ErrorsWhileReadingGoStraightToTheBox) {
  GeometryRun run(title("NO  ") + Card().i(1) + Card().i(3) + title("RES ") +
                      Card().i(4).i(1).i(1).i(1) + title("FIMG"),
                  0, true);
  EXPECT_EQ(run.state.error_count, 1);  // node 4 not defined; no gap message
  EXPECT_TRUE(run.lines_with("PARAMETROS").empty());
  EXPECT_EQ(run.lines_with("ACONTECERAM"),
            std::vector<std::string>{"     I ACONTECERAM:   1 ERROS E   0 ADVERTENCIAS I"});
}

// The number of stiffness terms passes 2^31 for large models: 90000
// equations and a band of 90000 from a bar joining nodes 1 and 30000.
TEST(Closing, StiffnessTermCountIn64Bits) {
  // The single bar has a node difference of 29999, hence the band 3 x 29999 + 3 = 90000. With no
  // restraints the equations are 3 x 30000 = 90000.
  GeometryRun run(kTables + title("NOGL") + Card().i(1).i(30000).i(1).f("0").f("0").f("1") +
                      title("BAR ") + Card().i(1).i(1).i(30000).i(1) + title("FIMG"),
                  0, true);
  EXPECT_EQ(run.counts.equation_count, 90000);
  EXPECT_EQ(run.counts.band_width, 90000);
  // The product 90000 x 90000 would overflow int32_t, so close_geometry widens both factors before
  // it multiplies.
  EXPECT_EQ(run.counts.stiffness_term_count, 8100000000LL);
  // The statistics print this count with I6. Its ten digits do not fit, and a Fortran integer
  // field that is too narrow is filled with asterisks, one for each column.
  EXPECT_EQ(run.lines_with("NUMERO DE ELEMENTOS DA MATRIZ DE RIGIDEZ."),
            std::vector<std::string>{"     NUMERO DE ELEMENTOS DA MATRIZ DE RIGIDEZ." +
                                     std::string(28, '.') + "******"});
  // The five digits of 90000 overflow the I4 field in the same way. Only the printed text is lost:
  // the values in GeometryCounts, checked above, stay exact.
  EXPECT_EQ(run.lines_with("NUMERO DE GRAUS DE LIBERDADE"),
            std::vector<std::string>{"     NUMERO DE GRAUS DE LIBERDADE.........." +
                                     std::string(33, '.') + "****"});
}

}  // namespace
}  // namespace grelha
