// The solution phase run on small grids written to CG1.ARQ and CAR.ARQ:
// displacements against the mechanics of cantilevers and springs, the
// console lines, the zero-diagonal and mechanism stops, and DES.ARQ.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/side_file_names.h"
#include "run/fatal_error.h"
#include "run/run_io.h"
#include "solver/displacement_file.h"
#include "solver/solution_phase.h"
#include "tests/support/bar_section.h"
#include "tests/support/model_builders.h"
#include "tests/support/records.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

using Codes = std::array<int32_t, 3>;  // dof_code Z X Y
const Codes kFree = {1, 1, 1};
const Codes kFixed = {0, 0, 0};

// A grid as the geometry phase leaves it in CG1.ARQ: nodes with their dof
// codes and springs, bars with signed ends (negative = hinged).
struct Grid {
  struct Node {
    float x, y;
    Codes codes;
    std::array<float, 3> springs;
  };
  struct Bar {
    int32_t start, end;
    bool diagram;
  };
  std::vector<Node> nodes;
  std::vector<Bar> bars;

  int32_t node(float x, float y, Codes codes = kFree,
               std::array<float, 3> springs = {0.0f, 0.0f, 0.0f}) {
    nodes.push_back({x, y, codes, springs});
    return static_cast<int32_t>(nodes.size());
  }
  void bar(int32_t start, int32_t end, bool diagram = false) {
    bars.push_back({start, end, diagram});
  }

  std::vector<int32_t> dof_code() const {
    std::vector<int32_t> codes;
    for (const Node& n : nodes) codes.insert(codes.end(), n.codes.begin(), n.codes.end());
    return codes;
  }
  int32_t equation_count() const {
    int32_t count = 0;
    for (int32_t c : dof_code()) count += c != 0 ? 1 : 0;
    return count;
  }
  bool fully_fixed(int32_t n) const { return nodes[static_cast<size_t>(n - 1)].codes == kFixed; }
  int32_t band_width() const {
    int32_t difference = 0;
    for (const Bar& b : bars) {
      const int32_t i = std::abs(b.start), j = std::abs(b.end);
      if (fully_fixed(i) || fully_fixed(j)) continue;
      difference = std::max(difference, std::abs(j - i));
    }
    return 3 * difference + 3;
  }

  void write(SequentialFile& file) const {
    SectionValues section;
    section.area = 0.12f;
    section.bending_inertia = kI;
    section.torsion_inertia = kJ;
    section.height = 0.6f;
    section.long_modulus = kE;
    section.shear_modulus = kG;
    section.unit_weight = 25.0f;
    section.thermal_coeff = 1.0e-5f;
    GeometryHeader h = one_section_header(section);
    h.report_unit = 0;
    h.listing_unit = 3;
    h.file_name = "TESTE.L";
    h.grid_name = "GRELHA DE TESTE";
    h.node_count = static_cast<int32_t>(nodes.size());
    h.bar_count = static_cast<int32_t>(bars.size());
    h.equation_count = equation_count();
    h.band_width = band_width();
    h.dof_code = dof_code();
    std::vector<float> springs;
    for (const Node& n : nodes) {
      for (int d = 0; d < 3; ++d) {
        springs.push_back(n.codes[static_cast<size_t>(d)] == 0 ? 1.0e37f
                                                               : n.springs[static_cast<size_t>(d)]);
        if (n.codes[static_cast<size_t>(d)] == -1) h.spring_flag = 1;
      }
    }
    write_geometry_header(file, h);
    if (h.spring_flag != 0) write_spring_record(file, springs);
    for (const Bar& b : bars) {
      const Node& from = nodes[static_cast<size_t>(std::abs(b.start) - 1)];
      const Node& to = nodes[static_cast<size_t>(std::abs(b.end) - 1)];
      const float dx = to.x - from.x, dy = to.y - from.y;
      const float length = std::sqrt(dx * dx + dy * dy);
      write_bar_record(file, bar_between(b.start, b.end, b.diagram ? -length : length, dx / length,
                                         dy / length));
    }
  }

