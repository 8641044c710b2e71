// BAR and BARG: lengths and cosines, the diagram sign, the series, and the
// messages of rejected bars with their stand-in echo values.
#include <gtest/gtest.h>

#include "tests/support/geometry_run.h"

namespace grelha {
namespace {

// Nodes 1 (0,0), 2 (3,4), 3 (3,4) and 4 (6,8).
const std::string kNodes = title("NO  ") + Card().i(1).f("0").f("0") + Card().i(2).f("3").f("4") +
                           Card().i(3).f("3").f("4") + Card().i(4).f("6").f("8");

// Builds the 80-column echo record that BAR and BARG share. The caller pads b, ni and nf to 4
// columns, length to 11, cosine to 7 and ident to 4; only prop and opt are padded here. The
// subtractions are unsigned, so prop may have at most 7 characters and opt at most 9.
std::string bar_echo(const std::string& b, const std::string& ni, const std::string& nf,
                     const std::string& prop, const std::string& length, const std::string& cosine,
                     const std::string& opt, const std::string& ident) {
  // A number wider than its I2 or I1 takes the blanks before it.
  return blanks(5) + b + blanks(5) + ni + blanks(4) + nf + blanks(7 - prop.size()) + prop +
         blanks(4) + length + blanks(5) + cosine + blanks(9 - opt.size()) + opt + blanks(7) + ident;
}

// The records from the first one holding the text on.
std::vector<std::string> lines_from(const GeometryRun& run, const std::string& piece,
                                    size_t count) {
  const std::vector<std::string> lines = run.lines();
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find(piece) != std::string::npos) {
      // Clamps the slice, so a text found near the end of the output gives fewer than count
      // records instead of running past the last one.
      const size_t end = std::min(k + count, lines.size());
      return std::vector<std::string>(lines.begin() + static_cast<long>(k),
                                      lines.begin() + static_cast<long>(end));
    }
  }
  // An empty result makes the caller's comparison fail when the text was never written.
  return {};
}

// Nodes 1 (0,0) and 2 (3,4) give length sqrt(9 + 16) = 5, cosine 3/5 and sine 4/5. Bars 1 and 2
// stay undefined, a gap that scan_bars reports at the closing, so reading alone counts no error.
TEST(BarCommand, ThreeFourFiveBar) {
  GeometryRun run(kNodes + title("BAR ") + Card().i(3).i(1).i(2).i(1) + title("FIMG"));
  EXPECT_EQ(run.echoes("BAR "),
            std::vector<std::string>{
                bar_echo("   3", "   1", "   2", " 1", "      5.000", " 0.6000", "0", "BAR ")});
  const GeometryTables& t = run.t();
  EXPECT_EQ(t.bar_start[3], 1);
  EXPECT_EQ(t.bar_end[3], 2);
  EXPECT_EQ(t.bar_prop[3], 1);
  EXPECT_EQ(t.bar_length[3], 5.0f);
  EXPECT_EQ(t.bar_cos[3], 0.6f);
  EXPECT_EQ(t.bar_sin[3], 0.8f);
  EXPECT_EQ(run.state.error_count, 0);
}

// stored_length belongs to the bar of length 5; the test doubles it for the second bar. echoed_opt
// is text because the echo is compared character by character.
struct DiagramCase {
  const char* name;
  int32_t opt;
  int32_t diagrams_annulled;
  float stored_length;
  const char* echoed_opt;
};

class DiagramSignTest : public testing::TestWithParam<DiagramCase> {};

// BAR reads bar 1 from node 2 to node 1, and BARG reads bar 2 from node 4 to node 1 with the same
// option, so both commands must treat the sign alike. The zero last bar and zero steps make the
// BARG record generate a single bar. Both bars end at the origin, hence the cosine (0 - 3) / 5 =
// -0.6.
TEST_P(DiagramSignTest, SignOfTheStoredLength) {
  const DiagramCase& c = GetParam();
  GeometryRun run(kNodes + title("BAR ") + Card().i(1).i(2).i(1).i(1).i(c.opt) + title("BARG") +
                      Card().i(2).i(0).i(0).i(4).i(0).i(1).i(0).i(1).i(c.opt) + title("FIMG"),
                  c.diagrams_annulled);
  EXPECT_EQ(run.t().bar_length[1], c.stored_length);
  EXPECT_EQ(run.t().bar_length[2], 2.0f * c.stored_length);
  // The echo shows the length before the sign is applied.
  EXPECT_EQ(run.echoes("BAR ")[0],
            bar_echo("   1", "   2", "   1", " 1", "      5.000", "-0.6000", c.echoed_opt, "BAR "));
  EXPECT_EQ(run.echoes("BARG")[0],
            bar_echo("   2", "   4", "   1", " 1", "     10.000", "-0.6000", c.echoed_opt, "BARG"));
}

