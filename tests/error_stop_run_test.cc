// The three places where data errors stop a run, seen from outside: after
// the geometry (its consistency box is the last thing listed), after the
// loading when its last case has errors, and after the assembly when a
// diagonal term of the stiffness is zero (a console message per zero).
// Every stop ends the run normally (the time line, no work file left) with
// status 1 and one line on standard error that counts the errors and says
// where the run stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/run_harness.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

const std::string kRule48 = std::string(48, '-');
const std::string kRule45 = std::string(45, '-');

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

long count_of(const std::string& text, const std::string& piece) {
  long n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++n;
  }
  return n;
}

std::vector<std::string> side_files() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string ext = e.path().extension().string();
    if (ext == ".REA" || ext == ".PLO") names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What the console shows after the last answer, without the time line.
std::string after_dialogue(const RunResult& r) {
  const std::string last_prompt = "Deseja anular as opcoes de diagramas ? (S/N) > ";
  size_t from = r.console.find(last_prompt);
  size_t to = r.console.rfind("\r\n\r\n     TEMPO TOTAL DE PROCESSAMENTO = ");
  if (from == std::string::npos || to == std::string::npos) return "";
  from += last_prompt.size();
  return r.console.substr(from, to - from);
}

constexpr char kReportsHint[] =
    "; answer S to the consistency reports question to see the messages";

void expect_error_end(const RunResult& r, const std::string& summary) {
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.errors, "grelha: " + summary + "\n");
  EXPECT_NE(r.console.find("TEMPO TOTAL DE PROCESSAMENTO"), std::string::npos);
  EXPECT_FALSE(work_files_left());
}

// stop_geometry.dat restrains node 9 of a three-node beam.  The error is
// met while reading, so FIMG goes straight to the box: no statistics, no
// final reports, no loading, no side files.  Without the consistency
// reports nothing at all is listed, but the error still stops the run.
TEST(ErrorStop, GeometryErrorListsOnlyTheGeometryAndItsBox) {
  for (const char* reports : {"S", "N"}) {
    SCOPED_TRACE(reports);
    ScratchDir dir;
    copy_case("stop_geometry.dat", "VIGA.DAT");
    RunResult r = run_grelha(answers("VIGA.DAT", "", reports, "N"));
    expect_error_end(r, std::string("1 error in the geometry; the run stopped after the "
                                    "geometry and analysed no load case") +
                            (std::string(reports) == "N" ? kReportsHint : ""));
    std::string progress;
    for (int k = 0; k < 22; ++k) progress += "\r\n";
    EXPECT_EQ(after_dialogue(r), progress + "     - Geracao dos dados da geometria \r\n\r\n");
    EXPECT_TRUE(side_files().empty());
    const std::string listing = read_file("VIGA.L");
    if (std::string(reports) == "N") {
      EXPECT_EQ(listing, "");
      continue;
    }
    EXPECT_EQ(count_of(listing, "***ERRO"), 1);
    EXPECT_NE(listing.find("\r\n     ***ERRO: NO    9 NAO DEFINIDO***\r\n"), std::string::npos);
    EXPECT_EQ(listing.find("PARAMETROS GEOMETRICOS"), std::string::npos);
    EXPECT_EQ(listing.find("COORDENADAS E RESTRICOES NODAIS"), std::string::npos);
    EXPECT_EQ(listing.find("CARREGAMENTO"), std::string::npos);
    EXPECT_TRUE(ends_with(listing, "     " + kRule45 +
                                       "\r\n     I FIM DA CONSISTENCIA DE DADOS DA GEOMETRIA I"
                                       "\r\n     I                                           I"
                                       "\r\n     I ACONTECERAM:   1 ERROS E   0 ADVERTENCIAS I"
                                       "\r\n     " +
                                       kRule45 + "\r\n\r\n"));
  }
}

