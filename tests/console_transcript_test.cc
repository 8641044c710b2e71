// The console transcript of whole runs of the continuous beam example, as
// a pipe receives it: the start-up screen, the four prompts left open for
// their answers, the progress lines of every phase and case, and the time
// line as the very last thing; with the listing on the screen, the same
// lines as the listing file gets, between the progress lines of the phases
// that still report to the console.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/run_harness.h"

namespace grelha::testing {
namespace {

const std::string kCrLf = "\r\n";

std::string blank_lines(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += kCrLf;
  return s;
}

// Start-up screen and prompts.  A prompt has no line end of its own: the
// first record of the next write (a blank one in every layout that follows
// a prompt) ends its line, so the pipe shows one blank line fewer than a
// terminal, where the user's Enter ends it.
const std::string kDialogue =
    "\r\n"
    "\r\n"
    "     VELMAR INFORMATICA S/C LTDA - ME\r\n"
    "     SISTEMA ORVAL - ANALISE DE SISTEMAS ESTRUTURAIS RETICULADOS\r\n"
    "     PROGRAMA MURTE5 - ANALISE DE GRELHAS - VERSAO JUL/97\r\n"
    "\r\n"
    "     Analise estatica linear de grelhas planas\r\n"
    "     pelo metodo da rigidez direta.\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "     Nome do arquivo de dados > "
    "\r\n"
    "\r\n"
    "\r\n"
    "     Unidade de saida dos resultados\r\n"
    "                ( 1      : tela            )\r\n"
    "                (<ENTER> : arquivo  .L     ) > "
    "\r\n"
    "\r\n"
    "     Deseja relatorios de consistencia ? (S/N) > "
    "\r\n"
    "\r\n"
    "     Deseja anular as opcoes de diagramas ? (S/N) > ";

// The progress lines of the solution phase for two load cases.
const std::string kSolutionProgress =
    "\r\n     - Montagem da matriz de rigidez\r\n\r\n"
    "\r\n     - Triangularizacao da matriz de rigidez\r\n\r\n"
    "\r\n     - Resolucao do sistema de equacoes (carregamento   1)\r\n\r\n"
    "\r\n     - Resolucao do sistema de equacoes (carregamento   2)\r\n\r\n";

// Splits the console into what comes before the time line and the time
// line itself, which must end it: two blank lines, then hours and minutes
// in blank-filled two-column fields and the seconds with two decimals.
std::string before_time_line(const std::string& console) {
  static const std::regex time_line(
      "\r\n\r\n     TEMPO TOTAL DE PROCESSAMENTO = [ 0-9][0-9]:[ 0-9][0-9]:[ 0-9][0-9]\\.[0-9]{2}"
      "\r\n$");
  std::smatch m;
  if (!std::regex_search(console, m, time_line)) {
    ADD_FAILURE() << "no time line at the end: ..."
                  << console.substr(console.size() > 120 ? console.size() - 120 : 0);
    return console;
  }
  // A run of a few hundredths of a second: 0 hours, 0 minutes.
  const std::string zero = "\r\n\r\n     TEMPO TOTAL DE PROCESSAMENTO =  0: 0:";
  EXPECT_EQ(m.str().substr(0, zero.size()), zero);
  return console.substr(0, static_cast<size_t>(m.position(0)));
}

TEST(ConsoleTranscript, WithTheListingFileTheConsoleHoldsOnlyPromptsAndProgress) {
  ScratchDir dir;
  copy_example("VIGA3.DAT");
  RunResult r = run_grelha(answers("VIGA3.DAT", "", "S", "N"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  const std::string expected = kDialogue + blank_lines(22) +
                               "     - Geracao dos dados da geometria \r\n\r\n"
                               // The final geometry reports begin a new page: a line holding "1".
                               "1\r\n     - Relatorios finais dos dados da geometria \r\n\r\n"
                               "\r\n     - Geracao dos dados do carregamento UNIFORME\r\n\r\n"
                               "\r\n     - Geracao dos dados do carregamento CONCENTR\r\n\r\n" +
                               kSolutionProgress +
                               "\r\n     - Relatorios finais do carregamento UNIFORME\r\n\r\n"
                               "\r\n     - Relatorios finais do carregamento CONCENTR\r\n\r\n";
  EXPECT_EQ(before_time_line(r.console), expected);
  // Neither the time line nor a progress line reaches the listing file.
  const std::string listing = read_file("VIGA3.L");
  EXPECT_EQ(listing.find("TEMPO TOTAL"), std::string::npos);
  EXPECT_EQ(listing.find("     - "), listing.find("     - Analise completa"));
  EXPECT_FALSE(work_files_left());
}

// The same run with the listing on the screen: the console gets, after the
// prompts, the listing file's text of the run above, with 23 blank lines
// instead of the page line before the final geometry reports and the
// solution phase's progress lines between the loading and the results; the
// listing file of the run above stays as it was.
TEST(ConsoleTranscript, WithTheListingOnTheScreenTheConsoleHoldsTheListing) {
  ScratchDir dir;
  copy_example("VIGA3.DAT");
  RunResult to_file = run_grelha(answers("VIGA3.DAT", "", "S", "N"));
  ASSERT_EQ(to_file.status, 0);
  const std::string listing = read_file("VIGA3.L");

  RunResult to_screen = run_grelha(answers("VIGA3.DAT", "1", "S", "N"));
  EXPECT_EQ(to_screen.status, 0);
  EXPECT_EQ(to_screen.errors, "");
  EXPECT_EQ(read_file("VIGA3.L"), listing);
  EXPECT_FALSE(work_files_left());

  const size_t final_reports = listing.find("\r\n     VELMAR INFORMATICA S/C LTDA\r\n");
  const size_t results =
      listing.find("\r\n     " + std::string(75, '=') + "\r\n     CARREGAMENTO: UNIFORME");
  ASSERT_NE(final_reports, std::string::npos);
  ASSERT_NE(results, std::string::npos);
  ASSERT_LT(final_reports, results);
  // The loading phase ends its part of the listing with a page line.
  EXPECT_EQ(listing.substr(results - 3, 3), "1\r\n");
  const std::string expected = kDialogue + listing.substr(0, final_reports) + blank_lines(23) +
                               listing.substr(final_reports, results - final_reports) +
                               kSolutionProgress + listing.substr(results);
  EXPECT_EQ(before_time_line(to_screen.console), expected);
}

// Without consistency reports the screen run shows the progress lines of
// the geometry and of every load case (the reports would otherwise have
// taken their place), the final reports, and the results after the
// solution phase's progress lines.
TEST(ConsoleTranscript, ScreenWithoutReportsShowsTheReadingProgressLines) {
  ScratchDir dir;
  copy_example("VIGA3.DAT");
  RunResult r = run_grelha(answers("VIGA3.DAT", "1", "N", "N"));
  EXPECT_EQ(r.status, 0);
  const std::string console = before_time_line(r.console);
  const std::string start = kDialogue + blank_lines(22) +
                            "     - Geracao dos dados da geometria \r\n\r\n" + blank_lines(23) +
                            "\r\n     VELMAR INFORMATICA S/C LTDA\r\n";
  EXPECT_EQ(console.substr(0, start.size()), start);
  EXPECT_EQ(console.find("GERACAO DO CARREGAMENTO"), std::string::npos);
  EXPECT_NE(console.find("     .250000E+08        .100000E+08        .25000E+02       "
                         ".1000E-04\r\n\r\n\r\n"
                         "\r\n     - Geracao dos dados do carregamento UNIFORME\r\n\r\n"
                         "\r\n     - Geracao dos dados do carregamento CONCENTR\r\n\r\n" +
                         kSolutionProgress + "\r\n     " + std::string(75, '=') +
                         "\r\n     CARREGAMENTO: UNIFORME"),
            std::string::npos);
  EXPECT_EQ(console.find("- Relatorios finais do carregamento"), std::string::npos);
}

}  // namespace
}  // namespace grelha::testing