// The stored length turns negative when the option is nonzero and diagrams_annulled is 0.
// Annulling changes only the stored sign: the echo still shows the option as given.
const DiagramCase kDiagramCases[] = {
    {"no_diagram", 0, 0, 5.0f, "0"},
    {"diagram", 1, 0, -5.0f, "1"},
    {"diagram_annulled", 1, 1, 5.0f, "1"},
    {"any_nonzero_option", -2, 0, -5.0f, "-2"},
};

// The name field becomes part of the test name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Options, DiagramSignTest, testing::ValuesIn(kDiagramCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Nodes 2 and 3 share the point (3,4), so the cosine would be 0 / 0. The echo prints 9.9999 in its
// place, a value no cosine can take, and the bar stays undefined.
TEST(BarCommand, ZeroLengthIsAnErrorWithTheCosineStandIn) {
  GeometryRun run(kNodes + title("BAR ") + Card().i(1).i(2).i(3).i(1) + title("FIMG"));
  EXPECT_EQ(lines_from(run, "COMPRIMENTO NULO", 3),
            (std::vector<std::string>{
                "     ***ERRO: BARRA    1 POSSUI COMPRIMENTO NULO***", "",
                bar_echo("   1", "   2", "   3", " 1", "      0.000", " 9.9999", "0", "BAR ")}));
  EXPECT_FALSE(run.t().bar_defined(1));
  EXPECT_EQ(run.state.error_count, 1);
}

// Unlike BAR, BARG writes no echo for the bar of zero length, and the series goes on to the next
// bar after the error.
TEST(BargCommand, ZeroLengthBarHasNoEcho) {
  GeometryRun run(kNodes + title("BARG") + Card().i(1).i(2).i(1).i(2).i(1).i(3).i(1).i(1) +
                  title("FIMG"));
  // Bar 1 from 2 to 3 has zero length; bar 2 from 3 to 4 is sound.
  const std::vector<std::string> echoes = run.echoes("BARG");
  ASSERT_EQ(echoes.size(), 1u);
  EXPECT_EQ(std::stoi(echoes[0].substr(5, 4)), 2);
  EXPECT_EQ(run.t().bar_cos[1], 9.9999f);
  EXPECT_FALSE(run.t().bar_defined(1));
  EXPECT_TRUE(run.t().bar_defined(2));
  EXPECT_EQ(run.state.error_count, 1);
}

// The fields of a BARG record are first bar, last bar, bar step, initial node, its step, final
// node, its step and property. List bars in ascending bar number, because the test collects them
// in that order.
struct BarSeriesCase {
  const char* name;
  std::string record;
  std::vector<std::array<int32_t, 3>> bars;  // bar, initial node, final node
  int32_t errors;
};

class BargSeriesTest : public testing::TestWithParam<BarSeriesCase> {};

// Nodes 1 to 9 along X, one unit apart.
TEST_P(BargSeriesTest, GeneratesBarsAndNodes) {
  const BarSeriesCase& c = GetParam();
  GeometryRun run(title("NOGL") + Card().i(1).i(9).i(1).f("0").f("0").f("8").f("0") +
                  title("BARG") + c.record + title("FIMG"));
  std::vector<std::array<int32_t, 3>> stored;
  for (int32_t b = 1; b <= run.t().bar_count; ++b) {
    if (run.t().bar_defined(b)) stored.push_back({b, run.t().bar_start[b], run.t().bar_end[b]});
  }
  EXPECT_EQ(stored, c.bars);
  EXPECT_EQ(run.state.error_count, c.errors);
}