  // The load vector of a case in equation order from (node, direction,
  // value) triples; loads on fixed directions are dropped.
  struct Load {
    int32_t node;
    int direction;
    float value;
  };
  std::vector<float> load_vector(const std::vector<Load>& loads) const {
    std::vector<float> by_node(3 * nodes.size(), 0.0f);
    for (const Load& l : loads) {
      by_node[3 * static_cast<size_t>(l.node - 1) + static_cast<size_t>(l.direction - 1)] +=
          l.value;
    }
    std::vector<float> v;
    const std::vector<int32_t> codes = dof_code();
    for (size_t k = 0; k < codes.size(); ++k) {
      if (codes[k] != 0) v.push_back(by_node[k]);
    }
    return v;
  }
};

// One run of the phase in a scratch directory.
class SolutionPhase : public ::testing::Test {
 protected:
  SolutionPhase() : io(console_input) { io.open_work_files(); }

  // Writes the grid and the load cases (numbered 1, 2, ...), runs the
  // phase and returns the records of DES.ARQ, checking that nothing
  // follows them.
  std::vector<std::vector<float>> run(const Grid& grid,
                                      const std::vector<std::vector<float>>& cases) {
    grid.write(io.geometry_file);
    // The loading phase leaves the geometry file read to its end.
    for (size_t c = 0; c < cases.size(); ++c) {
      write_case_number(io.load_file, static_cast<int32_t>(c + 1));
      write_real_vector(io.load_file, cases[c]);
    }
    write_case_number(io.load_file, 0);
    SolutionInput input;
    input.model.node_count = static_cast<int32_t>(grid.nodes.size());
    outcome = solution_phase(io, input);
    error_count = outcome.error_count;
    EXPECT_EQ(outcome.singular, error_count == 1);
    EXPECT_EQ(outcome.solved_case_count, outcome.singular ? 0 : static_cast<int32_t>(cases.size()));
    io.displacement_file.rewind();
    std::vector<std::vector<float>> records;
    for (size_t c = 0; c < cases.size() && error_count == 0; ++c) {
      records.push_back(
          read_displacements(io.displacement_file, static_cast<size_t>(grid.equation_count())));
    }
    EXPECT_THROW(io.displacement_file.read(), FatalError) << "DES.ARQ holds more records";
    return records;
  }

