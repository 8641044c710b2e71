// Bar loads, self weights and temperatures through the data file: the
// ratio and type tests, the marks of loaded bars, no actions after an
// error, and the files of the case read back as the results phase does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/loading_test_fixture.h"

namespace grelha {
namespace {

std::string loaded_bars_line(int n) {
  char count[8];
  std::snprintf(count, sizeof count, "%4d", n);
  return "     NUMERO DE BARRAS CARREGADAS (EXCETO PESO PROPRIO) " + dots(21) + count;
}

// A force at the middle of bar 2 and a uniform load over bar 1: CAR.ARQ,
// ESF.ARQ, the REA file and the PLO file of the case.
TEST_F(LoadingPhaseTest, BarLoadsReachEveryFileOfTheCase) {
  run("BARRAS\nCBR\n" + data({i5(2), i5(1), f10(10.0), f10(0.0), f10(0.5)}) + "CBRG\n" +
      data({i5(1), i5(0), i5(0), i5(1), f10(2.0), f10(1.0), f10(0.0)}) + "FIMC\nFIME\n");
  EXPECT_EQ(error_count, 0);
  bool terminated = false;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  EXPECT_TRUE(terminated);
  ASSERT_EQ(cases.size(), 1u);

  // Node 2 takes the final end of bar 1 (wL/2, +wL^2/12) and the initial
  // end of bar 2 (P/2, -PL/8); node 3 the final end of bar 2.  Node 4 and
  // the clamped node 1 have no equation for what they get.
  const float m_uniform = 50.0f / 3.0f;
  expect_floats(cases[0].loads, {15.0f, 0.0f, m_uniform - 12.5f, 5.0f, 0.0f, 12.5f, 0.0f, 0.0f},
                "load vector");

  const ActionRecord& a = cases[0].action;
  EXPECT_EQ(a.plo_name, "BARRAS.PLO    ");
  EXPECT_EQ(a.rea_name, "BARRAS.REA    ");
  EXPECT_EQ(a.case_name, "BARRAS  ");
  EXPECT_FLOAT_EQ(a.transverse_load_sum, 30.0f);
  EXPECT_EQ(a.bar_count, kBars);
  EXPECT_EQ(a.diagram_flag, 1) << "bar 2 asks for its diagram";
  expect_floats(a.bar_end_actions,
                {-10.0f, m_uniform, 0.0f, 10.0f, m_uniform, 0.0f,  //
                 -5.0f, 12.5f, 0.0f, 5.0f, 12.5f, 0.0f,            //
                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                "bar end actions");

  // Bar actions are not nodal loads: the REA record stays zero.
  expect_floats(read_rea("BARRAS.REA"), std::vector<float>(12, 0.0f), "REA");

  EXPECT_EQ(std::filesystem::file_size(dir.path() / "BARRAS.PLO"), kBars * kLoadingStationBytes);
  const LoadingStations s1 = read_plo("BARRAS.PLO", 1);
  const LoadingStations s2 = read_plo("BARRAS.PLO", 2);
  const LoadingStations s3 = read_plo("BARRAS.PLO", 3);
  EXPECT_FLOAT_EQ(s1.shear[10], 20.0f);
  EXPECT_FLOAT_EQ(s1.moment[5], -25.0f);
  EXPECT_FLOAT_EQ(s2.shear[5], 0.0f);
  EXPECT_FLOAT_EQ(s2.shear[6], 10.0f);
  EXPECT_FLOAT_EQ(s2.moment[5], -25.0f);
  for (int k = 0; k < kStationCount; ++k) {
    EXPECT_EQ(s3.shear[static_cast<size_t>(k)], 0.0f);
    EXPECT_EQ(s3.moment[static_cast<size_t>(k)], 0.0f);
    EXPECT_EQ(s1.torque[static_cast<size_t>(k)], 0.0f);
  }
  EXPECT_TRUE(has_line(loaded_bars_line(2)));
  // The echo of a bar load.
  const std::string gap6(6, ' ');
  EXPECT_TRUE(has_line("        2" + std::string(8, ' ') + " 1" + gap6 + "    10.0000" + gap6 +
                       "    0.000" + gap6 + "    0.500" + std::string(10, ' ') + "CBR "));
}

TEST_F(LoadingPhaseTest, RatioTestsAreIndependentAndCountedPerBar) {
  run("CASO1\nCBRG\n" + data({i5(1), i5(3), i5(1), i5(1), f10(5.0), f10(1.5), f10(0.0)}) +
      data({i5(2), i5(5), i5(1), i5(1), f10(5.0), f10(1.0), f10(0.0)}) + "CBR\n" +
      data({i5(1), i5(1), f10(5.0), f10(0.5), f10(-0.1)}) +
      data({i5(1), i5(1), f10(5.0), f10(0.5), f10(0.6)}) +
      data({i5(2), i5(1), f10(5.0), f10(0.5), f10(0.5)}) + "FIMC\nFIME\n");
  // 3 bars x 2 (C/L and the sum) + bars 4 and 5 undefined + I/L + the sum.
  EXPECT_EQ(error_count, 10);
  EXPECT_EQ(count_lines("     ***ERRO:RAZAO C/L MAIOR QUE 1.0 NA BARRA "), 3);
  EXPECT_EQ(count_lines("     ***ERRO: DISTRIBUICAO DA CARGA EXCEDE LIMITE FISICO "
                        "DA BARRA "),
            4);
  EXPECT_EQ(count_lines("     ***ERRO: RAZAO I/L MENOR QUE ZERO OU MAIOR QUE 1 NA "
                        "BARRA    1***"),
            1);
  EXPECT_EQ(count_lines("     ***ERRO: BARRA    4 NAO DEFINIDA***"), 1);
  EXPECT_EQ(count_lines("     ***ERRO: BARRA    5 NAO DEFINIDA***"), 1);
  EXPECT_TRUE(has_line("     I  ACONTECERAM:  10 ERROS E   0 ADVERTENCIAS   I"));
  // Marked although rejected; the undefined bars are not counted.
  EXPECT_TRUE(has_line(loaded_bars_line(3)));
  bool terminated = true;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  EXPECT_FALSE(terminated);
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].action.bar_end_actions, std::vector<float>(18, 0.0f));
  EXPECT_EQ(cases[0].action.transverse_load_sum, 0.0f);
}

// A negative C/L is an error of its own, counted with the other tests of
// the record; C/L = 0 (a concentrated load) is none.
TEST_F(LoadingPhaseTest, NegativeLoadedLengthIsRejected) {
  run("CASO1\nCBR\n" + data({i5(1), i5(1), f10(10.0), f10(-0.5), f10(0.0)}) +
      data({i5(2), i5(1), f10(10.0), f10(-0.0), f10(1.0)}) + "CBRG\n" +
      data({i5(2), i5(3), i5(1), i5(3), f10(1.0), f10(-2.0), f10(-0.1)}) + "FIMC\nFIME\n");
  // Bar 1: C/L; bars 2 and 3: C/L and I/L each.
  EXPECT_EQ(error_count, 5);
  EXPECT_EQ(count_lines("     ***ERRO: RAZAO C/L MENOR QUE ZERO NA BARRA    1***"), 1);
  EXPECT_EQ(count_lines("     ***ERRO: RAZAO C/L MENOR QUE ZERO NA BARRA    2***"), 1);
  EXPECT_EQ(count_lines("     ***ERRO: RAZAO C/L MENOR QUE ZERO NA BARRA    3***"), 1);
  EXPECT_EQ(count_lines("     ***ERRO: RAZAO I/L MENOR QUE ZERO OU MAIOR QUE 1 NA "
                        "BARRA "),
            2);
  EXPECT_TRUE(has_line("     I  ACONTECERAM:   5 ERROS E   0 ADVERTENCIAS   I"));
  EXPECT_TRUE(has_line(loaded_bars_line(3)));
  bool terminated = true;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  ASSERT_EQ(cases.size(), 1u);
  for (float v : cases[0].action.bar_end_actions) EXPECT_EQ(v, 0.0f);
}

// Type 4 needs a section that a bar-load record does not have.
TEST_F(LoadingPhaseTest, TemperatureTypeOnBarLoadIsRejected) {
  run("CASO1\nCBR\n" + data({i5(1), i5(4), f10(10.0), f10(0.5), f10(0.0)}) + "FIMC\nFIME\n");
  EXPECT_EQ(error_count, 1);
  EXPECT_TRUE(
      has_line("     ***ERRO: TIPO DE CARGA 4 NAO PODE SER ESPECIFICADO NA "
               "BARRA    1***"));
  EXPECT_TRUE(has_line(loaded_bars_line(1)));
  bool terminated = true;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  ASSERT_EQ(cases.size(), 1u);
  for (float v : cases[0].action.bar_end_actions) EXPECT_EQ(v, 0.0f);
  for (float v : cases[0].loads) EXPECT_EQ(v, 0.0f);
}

TEST_F(LoadingPhaseTest, NoBarActionsAfterTheFirstErrorButNodalLoadsStill) {
  run("CASO1\nCBR\n" + data({i5(1), i5(1), f10(10.0), f10(0.0), f10(0.5)}) +
      data({i5(2), i5(1), f10(10.0), f10(0.0), f10(1.5)}) +  // I/L and the sum
      data({i5(3), i5(1), f10(10.0), f10(0.0), f10(0.5)}) + "ACE\n" + data({i5(3), f10(1.0)}) +
      "TPT\n" + data({i5(3), f10(0.0), f10(10.0)}) + "CNO\n" + data({i5(2), f10(7.0)}) + "FIMC\n" +
      // The next case starts clean.
      "CASO2\nCBR\n" + data({i5(3), i5(1), f10(10.0), f10(0.0), f10(0.5)}) + "FIMC\nFIME\n");
  EXPECT_EQ(error_count, 0);
  bool terminated = false;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  EXPECT_TRUE(terminated);
  ASSERT_EQ(cases.size(), 2u);
  const std::vector<float>& first = cases[0].action.bar_end_actions;
  expect_floats({first.begin(), first.begin() + 6}, {-5.0f, 12.5f, 0.0f, 5.0f, 12.5f, 0.0f},
                "bar 1, before the error");
  EXPECT_EQ(std::vector<float>(first.begin() + 6, first.end()), std::vector<float>(12, 0.0f));
  // Bar 1's force and the nodal load; no self weight of bar 3.
  EXPECT_FLOAT_EQ(cases[0].action.transverse_load_sum, 17.0f);
  expect_floats(cases[0].loads, {12.0f, 0.0f, 12.5f, 0, 0, 0, 0, 0}, "case 1");
  EXPECT_EQ(count_lines(loaded_bars_line(3)), 1);
  EXPECT_EQ(count_lines("     I  ACONTECERAM:   2 ERROS E   0 ADVERTENCIAS   I"), 1);

  // Bar 3 (hinged at node 4) in the clean case: the propped cantilever.
  const std::vector<float>& second = cases[1].action.bar_end_actions;
  expect_floats({second.begin() + 12, second.end()}, {-6.875f, 18.75f, 0.0f, 3.125f, 0.0f, 0.0f},
                "bar 3, case 2");
  EXPECT_EQ(count_lines(loaded_bars_line(1)), 1) << "the marks of case 1 are gone";
}

TEST_F(LoadingPhaseTest, SelfWeightIsAUniformLoadThatDoesNotMarkTheBar) {
  run("PESO\nACE\n" + data({i5(1), f10(1.0)}) + "ACEG\n" + data({i5(2), i5(3), i5(1), f10(-1.0)}) +
      data({i5(7), i5(0), i5(0), f10(1.0)}) + "FIMC\nFIME\n");
  EXPECT_EQ(error_count, 1) << "bar 7";
  EXPECT_EQ(count_lines("     ***ERRO: BARRA    7 NAO DEFINIDA***"), 1);
  // The echo shows the acceleration typed, not the load.
  EXPECT_TRUE(
      has_line("        1" + std::string(28, ' ') + "      1.00" + std::string(29, ' ') + "ACE "));
  EXPECT_TRUE(has_line(loaded_bars_line(0)));
  bool terminated = true;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  ASSERT_EQ(cases.size(), 1u);
  // q = 1 x 25 x 0.12 = 3 on bar 1, before the error; bars 2 and 3 too,
  // with q = -3; the error comes with bar 7 only.
  EXPECT_FLOAT_EQ(cases[0].action.transverse_load_sum, 30.0f - 60.0f);
  expect_floats(
      {cases[0].action.bar_end_actions.begin(), cases[0].action.bar_end_actions.begin() + 6},
      {-15.0f, 25.0f, 0.0f, 15.0f, 25.0f, 0.0f}, "bar 1");
}

// A temperature difference of 10 gives m = I E alpha dT / h = 8 on every bar;
// bar 3, hinged at node 4, carries 1.5 m at node 3 and the couple 1.5 m / L.
TEST_F(LoadingPhaseTest, TemperatureSeriesEndedByFim) {
  run("TEMPER\nTPTG\n" + data({i5(1), i5(3), i5(1), f10(0.0), f10(10.0)}) + "FIM \nFIMC\nFIME\n");
  EXPECT_EQ(error_count, 0);
  EXPECT_TRUE(has_line(loaded_bars_line(3)));
  EXPECT_TRUE(has_line("        3" + std::string(15, ' ') + "     0.00" + std::string(16, ' ') +
                       "    10.00" + std::string(18, ' ') + "TPTG"));
  bool terminated = false;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  EXPECT_TRUE(terminated);
  ASSERT_EQ(cases.size(), 1u);
  expect_floats(cases[0].action.bar_end_actions,
                {0, 8, 0, 0, 8, 0, 0, 8, 0, 0, 8, 0, -1.2f, 12, 0, -1.2f, 0, 0}, "end actions");
  // Node 2: the moments of bars 1 and 2 cancel; node 3: +8 of bar 2, -12
  // of bar 3 and its shear.
  expect_floats(cases[0].loads, {0, 0, 0, 1.2f, 0, -4.0f, 0, 0}, "load vector");
  EXPECT_EQ(cases[0].action.transverse_load_sum, 0.0f);
  // Temperatures have no station values.
  const LoadingStations s = read_plo("TEMPER.PLO", 3);
  for (float v : s.moment) EXPECT_EQ(v, 0.0f);
}

// The end moments of a temperature divide by the section height: a zero
// height is an error of the case, not an infinite moment.
TEST_F(LoadingPhaseTest, TemperatureOnASectionWithoutHeightIsAnError) {
  header.prop_height[0] = 0.0f;
  run("TEMPER\nTPT\n" + data({i5(2), f10(0.0), f10(10.0)}) + "FIMC\nFIME\n");
  EXPECT_EQ(error_count, 1);
  EXPECT_TRUE(has_line("     ***ERRO: ALTURA NULA NA PROPRIEDADE  1 DA BARRA    2***"));
  EXPECT_TRUE(has_line(loaded_bars_line(1)));
  bool terminated = false;
  const std::vector<CaseOnFile> cases = read_cases(terminated);
  EXPECT_FALSE(terminated);
  ASSERT_EQ(cases.size(), 1u);
  for (float v : cases[0].action.bar_end_actions) EXPECT_EQ(v, 0.0f);
}

TEST_F(LoadingPhaseTest, BarsCountOnceHoweverOftenLoaded) {
  run("CASO1\nCBR\n" + data({i5(2), i5(1), f10(1.0), f10(0.0), f10(0.5)}) +
      data({i5(2), i5(3), f10(1.0), f10(0.0), f10(0.5)}) + "TPT\n" +
      data({i5(2), f10(5.0), f10(5.0)}) + "FIMC\nFIME\n");
  EXPECT_TRUE(has_line(loaded_bars_line(1)));
  EXPECT_TRUE(
      has_line("     NUMERO DE BARRAS DESCARREGADAS (EXCETO PESO PROPRIO) " + dots(18) + "   2"));
}

}  // namespace
}  // namespace grelha