// In odd_bars the bar number moves by 2 and both nodes by 1, so the third bar, 5, joins nodes 1 +
// 2 = 3 and 2 + 2 = 4. In downwards bar 3 joins nodes 5 and 6, then bar 2 joins 5 - 1 = 4 and 6 +
// 1 = 7.
const BarSeriesCase kBarSeriesCases[] = {
    {"odd_bars",
     Card().i(1).i(7).i(2).i(1).i(1).i(2).i(1).i(1),
     {{1, 1, 2}, {3, 2, 3}, {5, 3, 4}, {7, 4, 5}},
     0},
    {"fixed_initial_node",
     Card().i(1).i(3).i(1).i(1).i(0).i(2).i(1).i(1),
     {{1, 1, 2}, {2, 1, 3}, {3, 1, 4}},
     0},
    {"downwards",
     Card().i(3).i(1).i(-1).i(5).i(-1).i(6).i(1).i(1),
     {{1, 3, 8}, {2, 4, 7}, {3, 5, 6}},
     0},
    // Runs upwards from 3 past bar_count (3): bars 4 and 5 are rejected.
    {"running_away", Card().i(3).i(1).i(1).i(1).i(1).i(2).i(1).i(1), {{3, 1, 2}}, 2},
};

INSTANTIATE_TEST_SUITE_P(Series, BargSeriesTest, testing::ValuesIn(kBarSeriesCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The second record steps by 5 from bar 1, so its second bar is 6, from node 1 + 1 = 2 to node 2 +
// 1 = 3. Those nodes coincide, yet the single error shows that a rejected bar number gets no zero
// length message.
TEST(BargCommand, BarAboveTheTableEchoesTheStandIns) {
  GeometryRun run(kNodes + title("BARG") + Card().i(1).i(0).i(0).i(1).i(1).i(2).i(1).i(1).i(1) +
                  Card().i(1).i(-4).i(5).i(1).i(1).i(2).i(1).i(1).i(0) + title("FIMG"));
  // The second series is bars 1 and 6; 6 lies above bar_count (1).
  EXPECT_EQ(lines_from(run, "BARRA    6", 3),
            (std::vector<std::string>{
                "     ***ERRO:BARRA    6 ULTRAPASSOU LIMITES DO PROGRAMA***", "",
                bar_echo("   6", "   2", "   3", " 1", "  99999.992", " 9.9999", "0", "BARG")}));
  EXPECT_EQ(run.state.error_count, 1);
  EXPECT_EQ(run.state.warning_count, 1);  // bar 1 given twice
}

TEST(BarCommand, BarNumberOutsideTheLimits) {
  GeometryRun run(kNodes + title("BAR ") + Card().i(0).i(1).i(250).i(150).i(1) + title("FIMG"));
  // No other check is made on a bar outside the tables.
  EXPECT_EQ(lines_from(run, "ULTRAPASSOU", 3),
            (std::vector<std::string>{
                "     ***ERRO:BARRA    0 ULTRAPASSOU LIMITES DO PROGRAMA***", "",
                bar_echo("   0", "   1", " 250", "150", "  99999.992", " 9.9999", "1", "BAR ")}));
  // Node 250 and property 150 would add errors of their own if they were checked.
  EXPECT_EQ(run.state.error_count, 1);
}

struct EndNodeCase {
  const char* name;
  std::string nodes;
  int32_t ni, nf;
  std::vector<std::string> messages;
};

class BarEndNodeTest : public testing::TestWithParam<EndNodeCase> {};

// An end node outside the tables, below 1, or not yet defined: the bar is
// not stored, and the echo shows the stand-ins.
TEST_P(BarEndNodeTest, RejectsTheBar) {
  const EndNodeCase& c = GetParam();
  GeometryRun run(c.nodes + title("BAR ") + Card().i(1).i(c.ni).i(c.nf).i(1).i(1) + title("FIMG"));
  std::vector<std::string> messages;
  for (const std::string& line : run.lines_with("***ERRO")) messages.push_back(line);
  EXPECT_EQ(messages, c.messages);
  EXPECT_FALSE(run.t().bar_defined(1));
  EXPECT_EQ(run.t().bar_length[1], 0.0f);  // not even the diagram sign
  // Each bad end adds one error, so a bad initial node does not hide a bad final one.
  EXPECT_EQ(run.state.error_count, static_cast<int32_t>(c.messages.size()));
  const std::vector<std::string> echoes = run.echoes("BAR ");
  ASSERT_EQ(echoes.size(), 1u);
  // Skips the 37 columns of bar, nodes and property, which vary with the case, and compares from
  // the length on.
  EXPECT_EQ(echoes[0].substr(37), "  99999.992      9.9999        1       BAR ");
}

const std::string kInitialError = "     ***ERRO: NO INICIAL DA BARRA    1 NAO DEFINIDO***";
const std::string kFinalError = "     ***ERRO: NO FINAL DA BARRA    1 NAO DEFINIDO***";

// Negative ends are rejected although nodes 1 and 2 exist. In the tables a negative end marks a
// hinge, but in a bar record -1 does not stand for node 1.
const EndNodeCase kEndNodeCases[] = {
    {"final_above_node_count", kNodes, 1, 9, {kFinalError}},
    {"initial_zero", kNodes, 0, 2, {kInitialError}},
    {"both_negative", kNodes, -1, -2, {kInitialError, kFinalError}},
    // Node 3 lies in the tables but no record defines it.
    {"final_never_defined",
     title("NO  ") + Card().i(1) + Card().i(2).f("1.0") + Card().i(4),
     2,
     3,
     {kFinalError}},
};

INSTANTIATE_TEST_SUITE_P(EndNodes, BarEndNodeTest, testing::ValuesIn(kEndNodeCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The ends are checked when the bar record is read, so node 3, defined by a later NO section,
// still counts as undefined.
TEST(BarCommand, NodeDefinedAfterTheBarRecord) {
  GeometryRun run(title("NO  ") + Card().i(1) + Card().i(2).f("1.0") + title("BAR ") +
                  Card().i(1).i(3).i(2).i(1) + title("NO  ") + Card().i(3) + title("FIMG"));
  EXPECT_EQ(run.lines_with("***ERRO"), std::vector<std::string>{kInitialError});
}

// Property 150 lies above the limits and 0 below them; each adds an error, yet the bar keeps its
// nodes, its length and the property as given.
TEST(BarCommand, PropertyOutsideTheLimitsIsStoredWithTheBar) {
  GeometryRun run(kNodes + title("BAR ") + Card().i(1).i(1).i(2).i(150) +
                  Card().i(2).i(1).i(4).i(0) + title("FIMG"));
  EXPECT_EQ(
      run.lines_with("PROP NO."),
      (std::vector<std::string>{"     ***ERRO: PROP NO.150 ULTRAPASSOU LIMITES DO PROGRAMA***",
                                "     ***ERRO: PROP NO.  0 ULTRAPASSOU LIMITES DO PROGRAMA***"}));
  EXPECT_EQ(run.t().bar_prop[1], 150);
  EXPECT_EQ(run.t().bar_length[2], 10.0f);
  EXPECT_EQ(run.state.error_count, 2);
}

// BAR checks the nodes and the property before the earlier definition;
// BARG the earlier definition first.  The last record wins.
TEST(BarCommands, RedefinitionWarningOrder) {
  // The second BAR record logs the property error, then the warning; the BARG record logs them the
  // other way round. Its bar from node 2 to node 1 is the one that remains, with cosine (0 - 3) /
  // 5 = -0.6.
  GeometryRun run(kNodes + title("BAR ") + Card().i(1).i(1).i(2).i(1) + Card().i(1).i(1).i(4).i(0) +
                  title("BARG") + Card().i(1).i(0).i(0).i(2).i(0).i(1).i(0).i(0) + title("FIMG"));
  EXPECT_EQ(run.lines_with("BARRA    1 REDEFINIDA").size(), 2u);
  const std::vector<std::string> lines = run.lines();
  std::vector<std::string> order;
  for (const std::string& line : lines) {
    if (line.find("REDEFINIDA") != std::string::npos) order.push_back("warning");
    if (line.find("PROP NO.") != std::string::npos) order.push_back("prop");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"prop", "warning", "warning", "prop"}));
  EXPECT_EQ(run.state.warning_count, 2);
  EXPECT_EQ(run.t().bar_start[1], 2);
  EXPECT_EQ(run.t().bar_end[1], 1);
  EXPECT_EQ(run.t().bar_prop[1], 0);
  EXPECT_EQ(run.t().bar_cos[1], -0.6f);
}

}  // namespace
}  // namespace grelha
