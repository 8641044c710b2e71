// The loading phase end to end: nodal loads into CAR.ARQ and the REA file,
// the statistics, the case loop's edges and the side-file names, and the
// report unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "loading/loading_state.h"
#include "tests/support/loading_test_fixture.h"

namespace grelha {
namespace {

// CNO and CNOG on restrained, sprung and free directions, loads that
// cancel, several records on one node.
TEST_F(LoadingPhaseTest, NodalLoadsReachTheLoadVectorAndTheReaFile) {
  run("NODAIS\n"
      "CNO\n" +
      data({i5(2), f10(10.0), f10(5.0), f10(0.0)}) +  // free: all kept
      data({i5(1), f10(10.0), f10(0.0), f10(3.0)}) +  // clamped: Z, Y dropped
      data({i5(4), f10(7.0), f10(2.0), f10(-2.0)}) +  // Z dropped, X+Y = 0
      data({i5(3), f10(4.0), f10(0.0), f10(0.0)}) +   // on the spring: kept
      data({i5(2), f10(-2.0), f10(0.0), f10(1.0)}) +  // adds to node 2
      "CNOG\n" + data({i5(2), i5(4), i5(2), f10(1.0), f10(0.0), f10(0.0)}) +  // 2 and 4
      data({i5(3), i5(0), i5(0), f10(1.0), f10(0.0), f10(0.0)}) +             // 3 only
      "FIMC\nFIME\n");
  EXPECT_EQ(error_count, 0);

  bool terminated = false;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  EXPECT_TRUE(terminated);
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].number, 1);
  // Equation order: node 2 Z X Y, node 3 Z X Y, node 4 X Y.
  expect_floats(cases[0].loads, {9.0f, 5.0f, 1.0f, 5.0f, 0.0f, 0.0f, 2.0f, -2.0f}, "load vector");
  // Minus the accepted loads, every node and direction.
  expect_floats(read_rea("NODAIS.REA"),
                {0.0f, 0.0f, 0.0f, -9.0f, -5.0f, -1.0f, -5.0f, 0.0f, 0.0f, 0.0f, -2.0f, 2.0f},
                "REA record");
  EXPECT_FLOAT_EQ(cases[0].action.transverse_load_sum, 14.0f);

  EXPECT_EQ(count_lines("     ATENCAO: NO "), 4);
  EXPECT_TRUE(
      has_line("     ATENCAO: NO    1 CARREGADO EM DIRECAO DE "
               "DESLOCAMENTO RESTRITO (Y)"));
  EXPECT_TRUE(has_line("               CARGA DESCONSIDERADA"));
  // The echo shows a dropped component as 0.000.
  EXPECT_TRUE(
      has_line("       4         "
               "      0.000        "
               "      2.000        "
               "     -2.000          CNO "));
  // Nodes 2 and 3 count; node 1 lost all its loads, node 4's cancel.
  EXPECT_TRUE(has_line("     NUMERO DE NOS CARREGADOS" + dots(47) + "   2"));
  EXPECT_TRUE(has_line("     NUMERO DE NOS DESCARREGADOS" + dots(44) + "   2"));
  EXPECT_TRUE(
      has_line("     NUMERO DE BARRAS CARREGADAS (EXCETO PESO PROPRIO) " + dots(21) + "   0"));
  EXPECT_TRUE(
      has_line("     NUMERO DE BARRAS DESCARREGADAS (EXCETO PESO PROPRIO) " + dots(18) + "   3"));
  EXPECT_TRUE(
      has_line("     SOMATORIO DAS FORCAS TRANSVERSAIS ATUANTES" + dots(20) + "       14.000"));
  EXPECT_TRUE(has_line("     I  ACONTECERAM:   0 ERROS E   4 ADVERTENCIAS   I"));
  EXPECT_EQ(report_lines().back(), "1") << "page eject after a clean last case";
}