  // The console without its blank records.
  std::vector<std::string> console_lines() const {
    std::vector<std::string> lines;
    for (const std::string& line : records_of(io.console.contents())) {
      if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  ScratchDir scratch;
  std::istringstream console_input;
  RunIo io;
  SolutionOutcome outcome;
  int32_t error_count = -1;  // outcome.error_count
};

const char kAssembly[] = "     - Montagem da matriz de rigidez";
const char kTriangularisation[] = "     - Triangularizacao da matriz de rigidez";
const char kZeroDiagonal[] = "     ***ERRO: ELEMENTO NULO NA DIAGONAL DA MATRIZ DE RIGIDEZ.";
const char kMechanism[] = "     ***ERRO: MATRIZ DE RIGIDEZ SINGULAR (MECANISMO).";

std::string check_line(char letter, int node) {
  char number[8];
  std::snprintf(number, sizeof number, "%4d", node);
  return std::string(14, ' ') + "VERIFIQUE RESTRICAO SEGUNDO " + letter + " DO NO NUM. " + number +
         "***";
}

std::string case_line(int case_number) {
  char number[8];
  std::snprintf(number, sizeof number, "%3d", case_number);
  return std::string("     - Resolucao do sistema de equacoes (carregamento ") + number + ")";
}

void expect_relative(float got, double want, double tolerance = 2e-5) {
  EXPECT_NEAR(static_cast<double>(got), want, tolerance * std::fabs(want)) << "want " << want;
}

TEST_F(SolutionPhase, CantileverTipMovesAsBeamTheoryPredicts) {
  // Built in at node 1, free at node 3, node 2 half way; bar 2 entered
  // from its tip and drawn (negative length).
  const double l = 4.0, ei = static_cast<double>(kE) * static_cast<double>(kI),
               gj = static_cast<double>(kG) * static_cast<double>(kJ);
  Grid grid;
  grid.node(0.0f, 0.0f, kFixed);
  grid.node(2.0f, 0.0f);
  grid.node(4.0f, 0.0f);
  grid.bar(1, 2);
  grid.bar(3, 2, true);
  const float p = 10.0f, t = 3.0f, m = 5.0f;
  // A force, a torque and a moment, then tip forces of 4 p to 11 p: more
  // cases than the eight solved side by side, each in its own record.
  std::vector<std::vector<float>> cases = {
      grid.load_vector({{3, 1, p}}), grid.load_vector({{3, 2, t}}), grid.load_vector({{3, 3, m}})};
  for (int k = 4; k <= 11; ++k) {
    cases.push_back(grid.load_vector({{3, 1, static_cast<float>(k) * p}}));
  }
  const auto records = run(grid, cases);
  ASSERT_EQ(records.size(), 11u);
  // Equations 1-3 at node 2, 4-6 at node 3 (Z, rotation X, rotation Y).
  const std::vector<float>& force = records[0];
  expect_relative(force[3], static_cast<double>(p) * l * l * l / (3 * ei));
  // Z up, bar along +X: the rotation about Y is -dw/dx.
  expect_relative(force[5], -static_cast<double>(p) * l * l / (2 * ei));
  expect_relative(force[0], static_cast<double>(p) * 2 * 2 * (3 * l - 2) / (6 * ei));
  EXPECT_EQ(force[4], 0.0f);
  // A torque at the tip twists the bar: rotation X = T L / GJ.
  expect_relative(records[1][4], static_cast<double>(t) * l / gj);
  expect_relative(records[1][1], static_cast<double>(t) * (l / 2) / gj);
  EXPECT_EQ(records[1][3], 0.0f);
  // A moment about Y at the tip: rotation M L / EI, deflection -M L^2 / 2EI.
  expect_relative(records[2][5], static_cast<double>(m) * l / ei);
  expect_relative(records[2][3], -static_cast<double>(m) * l * l / (2 * ei));

  for (size_t k = 4; k <= records.size(); ++k) {
    expect_relative(records[k - 1][3],
                    static_cast<double>(k) * static_cast<double>(p) * l * l * l / (3 * ei));
  }

  EXPECT_EQ(error_count, 0);
  std::vector<std::string> console = {kAssembly, kTriangularisation};
  for (int k = 1; k <= 11; ++k) console.push_back(case_line(k));
  EXPECT_EQ(console_lines(), console);
}

// One force in Z at node 2 of a small grid, and node 2's displacements
// (equations 1 to 3 when node 1 is fixed) against mechanics.
struct Expected {
  size_t equation;
  double value;
  double tolerance;  // absolute; 0: exactly
};
Expected relative(size_t equation, double value) {
  return {equation, value, 2e-5 * std::fabs(value)};
}
Expected exactly(size_t equation, double value) { return {equation, value, 0.0}; }

const double kEI = static_cast<double>(kE) * static_cast<double>(kI);

struct ClosedFormCase {
  const char* name;
  Grid (*grid)();
  float load;
  std::vector<Expected> node_two;
};

class ClosedForm : public SolutionPhase, public ::testing::WithParamInterface<ClosedFormCase> {};

TEST_P(ClosedForm, NodeTwoMovesAsMechanicsSays) {
  const ClosedFormCase& c = GetParam();
  const Grid grid = c.grid();
  const auto records = run(grid, {grid.load_vector({{2, 1, c.load}})});
  EXPECT_EQ(error_count, 0);
  ASSERT_EQ(records.size(), 1u);
  for (const Expected& e : c.node_two) {
    EXPECT_NEAR(static_cast<double>(records[0].at(e.equation)), e.value, e.tolerance)
        << "equation " << e.equation + 1;
  }
}

// Nodes 1 (built in), 2 and 3 two apart along X, two bars 1-2 and 2-3
// (hinged at node 2 when hinged is set).
Grid two_bars_between_clamps(bool hinged) {
  Grid grid;
  grid.node(0.0f, 0.0f, kFixed);
  grid.node(2.0f, 0.0f);
  grid.node(4.0f, 0.0f, kFixed);
  grid.bar(1, hinged ? -2 : 2);
  grid.bar(2, 3);
  return grid;
}

// The spring under the cantilever tip is as stiff as the beam, 3EI/L^3.
const double kTipSpring = 3 * kEI / (2.0 * 2.0 * 2.0);

const ClosedFormCase kClosedForms[] = {
    // Along +Y bending is about X and rotation X is +dw/dy; the tip force
    // does not twist the bar, so rotation Y stays 0.  L = 3.
    {"CantileverAlongYBendsAboutX",
     [] {
       Grid grid;
       grid.node(0.0f, 0.0f, kFixed);
       grid.node(0.0f, 3.0f);
       grid.bar(1, 2);
       return grid;
     },
     -6.0f,
     {relative(0, -6.0 * 3 * 3 * 3 / (3 * kEI)), relative(1, -6.0 * 3 * 3 / (2 * kEI)),
      exactly(2, 0.0)}},
    // Bar 1 is hinged at node 2 and acts on it as a propped cantilever
    // (3EI/L^3); bar 2 holds the rotation of node 2 alone and acts as a
    // cantilever (3EI/L^3).  L = 2.
    {"HingeReleasesTheBendingOfItsBar",
     [] { return two_bars_between_clamps(true); },
     9.0f,
     {relative(0, 9.0 * 2 * 2 * 2 / (6 * kEI)), exactly(1, 0.0)}},
    // The same two bars without the hinge: P (2L)^3 / 192EI at the middle,
    // no rotation by symmetry.
    {"BeamBuiltInAtBothEndsTakesACentralLoad",
     [] { return two_bars_between_clamps(false); },
     9.0f,
     {relative(0, 9.0 * 4 * 4 * 4 / (192 * kEI)), {2, 0.0, 1e-12}}},
    // Tip on a spring k: the tip stiffness is 3EI/L^3 + k.  L = 2.
    {"SpringUnderACantileverTipSharesTheLoad",
     [] {
       Grid grid;
       grid.node(0.0f, 0.0f, kFixed);
       grid.node(2.0f, 0.0f, {-1, 1, 1}, {static_cast<float>(kTipSpring), 0.0f, 0.0f});
       grid.bar(1, 2);
       return grid;
     },
     8.0f,
     {relative(0, 8.0 / (2 * kTipSpring))}},
};

INSTANTIATE_TEST_SUITE_P(SolutionPhase, ClosedForm, ::testing::ValuesIn(kClosedForms),
                         [](const ::testing::TestParamInfo<ClosedFormCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// One node on a spring in Z, held in X and Y: equation_count 1, the
// displacement of each case is its load divided by the single pivot.
struct SpringAloneCase {
  const char* name;
  float spring;
  std::vector<float> loads;  // one case each
};

class SpringAlone : public SolutionPhase, public ::testing::WithParamInterface<SpringAloneCase> {};

TEST_P(SpringAlone, MovesByTheLoadOverItsConstant) {
  const SpringAloneCase& c = GetParam();
  Grid grid;
  grid.node(0.0f, 0.0f, {-1, 0, 0}, {c.spring, 0.0f, 0.0f});
  std::vector<std::vector<float>> cases;
  std::vector<std::string> console = {kAssembly, kTriangularisation};
  for (float load : c.loads) {
    cases.push_back(grid.load_vector({{1, 1, load}}));
    console.push_back(case_line(static_cast<int>(cases.size())));
  }
  const auto records = run(grid, cases);
  EXPECT_EQ(error_count, 0);
  ASSERT_EQ(records.size(), c.loads.size());
  for (size_t k = 0; k < c.loads.size(); ++k) {
    const double want = static_cast<double>(c.loads[k]) / static_cast<double>(c.spring);
    EXPECT_EQ(records[k], (std::vector<float>{static_cast<float>(want)})) << "case " << k + 1;
  }
  EXPECT_EQ(console_lines(), console);
}

INSTANTIATE_TEST_SUITE_P(
    SolutionPhase, SpringAlone,
    ::testing::Values(SpringAloneCase{"ThreeCases", 400.0f, {10.0f, -3.0f, 0.0f}},
                      SpringAloneCase{"SoftSpring", 2.0f, {1.0f}}),
    [](const ::testing::TestParamInfo<SpringAloneCase>& case_info) {
      return std::string(case_info.param.name);
    });

TEST_F(SolutionPhase, EveryDirectionRestrainedGivesEmptyRecords) {
  Grid grid;
  grid.node(0.0f, 0.0f, kFixed);
  grid.node(1.0f, 0.0f, kFixed);
  grid.bar(1, 2);
  const auto records = run(grid, {grid.load_vector({{1, 1, 5.0f}}), grid.load_vector({})});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].empty());
  EXPECT_TRUE(records[1].empty());
  EXPECT_EQ(error_count, 0);
}

TEST_F(SolutionPhase, ZeroDiagonalsAreReportedInEquationOrderAndStopTheRun) {
  // Node 2 is held only by bars along X hinged at it: Z (shear) and
  // rotation X (torsion) keep stiffness, rotation Y has none.  Node 4 is
  // reached by no bar: three zeros.
  Grid grid;
  grid.node(0.0f, 0.0f, kFixed);
  grid.node(2.0f, 0.0f);
  grid.node(4.0f, 0.0f, kFixed);
  grid.node(6.0f, 0.0f);
  grid.bar(1, -2);
  grid.bar(-2, 3);
  const auto records = run(grid, {grid.load_vector({{2, 1, 1.0f}})});
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(error_count, 1);  // set, not incremented
  EXPECT_EQ(console_lines(), (std::vector<std::string>{
                                 kAssembly, kTriangularisation, kZeroDiagonal, check_line('Y', 2),
                                 kZeroDiagonal, check_line('Z', 4), kZeroDiagonal,
                                 check_line('X', 4), kZeroDiagonal, check_line('Y', 4)}));
}

TEST_F(SolutionPhase, ZeroDiagonalNamesNodesPastTheFirstThousand) {
  // The node number is right-justified in four columns.
  Grid grid;
  for (int n = 1; n <= 1203; ++n) grid.node(static_cast<float>(n), 0.0f, kFixed);
  grid.nodes[1202].codes = {0, 1, 0};
  run(grid, {grid.load_vector({})});
  EXPECT_EQ(error_count, 1);
  const std::vector<std::string> lines = console_lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], check_line('X', 1203));
  EXPECT_EQ(lines[3], "              VERIFIQUE RESTRICAO SEGUNDO X DO NO NUM. 1203***");
}

