// ROT and ROTG: hinge signs, their accumulation, the uncounted limit
// message, and series with undefined bars.
#include <gtest/gtest.h>

#include "tests/support/geometry_run.h"

namespace grelha {
namespace {

// Nodes 1 to 10 along X; bars b from node b to node b + 1, for b = 1 to 9
// except 5.
const std::string kBars = title("NOGL") + Card().i(1).i(10).i(1).f("0").f("0").f("9").f("0") +
                          title("BARG") + Card().i(1).i(4).i(1).i(1).i(1).i(2).i(1).i(1) +
                          Card().i(6).i(9).i(1).i(6).i(1).i(7).i(1).i(1);

// Rebuilds the echo line of hinge_bar column by column. The numbers must come already padded to
// four characters, as I4 prints them, and the codes are single characters for the I1 fields.
std::string hinge_echo(const std::string& b, const std::string& ni, char ci, const std::string& nf,
                       char cj, const std::string& ident) {
  return blanks(6) + b + blanks(10) + ni + blanks(11) + ci + blanks(10) + nf + blanks(11) + cj +
         blanks(14) + ident;
}

// Bar 3 runs from node 3 to node 4: code 1 turns the start into -3, code 0 leaves the end at 4.
// The echo prints both without signs.
TEST(RotCommand, HingeAtTheInitialEnd) {
  GeometryRun run(kBars + title("ROT ") + Card().i(3).i(1).i(0) + title("FIMG"));
  EXPECT_EQ(run.t().bar_start[3], -3);
  EXPECT_EQ(run.t().bar_end[3], 4);
  EXPECT_EQ(run.echoes("ROT "),
            std::vector<std::string>{hinge_echo("   3", "   3", '1', "   4", '0', "ROT ")});
}

// The first record stores -3 and -4. In the second, code 0 turns the start back to 3 and code 2
// keeps the end at -4, so a record edits the present state instead of replacing it.
TEST(RotCommand, HingesAccumulate) {
  GeometryRun run(kBars + title("ROT ") + Card().i(3).i(1).i(1) + Card().i(3).i(0).i(2) +
                  title("FIMG"));
  EXPECT_EQ(run.lines_with("ATENCAO"),
            std::vector<std::string>{"     ATENCAO: BARRA    3 COM VINCULOS REDEFINIDOS"});
  EXPECT_EQ(run.state.warning_count, 1);
  EXPECT_EQ(run.t().bar_start[3], 3);
  EXPECT_EQ(run.t().bar_end[3], -4);
  // The end prints as 4 although -4 is stored; the codes are echoed as read, even one that changes
  // nothing.
  EXPECT_EQ(run.echoes("ROT ").back(), hinge_echo("   3", "   3", '0', "   4", '2', "ROT "));
}

// Sections apply in file order, so ROT finds bar 1 undefined. Its record is dropped, not held for
// the later BAR, whose start node stays unsigned.
TEST(RotCommand, BarNotYetDefined) {
  GeometryRun run(title("NO  ") + Card().i(1) + Card().i(2).f("1") + title("ROT ") +
                  Card().i(1).i(1).i(1) + title("BAR ") + Card().i(1).i(1).i(2).i(1) +
                  title("FIMG"));
  EXPECT_EQ(run.lines_with("***ERRO"),
            std::vector<std::string>{"     ***ERRO: BARRA    1 NAO DEFINIDA***"});
  EXPECT_EQ(run.state.error_count, 1);
  EXPECT_EQ(run.t().bar_start[1], 1);
  EXPECT_EQ(run.echoes("ROT "),
            std::vector<std::string>{hinge_echo("   1", "   0", '1', "   0", '1', "ROT ")});
}

// The highest bar in kBars is 9, so 0 and 10 lie just outside the limits at either end.
TEST(RotCommand, BarOutsideTheLimitsIsNotCounted) {
  GeometryRun run(kBars + title("ROT ") + Card().i(0).i(1).i(1) + Card().i(10).i(1).i(1) +
                  title("FIMG"));
  EXPECT_EQ(
      run.lines_with("***ERRO"),
      (std::vector<std::string>{"     ***ERRO:BARRA    0 ULTRAPASSOU LIMITES DO PROGRAMA***",
                                "     ***ERRO:BARRA   10 ULTRAPASSOU LIMITES DO PROGRAMA***"}));
  EXPECT_EQ(run.state.error_count, 0);
  EXPECT_EQ(run.echoes("ROT ")[0], hinge_echo("   0", "   0", '1', "   0", '1', "ROT "));
}

// The series gives bars 1, 3, 5, 7 and 9. Bar 5 is missing from kBars and costs one error, while
// the others still get their hinge: bar 3 ends as 3 and -4.
TEST(RotgCommand, SeriesWithAnUndefinedBar) {
  GeometryRun run(kBars + title("ROTG") + Card().i(1).i(9).i(2).i(0).i(1) + title("FIMG"));
  for (int32_t b : {1, 3, 7, 9}) {
    EXPECT_EQ(run.t().bar_start[b], b) << "bar " << b;
    EXPECT_EQ(run.t().bar_end[b], -(b + 1)) << "bar " << b;
    EXPECT_EQ(run.t().bar_hinge_given[b], 1) << "bar " << b;
  }
  std::vector<int32_t> order;
  // The bar number fills the four columns after six blanks; stoi skips its padding.
  for (const std::string& echo : run.echoes("ROTG")) order.push_back(std::stoi(echo.substr(6, 4)));
  EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 5, 7, 9}));
  EXPECT_EQ(run.echoes("ROTG")[2], hinge_echo("   5", "   0", '0', "   0", '1', "ROTG"));
  EXPECT_EQ(run.state.error_count, 1);
}

// Defining the bar again stores plain node numbers, which wipes the signs, but the mark in
// bar_hinge_given survives and makes the second ROT warn.
TEST(HingeCommands, BarRedefinedAfterItsHingeLosesThem) {
  GeometryRun run(kBars + title("ROT ") + Card().i(2).i(1).i(1) + title("BAR ") +
                  Card().i(2).i(2).i(3).i(1) + title("ROT ") + Card().i(2).i(7).i(7) +
                  title("FIMG"));
  EXPECT_EQ(run.t().bar_start[2], 2);
  EXPECT_EQ(run.t().bar_end[2], 3);
  EXPECT_EQ(run.t().bar_hinge_given[2], 1);
  // The third record still finds the bar reached before; code 7 changes
  // nothing.
  EXPECT_EQ(run.state.warning_count, 2);  // bar 2 redefined, hinge record repeated
  // Two ROT sections share one header, since its flag lasts for the run.
  EXPECT_EQ(run.lines_with("GERACAO DE ROTULAS").size(), 1u);
}

}  // namespace
}  // namespace grelha