TEST_F(LoadingPhaseTest, UndefinedNodesAreErrorsAndTheRestStillApplies) {
  run("CASO1\nCNOG\n" + data({i5(2), i5(6), i5(2), f10(3.0), f10(0.0), f10(0.0)}) +  // 2 4 6
      "CNO\n" + data({i5(0), f10(1.0), f10(0.0), f10(0.0)}) + "FIMC\nFIME\n");
  EXPECT_EQ(error_count, 2);
  EXPECT_EQ(count_lines("     ***ERRO: NO    6 NAO DEFINIDO***"), 1);
  EXPECT_EQ(count_lines("     ***ERRO: NO    0 NAO DEFINIDO***"), 1);
  // The echo of an undefined node shows the record's values.
  EXPECT_TRUE(
      has_line("       6               3.000              0.000"
               "              0.000          CNOG"));
  bool terminated = true;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  EXPECT_FALSE(terminated);
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_FLOAT_EQ(cases[0].loads[0], 3.0f);
  EXPECT_FLOAT_EQ(cases[0].action.transverse_load_sum, 3.0f);
}

// The loading section's edges, each as the whole section after FIMG.
struct LoopCase {
  const char* name;
  std::string section;
  std::vector<std::string> case_names;
  bool terminated;
  int32_t errors_after;
  std::vector<int32_t> case_errors;  // in the phase's outcome, case by case
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class CaseLoopTest : public LoadingPhaseTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(CaseLoopTest, CasesTerminatorAndErrorCount) {
  const LoopCase& c = GetParam();
  run(c.section);
  EXPECT_EQ(error_count, c.errors_after);
  bool terminated = false;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  EXPECT_EQ(terminated, c.terminated);
  ASSERT_EQ(cases.size(), c.case_names.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(cases[k].number, static_cast<int32_t>(k + 1));
    EXPECT_EQ(cases[k].action.case_name, c.case_names[k]);
  }
  ASSERT_EQ(outcome.cases.size(), c.case_names.size());
  for (size_t k = 0; k < outcome.cases.size(); ++k) {
    EXPECT_EQ(outcome.cases[k].case_number, static_cast<int32_t>(k + 1));
    EXPECT_EQ(outcome.cases[k].case_name, c.case_names[k]);
    EXPECT_EQ(outcome.cases[k].error_count, c.case_errors[k]) << "case " << k + 1;
  }
  EXPECT_EQ(outcome.stops_run(), c.errors_after > 0);
  const std::vector<std::string> lines = report_lines();
  const bool page_eject = !lines.empty() && lines.back() == "1";
  EXPECT_EQ(page_eject, c.terminated);
}

const LoopCase kLoopCases[] = {
    {"FimeRightAfterFimg", "FIME\n", {}, true, 0, {}},
    {"FimeWithMoreCharacters", "FIME2\n", {}, true, 0, {}},
    {"CaseNamedFimc", "FIMC\nFIMC\nFIME\n", {"FIMC    "}, true, 0, {0}},
    {"CleanCases", "CASO1\nFIMC\nCASO2\nFIMC\nFIME\n", {"CASO1   ", "CASO2   "}, true, 0, {0, 0}},
    // The records after a mistyped keyword are read as the next case.
    {"MistypedKeywordInEarlierCase",
     "CASO1\nCNOX\nCASO2\nFIMC\nFIME\n",
     {"CASO1   ", "CASO2   "},
     true,
     0,
     {1, 0}},
    {"MistypedKeywordInLastCase",
     "CASO1\nFIMC\nCASO2\nCNOX\nFIME\n",
     {"CASO1   ", "CASO2   "},
     false,
     1,
     {0, 1}},
    // "FIM " ends only TPTG; after TPT it is a keyword outside the table and
    // the following FIMC names the next case.
    {"FimAfterTpt",
     "CASO1\nTPT\n" + data({i5(1), f10(0.0), f10(10.0)}) + "FIM \nFIMC\nFIMC\nFIME\n",
     {"CASO1   ", "FIMC    "},
     true,
     0,
     {1, 0}},
    {"FimEndsTptg",
     "CASO1\nTPTG\n" + data({i5(1), i5(3), i5(1), f10(0.0), f10(10.0)}) + "FIM \nFIMC\nFIME\n",
     {"CASO1   "},
     true,
     0,
     {0}},
    // Side files repeated from an earlier case stop the run, wherever the
    // repeating case is.
    {"SameNameInLastCase",
     "CASO1\nFIMC\nCASO1\nFIMC\nFIME\n",
     {"CASO1   ", "CASO1   "},
     false,
     1,
     {0, 1}},
    {"SameNameInEarlierCase",
     "CASO1\nFIMC\nCASO1\nFIMC\nCASO2\nFIMC\nFIME\n",
     {"CASO1   ", "CASO1   ", "CASO2   "},
     false,
     1,
     {0, 1, 0}},
    {"SameFilesAfterSeparator",
     "A/B\nFIMC\nA_B\nFIMC\nFIME\n",
     {"A/B     ", "A_B     "},
     false,
     1,
     {0, 1}},
    {"SameFilesUpToABlank",
     "CASO 1\nFIMC\nCASO 2\nFIMC\nFIME\n",
     {"CASO 1  ", "CASO 2  "},
     false,
     1,
     {0, 1}},
    // Names that differ in letter case only are one file where the file
    // system ignores the case, two files where it does not.
#ifdef _WIN32
    {"SameFilesInAnotherLetterCase",
     "CASO1\nFIMC\ncaso1\nFIMC\nFIME\n",
     {"CASO1   ", "caso1   "},
     false,
     1,
     {0, 1}},
#else
    {"OtherFilesInAnotherLetterCase",
     "CASO1\nFIMC\ncaso1\nFIMC\nFIME\n",
     {"CASO1   ", "caso1   "},
     true,
     0,
     {0, 0}},
#endif
};

INSTANTIATE_TEST_SUITE_P(Sections, CaseLoopTest, ::testing::ValuesIn(kLoopCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoadingPhaseTest, RepeatedSideFilesNameTheCase) {
  run("CASO1\nFIMC\nCASO1\nCNO\n" + data({i5(2), f10(1.0)}) + "FIMC\nFIME\n");
  EXPECT_EQ(count_lines("     ***ERRO: CARREGAMENTO CASO1    REPETE ARQUIVOS DE "
                        "CARREGAMENTO ANTERIOR***"),
            1);
  EXPECT_TRUE(has_line("               ARQUIVOS: CASO1.REA      CASO1.PLO     "));
  EXPECT_EQ(count_lines("     I  ACONTECERAM:   1 ERROS E   0 ADVERTENCIAS   I"), 1);
  EXPECT_EQ(error_count, 1);
}

TEST_F(LoadingPhaseTest, SideFilesStayInTheCurrentDirectory) {
  run("../CASO\nFIMC\nCASO\\X\nFIMC\nFIME\n");
  EXPECT_EQ(error_count, 0);
  for (const char* name : {".._CASO.REA", ".._CASO.PLO", "CASO_X.REA", "CASO_X.PLO"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "CASO.REA"));
  bool terminated = false;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[0].action.rea_name, ".._CASO.REA   ");
  EXPECT_EQ(cases[0].action.plo_name, ".._CASO.PLO   ");
  EXPECT_EQ(cases[1].action.case_name, "CASO\\X  ");
}

// A PLO file left by an earlier run of a larger model is emptied, so that
// the file holds this case's bars only.
TEST_F(LoadingPhaseTest, PloFileOfAnEarlierRunIsEmptiedNotOverlaid) {
  {
    std::ofstream old("CASO1.PLO", std::ios::binary);
    old << std::string(10 * kLoadingStationBytes, 'x');
  }
  run("CASO1\nFIMC\nFIME\n");
  EXPECT_EQ(std::filesystem::file_size("CASO1.PLO"), kBars * kLoadingStationBytes);
}

TEST_F(LoadingPhaseTest, SearchForFimgLooksAtColumnsOneToFourFromTheStart) {
  // A project record beginning with FIMG ends the geometry at once.
  run_file("FIMGX PROJETO\nCASO1\nFIMC\nFIME\nFIMG\nNAO LIDO\n");
  bool terminated = false;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  EXPECT_TRUE(terminated);
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].action.case_name, "CASO1   ");
}