// Two cases of a clamped beam, each with a 10 kN force at midspan; one of
// them also loads bar 7, which the beam lacks.  Only an error in the last
// case stops the run, after the loading phase: then both cases' side files
// are left in the loading form (the REA file with its first record only,
// 8 + 12 x 3 bytes; the PLO file with 528-byte records, 2 x 528 bytes).
// With the error in the first case the run goes on, and that case is
// solved with the loads it read: the same midspan deflection
// P L^3 / (192 EI) = 10 x 1000 / (192 x 32000) = 0.0016276 as the clean one.
TEST(ErrorStop, OnlyAnErrorInTheLastLoadCaseStopsTheRun) {
  const struct {
    const char* data;
    bool completes;
    const char* summary;
  } runs[] = {{"stop_last_case.dat", false,
               "1 error in load case 2 (RUIM); the run stopped after the load cases, the last "
               "one having errors, and analysed no load case"},
              {"early_case_error.dat", true,
               "1 error in load case 1 (RUIM); load case 1 (RUIM) was analysed from incomplete "
               "data"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.data);
    ScratchDir dir;
    copy_case(run.data, "VIGA.DAT");
    RunResult r = run_grelha(answers("VIGA.DAT", "", "S", "N"));
    expect_error_end(r, run.summary);
    const std::string listing = read_file("VIGA.L");
    EXPECT_EQ(count_of(listing, "\r\n     ***ERRO: BARRA    7 NAO DEFINIDA***\r\n"), 1);
    EXPECT_EQ(count_of(listing, "ACONTECERAM:   1 ERROS E   0 ADVERTENCIAS"), 1);
    const std::string progress = after_dialogue(r);
    EXPECT_NE(progress.find("- Geracao dos dados do carregamento BOM     \r\n"), std::string::npos);
    EXPECT_NE(progress.find("- Geracao dos dados do carregamento RUIM    \r\n"), std::string::npos);
    EXPECT_EQ(side_files(),
              (std::vector<std::string>{"BOM.PLO", "BOM.REA", "RUIM.PLO", "RUIM.REA"}));
    if (!run.completes) {
      EXPECT_EQ(progress.find("- Montagem da matriz de rigidez"), std::string::npos);
      EXPECT_EQ(listing.find("DESLOCAMENTOS NODAIS"), std::string::npos);
      // The last case's box ends the listing; no page line follows it.
      EXPECT_TRUE(ends_with(listing,
                            "     I  ACONTECERAM:   1 ERROS E   0 ADVERTENCIAS   I\r\n"
                            "     " +
                                kRule48 + "\r\n\r\n\r\n\r\n\r\n"));
      for (const char* c : {"BOM", "RUIM"}) {
        EXPECT_EQ(fs::file_size(std::string(c) + ".REA"), 8u + 12u * 3u) << c;
        EXPECT_EQ(fs::file_size(std::string(c) + ".PLO"), 2u * 528u) << c;
      }
      continue;
    }
    EXPECT_NE(listing.find("     - Analise completa - fim do processamento "), std::string::npos);
    EXPECT_EQ(count_of(listing,
                       "\r\n       2            -0.0016276                0.0000000  "
                       "              0.0000000\r\n"),
              2);
    for (const char* c : {"BOM", "RUIM"}) {
      EXPECT_EQ(fs::file_size(std::string(c) + ".REA"), (8u + 12u * 3u) + 3u * 24u) << c;
      EXPECT_EQ(fs::file_size(std::string(c) + ".PLO"), 2u * 544u) << c;
    }
  }
}

// zero_diagonal.dat: bars 1-2 and 2-3 along X, clamped at nodes 1 and 3,
// both hinged at node 2, so nothing holds node 2's rotation about Y; node 4
// is joined by no bar.  The four zero diagonals are named on the console
// in equation order; no case is solved, the listing ends with the page
// line of the loading phase and the side files keep the loading form.
TEST(ErrorStop, ZeroDiagonalIsNamedOnTheConsoleAndNothingIsSolved) {
  ScratchDir dir;
  copy_case("zero_diagonal.dat", "ROTULA.DAT");
  RunResult r = run_grelha(answers("ROTULA.DAT", "", "S", "N"));
  expect_error_end(r,
                   "1 error: the stiffness matrix could not be solved: nothing holds direction Y "
                   "of node 2 (and 3 more directions, named on the console); the run analysed "
                   "no load case");
  std::string messages;
  for (const char* at :
       {"Y DO NO NUM.    2", "Z DO NO NUM.    4", "X DO NO NUM.    4", "Y DO NO NUM.    4"}) {
    messages +=
        std::string("\r\n     ***ERRO: ELEMENTO NULO NA DIAGONAL DA MATRIZ DE RIGIDEZ.\r\n") +
        "              VERIFIQUE RESTRICAO SEGUNDO " + at + "***\r\n\r\n";
  }
  const std::string progress = after_dialogue(r);
  EXPECT_TRUE(ends_with(progress,
                        "\r\n     - Montagem da matriz de rigidez\r\n\r\n"
                        "\r\n     - Triangularizacao da matriz de rigidez\r\n\r\n" +
                            messages))
      << progress;
  EXPECT_EQ(progress.find("- Resolucao"), std::string::npos);

  const std::string listing = read_file("ROTULA.L");
  EXPECT_EQ(listing.find("ELEMENTO NULO"), std::string::npos);
  EXPECT_EQ(listing.find("DESLOCAMENTOS NODAIS"), std::string::npos);
  EXPECT_NE(listing.find("ACONTECERAM:   0 ERROS E   0 ADVERTENCIAS   I"), std::string::npos);
  EXPECT_TRUE(ends_with(listing, "     " + kRule48 + "\r\n\r\n\r\n\r\n\r\n1\r\n"));
  EXPECT_EQ(side_files(), (std::vector<std::string>{"CARGA.PLO", "CARGA.REA"}));
  EXPECT_EQ(fs::file_size("CARGA.REA"), 8u + 12u * 4u);
  EXPECT_EQ(fs::file_size("CARGA.PLO"), 2u * 528u);
}

}  // namespace
}  // namespace grelha::testing