// A square of four bars of 3, node 1 with the given codes at (0, 0), the
// others free.
Grid square(Codes first) {
  Grid grid;
  grid.node(0.0f, 0.0f, first);
  grid.node(3.0f, 0.0f);
  grid.node(3.0f, 3.0f);
  grid.node(0.0f, 3.0f);
  grid.bar(1, 2);
  grid.bar(2, 3);
  grid.bar(3, 4);
  grid.bar(4, 1);
  return grid;
}

struct MechanismCase {
  const char* name;
  Codes support;  // codes of node 1; the others are free
  char letter;
  int node;
};

class Mechanism : public SolutionPhase, public ::testing::WithParamInterface<MechanismCase> {};

TEST_P(Mechanism, IsReportedAndStopsBeforeAnyCase) {
  // A square of four bars: every assembled diagonal is nonzero, yet the
  // grid can move as a rigid body.
  const MechanismCase& c = GetParam();
  const Grid grid = square(c.support);
  const auto records = run(grid, {grid.load_vector({{3, 1, 1.0f}})});
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(error_count, 1);
  EXPECT_EQ(console_lines(), (std::vector<std::string>{kAssembly, kTriangularisation, kMechanism,
                                                       check_line(c.letter, c.node)}));
}

INSTANTIATE_TEST_SUITE_P(SolutionPhase, Mechanism,
                         ::testing::Values(
                             // No support at all: the last node's equations are left without a
                             // pivot, the first of them is its Z.
                             MechanismCase{"Free", {1, 1, 1}, 'Z', 4},
                             // Held in Z at one node only: the grid still rotates about it.
                             MechanismCase{"HeldInZAtOneNode", {0, 1, 1}, 'X', 4}),
                         [](const ::testing::TestParamInfo<MechanismCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

TEST_F(SolutionPhase, SupportedSquareIsNoMechanism) {
  // The same square fully fixed at one corner: a sound structure.
  const Grid grid = square(kFixed);
  const auto records = run(grid, {grid.load_vector({{3, 1, 1.0f}})});
  EXPECT_EQ(error_count, 0);
  ASSERT_EQ(records.size(), 1u);
  // By symmetry about the diagonal 1-3, nodes 2 and 4 move alike.
  expect_relative(records[0][6], static_cast<double>(records[0][0]), 1e-5);
  EXPECT_GT(records[0][3], records[0][0]);
}

}  // namespace
}  // namespace grelha