TEST_F(LoadingPhaseTest, NoFimgReturnsQuietlyWithNothingWritten) {
  run_file("PROJETO\nNO\n");
  EXPECT_EQ(error_count, 0);
  EXPECT_TRUE(outcome.cases.empty());
  EXPECT_EQ(io.console.contents(), "");
  io.load_file.rewind();
  io.action_file.rewind();
  EXPECT_THROW(read_case_number(io.load_file), FatalError);
  EXPECT_THROW(read_case_number(io.action_file), FatalError);
}

TEST_F(LoadingPhaseTest, LoadingSectionWithoutFimeIsFatal) {
  EXPECT_THROW(run("CASO1\nFIMC\n"), FatalError);
}

TEST_F(LoadingPhaseTest, SmallTransverseSumIsWrittenAsZero) {
  run("CASO1\nCNO\n" + data({i5(2), f10(0.0004)}) + "FIMC\nCASO2\nCNO\n" +
      data({i5(2), f10(-0.002)}) + "FIMC\nFIME\n");
  bool terminated = false;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[0].action.transverse_load_sum, 0.0f);
  EXPECT_FLOAT_EQ(cases[1].action.transverse_load_sum, -0.002f);
  EXPECT_FLOAT_EQ(cases[0].loads[0], 0.0004f) << "the load itself stays";
  EXPECT_EQ(
      count_lines("     SOMATORIO DAS FORCAS TRANSVERSAIS ATUANTES" + dots(20) + "        0.000"),
      1);
}

// Where the lines go: the progress line to the console unless the reports
// are on the console; the reports to the report unit.
TEST_F(LoadingPhaseTest, ReportUnitRouting) {
  struct Row {
    int32_t report_unit;
    bool progress_on_console;
    bool heading_on_console;
    bool heading_on_listing;
  };
  const Row rows[] = {{0, true, false, false}, {1, false, true, false}, {3, true, false, true}};
  for (const Row& row : rows) {
    ScratchDir scratch;
    std::istringstream input;
    RunIo run_io(input);
    header.report_unit = row.report_unit;
    run_io.open_work_files();
    write_geometry_header(run_io.geometry_file, header);
    write_spring_record(run_io.geometry_file, springs);
    for (const BarRecord& b : bars) write_bar_record(run_io.geometry_file, b);
    run_io.use_data_text(geometry_text() + "CASO1\nFIMC\nFIME\n", "TESTE.DAT");
    loading_phase(run_io, phase_input());
    const std::string progress = "     - Geracao dos dados do carregamento CASO1   ";
    const std::string heading =
        "     GERACAO DO CARREGAMENTO: CASO1        ( GRELHA: GRELHA DE TESTE      )";
    const std::vector<std::string> console = split(run_io.console.contents());
    const std::vector<std::string> listing = split(run_io.listing.contents());
    auto has = [](const std::vector<std::string>& v, const std::string& l) {
      return std::find(v.begin(), v.end(), l) != v.end();
    };
    EXPECT_EQ(has(console, progress), row.progress_on_console) << row.report_unit;
    EXPECT_EQ(has(console, heading), row.heading_on_console) << row.report_unit;
    EXPECT_EQ(has(listing, heading), row.heading_on_listing) << row.report_unit;
  }
}

}  // namespace
}  // namespace grelha
