// The catalogue of bad inputs, run through the built program as a user
// meets them.  Every entry states what it must end in: either a data
// message in the listing and the normal end (status 1 after an error, with
// its one-line count on standard error), or one fatal line on standard
// error, status 2, the work files gone, no time line, no file of the run
// left behind, and (with the listing on the screen) nothing listed past
// the point of failure.  The base model
// (cases/bad_base.dat) uses every command of both phases once, so a fault
// can be planted in each kind of record by replacing one line.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/run_harness.h"
#include "tests/support/device_node.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kDataName[] = "BASE.DAT";
constexpr char kListingName[] = "BASE.L";

std::vector<std::string> records_of(const std::string& text) {
  std::vector<std::string> records;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    records.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return records;
}

std::string joined(const std::vector<std::string>& records, const char* line_end = "\n") {
  std::string text;
  for (const std::string& r : records) text += r + line_end;
  return text;
}

// Where in the run a fatal failure strikes, told by what the listing (with
// consistency reports) holds and must not hold yet.
enum class Stage { kDialogue, kHeadings, kPreScan, kGeometry, kGeometryDone, kLoading };

struct StageMarks {
  const char* present;  // already written
  const char* absent;   // the next thing the run would have written
};

StageMarks marks_of(Stage stage) {
  switch (stage) {
    case Stage::kDialogue:
      return {"", "VELMAR"};
    case Stage::kHeadings:
      return {"VELMAR INFORMATICA", "GERACAO DA GEOMETRIA DA GRELHA"};
    case Stage::kPreScan:
      return {"PROJETO: PROJETO BASE", "GERACAO DA GEOMETRIA DA GRELHA"};
    case Stage::kGeometry:
      return {"GERACAO DA GEOMETRIA DA GRELHA", "PARAMETROS GEOMETRICOS E ELASTICOS"};
    case Stage::kGeometryDone:
      return {"PROPRIEDADES DOS MATERIAIS", "GERACAO DO CARREGAMENTO:"};
    case Stage::kLoading:
      return {"GERACAO DO CARREGAMENTO: CASO1", "DESLOCAMENTOS NODAIS"};
  }
  return {"", ""};
}

// A work file of the run: a file or a link under a work-file name.  A
// directory of that name is not one (and must not be removed).
bool work_file_left() {
  for (const char* f : {"CG1.ARQ", "CAR.ARQ", "ESF.ARQ", "DES.ARQ"}) {
    const fs::file_status s = fs::symlink_status(f);
    if (fs::is_regular_file(s) || fs::is_symlink(s)) return true;
  }
  return false;
}

// Files a failed run must not leave: its outputs, their temporaries, its
// manifest and its lock.  `expected` are those the test put there itself.
void expect_no_output_left(const std::string& what, const std::vector<std::string>& expected = {}) {
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string n = e.path().filename().string();
    if (n == kDataName || n == "answers.txt" || n == "console.txt" || n == "errors.txt" ||
        std::find(expected.begin(), expected.end(), n) != expected.end()) {
      continue;
    }
    ADD_FAILURE() << what << ": left " << n;
  }
}

// What every fatal end must look like.
void expect_fatal_end(const RunResult& r, const std::string& what) {
  EXPECT_EQ(r.status, 2) << what << "\n" << r.errors;
  EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << what << ": " << r.errors;
  EXPECT_EQ(r.errors.rfind("grelha: ", 0), 0u) << what << ": " << r.errors;
  EXPECT_EQ(r.console.find("TEMPO TOTAL"), std::string::npos) << what;
  EXPECT_FALSE(work_file_left()) << what;
}

// The listing of a run with the listing on the screen: the console after
// the last prompt.
std::string screen_listing(const std::string& console) {
  const std::string last_prompt = "Deseja anular as opcoes de diagramas ? (S/N) > ";
  const size_t at = console.find(last_prompt);
  return at == std::string::npos ? "" : console.substr(at + last_prompt.size());
}

void expect_stage(const std::string& listing, Stage stage, const std::string& what) {
  const StageMarks m = marks_of(stage);
  EXPECT_NE(listing.find(m.present), std::string::npos) << what << ": missing " << m.present;
  EXPECT_EQ(listing.find(m.absent), std::string::npos) << what << ": has " << m.absent;
}

// ---------------------------------------------------------------------------
// Bad data records: the base model with one record replaced, or cut short
// after a record.  The diagnostic names the data file, unit 6 and the record
// (its line number), then the columns and what is wrong with them.

enum class Change { kReplace, kEndAfter };

struct DataFault {
  std::string what;
  Change change;
  std::string record;       // the record replaced, or the last one kept
  std::string replacement;  // kReplace only
  std::string diagnostic;   // after "BASE.DAT (unit 6), record N: "
  Stage stage;
};

// The faulty text and the number of the record the diagnostic must name.
std::pair<std::string, long> apply(const DataFault& f) {
  std::vector<std::string> records = records_of(case_text("bad_base.dat"));
  auto at = std::find(records.begin(), records.end(), f.record);
  EXPECT_NE(at, records.end()) << f.what << ": no record '" << f.record << "'";
  EXPECT_EQ(std::count(records.begin(), records.end(), f.record), 1) << f.what;
  if (at == records.end()) return {"", 0};
  const long number = at - records.begin() + 1;
  if (f.change == Change::kReplace) {
    *at = f.replacement;
    return {joined(records), number};
  }
  records.erase(at + 1, records.end());
  return {joined(records), number + 1};
}

const std::vector<DataFault> kDataFaults = {
    // A letter in a numeric field, first in the fields the pre-scan reads:
    // the run ends before any geometry is listed.
    {"letter in a NO node number", Change::kReplace, "        1       0.0       0.0",
     "        l       0.0       0.0", "columns 5-9: 'l' is not an integer", Stage::kPreScan},
    {"letter in a NO coordinate", Change::kReplace, "        1       0.0       0.0",
     "        1       O.0       0.0", "columns 10-19: 'O.0' is not a real number", Stage::kPreScan},
    {"letter in a NOGL coordinate", Change::kReplace,
     "        2    3    1       4.0       0.0       8.0       0.0",
     "        2    3    1       4.0       0.0       8.0       0,0",
     "columns 50-59: '0,0' is not a real number", Stage::kPreScan},
    {"letter in the second record of a NOGP pair", Change::kReplace,
     "        7    9    3       0.0       8.0       8.0       8.0",
     "        7    9    3       0.0       8.0       8.0      8.0x",
     "columns 50-59: '8.0x' is not a real number", Stage::kPreScan},
    {"letter in a BAR property number", Change::kReplace, "        2    2    3    1    0",
     "        2    2    3    I    0", "columns 20-24: 'I' is not an integer", Stage::kPreScan},
    {"letter in a BARG node increment", Change::kReplace,
     "        3    8    1    1    1    4    1    1    0",
     "        3    8    1    1    1    4    a    1    0", "columns 35-39: 'a' is not an integer",
     Stage::kPreScan},
    {"letter in a PROP area", Change::kReplace,
     "        1    1      0.12    0.0016    0.0032       0.4",
     "        1    1      0.l2    0.0016    0.0032       0.4",
     "columns 15-24: '0.l2' is not a real number", Stage::kPreScan},
    {"letter in a MATL modulus", Change::kReplace,
     "        1   2.0E+07   8.0E+06      25.0   1.0E-05",
     "        1   2.0E+O7   8.0E+06      25.0   1.0E-05",
     "columns 10-19: '2.0E+O7' is not a real number", Stage::kPreScan},
    {"letter in a RES code", Change::kReplace, "        3    1    0    0",
     "        3    1    O    0", "columns 15-19: 'O' is not an integer", Stage::kPreScan},
    {"letter in a ROT code", Change::kReplace, "        2    0    1", "        2    0    l",
     "columns 15-19: 'l' is not an integer", Stage::kPreScan},
    {"letter in a ROTG bar number", Change::kReplace, "       11   12    1    0    0",
     "       11   l2    1    0    0", "columns 10-14: 'l2' is not an integer", Stage::kPreScan},
    // Fields beyond the pre-scan's layouts are met only in the second
    // reading: the echo of the records before them is listed.
    {"letter in a PROP height", Change::kReplace,
     "        1    1      0.12    0.0016    0.0032       0.4",
     "        1    1      0.12    0.0016    0.0032      0.4m",
     "columns 45-54: '0.4m' is not a real number", Stage::kGeometry},
    {"letter in a MATL thermal coefficient", Change::kReplace,
     "        1   2.0E+07   8.0E+06      25.0   1.0E-05",
     "        1   2.0E+07   8.0E+06      25.0   1.0E-O5",
     "columns 40-49: '1.0E-O5' is not a real number", Stage::kGeometry},
    {"letter in a RES spring constant", Change::kReplace, "        3    1    0    0",
     "        3    1    0    0               k", "columns 35-44: 'k' is not a real number",
     Stage::kGeometry},
    {"letter in a RESG code", Change::kReplace, "        7    9    1    2    0    0    1000.0",
     "        7    9    1    2    0    O    1000.0", "columns 30-34: 'O' is not an integer",
     Stage::kGeometry},
    {"letter in a RESG spring constant", Change::kReplace,
     "        7    9    1    2    0    0    1000.0", "        7    9    1    2    0    0    1OOO.0",
     "columns 35-44: '1OOO.0' is not a real number", Stage::kGeometry},
    // Two decimal points, a tab typed for blanks, a number beyond 4 bytes.
    {"two decimal points", Change::kReplace,
     "        2    3    1       4.0       0.0       8.0       0.0",
     "        2    3    1       4.0       0.0      8.0.       0.0",
     "columns 40-49: '8.0.' has two decimal points", Stage::kPreScan},
    {"a tab in a numeric field", Change::kReplace, "        2    2    3    1    0",
     "        2   \t2    3    1    0",
     "columns 10-14: '\\t2' is not an integer; column 13 holds a tab, which counts as one column: "
     "type blanks in its place",
     Stage::kPreScan},
    {"a real too large for 4 bytes", Change::kReplace,
     "        1   2.0E+07   8.0E+06      25.0   1.0E-05",
     "        1   2.0E+39   8.0E+06      25.0   1.0E-05",
     "columns 10-19: '2.0E+39' is too large for a real number", Stage::kPreScan},
    // Text after a keyword in the columns that the previous section's
    // layout converts: in the pre-scan, or only in the second reading when
    // it lies beyond the pre-scan's layout.
    {"title with text in the previous layout's columns", Change::kReplace, "BARG", "BARG  gerada",
     "columns 5-9: 'ger' is not an integer", Stage::kPreScan},
    {"title with text beyond the pre-scan's columns", Change::kReplace, "MATL",
     "MATL" + std::string(45, ' ') + "concreto", "columns 45-54: 'concr' is not a real number",
     Stage::kGeometry},
    // Letters in the records of the load case: every command kind.
    {"letter in a CNO force", Change::kReplace, "        5     -10.0       0.0       0.0",
     "        5     -1O.0       0.0       0.0", "columns 10-19: '-1O.0' is not a real number",
     Stage::kLoading},
    {"letter in a CNOG node number", Change::kReplace, "        7    9    1      -1.0",
     "        7    g    1      -1.0", "columns 10-14: 'g' is not an integer", Stage::kLoading},
    {"letter in a CBR load type", Change::kReplace, "        1    1      -2.0       0.0       0.5",
     "        1    l      -2.0       0.0       0.5", "columns 10-14: 'l' is not an integer",
     Stage::kLoading},
    {"letter in a CBRG ratio", Change::kReplace,
     "        9   12    1    5      -1.0       0.0       0.0",
     "        9   12    1    5      -1.0       0.0       O.0",
     "columns 45-54: 'O.0' is not a real number", Stage::kLoading},
    {"letter in an ACE acceleration", Change::kReplace, "        3     -10.0",
     "        3    -10.0g", "columns 10-19: '-10.0g' is not a real number", Stage::kLoading},
    {"letter in an ACEG bar number", Change::kReplace, "        4    6    1     -10.0",
     "        4    6    i     -10.0", "columns 15-19: 'i' is not an integer", Stage::kLoading},
    {"letter in a TPT temperature", Change::kReplace, "        2      10.0     -10.0",
     "        2      10.0    -10.OC", "columns 20-29: '-10.OC' is not a real number",
     Stage::kLoading},
    {"letter in a TPTG temperature", Change::kReplace, "       11   12    1       5.0      -5.0",
     "       11   12    1       5.0      -5,0", "columns 30-39: '-5,0' is not a real number",
     Stage::kLoading},
    {"load keyword with text in the converted columns", Change::kReplace, "CNOG", "CNOG nos 7 a 9",
     "columns 5-9: 'nos' is not an integer", Stage::kLoading},
    // The file ending too early.
    {"end inside the headings", Change::kEndAfter, "CLIENTE DE TESTE", "", "end of file",
     Stage::kHeadings},
    {"end inside the geometry (no FIMG)", Change::kEndAfter, "       11   12    1    0    0", "",
     "end of file", Stage::kPreScan},
    {"end inside a load command (no FIMC)", Change::kEndAfter, "        3     -10.0", "",
     "end of file", Stage::kLoading},
    {"end after a load case (no FIME)", Change::kEndAfter, "FIMC", "", "end of file",
     Stage::kLoading},
};

TEST(BadInput, EveryFaultyFieldOrEarlyEndIsOneFatalLine) {
  for (const DataFault& f : kDataFaults) {
    ScratchDir dir;
    const auto [text, record] = apply(f);
    write_file(kDataName, text);
    // The listing on the screen shows how far the run got; a failed run
    // leaves no listing file.
    RunResult r = run_grelha(answers(kDataName, "1"));
    expect_fatal_end(r, f.what);
    EXPECT_EQ(r.errors, "grelha: BASE.DAT (unit 6), record " + std::to_string(record) + ": " +
                            f.diagnostic + "\n")
        << f.what;
    expect_stage(screen_listing(r.console), f.stage, f.what);
    expect_no_output_left(f.what);
  }
}

// ---------------------------------------------------------------------------
// Data messages: the program's own error text in the listing, and the
// normal end.

struct DataMessage {
  const char* what;
  const char* record;
  const char* replacement;
  const char* message;  // a line of the listing
  bool run_stops;       // the error stops the run before the results
  int status;           // 1 after an error, 0 when the record was sound
  const char* summary;  // the line on standard error, after "grelha: "
};

const DataMessage kDataMessages[] = {
    {"title in lower case", "NOGL", "nogl",
     "     ***ERRO: TITULO nogl NAO PODE SER ESPECIFICADO***", true, 1,
     "1 error in the geometry; the run stopped after the geometry and analysed no load case"},
    {"blank node number", "        1       0.0       0.0", "                0.0       0.0",
     "     ***ERRO:NO    0 ULTRAPASSOU LIMITES DO PROGRAMA***", true, 1,
     "3 errors in the geometry; the run stopped after the geometry and analysed no load case"},
    {"text after a keyword beyond the converted columns", "FIMG",
     "FIMG                          fim da geometria",
     "     I ACONTECERAM:   0 ERROS E   0 "
     "ADVERTENCIAS I",
     false, 0, ""},
    {"load keyword outside the table", "TPT", "TPX",
     "     ***ERRO: TITULO TPX  NAO PODE SER ESPECIFICADO***", false, 1,
     "1 error in load case 1 (CASO1); load case 1 (CASO1) was analysed from incomplete data"},
    {"case ended by a stray keyword", "FIMC", "FIM",
     "     ***ERRO: TITULO FIM  NAO PODE SER ESPECIFICADO***", true, 1,
     "1 error in load case 1 (CASO1); the run stopped after the load cases, the last one "
     "having errors, and analysed no load case"},
    {"FIM after a command other than TPTG", "CBR", "FIM",
     "     ***ERRO: TITULO FIM  NAO PODE SER ESPECIFICADO***", false, 1,
     "1 error in load case 1 (CASO1); load case 1 (CASO1) was analysed from incomplete data"},
};

TEST(BadInput, DataMistakesGiveTheProgramsMessageAndTheNormalEnd) {
  for (const DataMessage& m : kDataMessages) {
    ScratchDir dir;
    std::vector<std::string> records = records_of(case_text("bad_base.dat"));
    auto at = std::find(records.begin(), records.end(), std::string(m.record));
    ASSERT_NE(at, records.end()) << m.what;
    *at = m.replacement;
    write_file(kDataName, joined(records));
    RunResult r = run_grelha(answers(kDataName));
    EXPECT_EQ(r.status, m.status) << m.what << ": " << r.errors;
    EXPECT_EQ(r.errors, m.status == 0 ? std::string() : "grelha: " + std::string(m.summary) + "\n")
        << m.what;
    EXPECT_NE(r.console.find("TEMPO TOTAL DE PROCESSAMENTO"), std::string::npos) << m.what;
    EXPECT_FALSE(work_files_left()) << m.what;
    const std::string listing = read_file(kListingName);
    const std::vector<std::string> lines = lines_of(listing);
    EXPECT_NE(std::find(lines.begin(), lines.end(), m.message), lines.end())
        << m.what << ": no line '" << m.message << "'";
    // The count on standard error is the number of error messages listed.
    size_t listed = 0;
    for (size_t e = listing.find("***ERRO"); e != std::string::npos;
         e = listing.find("***ERRO", e + 1)) {
      ++listed;
    }
    EXPECT_EQ(listed, m.status == 0 ? 0u : std::stoul(m.summary)) << m.what;
    // An error in the geometry or in the last load case stops the run
    // before the results; one in an earlier case does not.
    EXPECT_EQ(r.console.find("- Relatorios finais do carregamento") == std::string::npos,
              m.run_stops)
        << m.what;
  }
}

// Values no structure has: one record of the base model with one value made
// negative.  Each is one error in the box of its phase, named by its
// property, material or bar, and the run stops before the results.
TEST(BadInput, NegativeSectionValuesModuliAndLoadedLengthsAreErrors) {
  const std::string prop = "        1    1      0.12    0.0016    0.0032       0.4";
  const std::string matl = "        1   2.0E+07   8.0E+06      25.0   1.0E-05";
  const std::string cbr = "        1    1      -2.0       0.0       0.5";
  const char* const geometry_box = "     I ACONTECERAM:   1 ERROS E   0 ADVERTENCIAS I";
  const char* const loading_box = "     I  ACONTECERAM:   1 ERROS E   0 ADVERTENCIAS   I";
  const struct {
    const std::string& record;
    std::string replacement;
    const char* message;
    const char* box;
  } cases[] = {
      {prop, "        1    1     -0.12    0.0016    0.0032       0.4",
       "     ***ERRO: AREA NEGATIVA NA PROPRIEDADE NO.  1***", geometry_box},
      {prop, "        1    1      0.12   -0.0016    0.0032       0.4",
       "     ***ERRO: INERCIA A FLEXAO NEGATIVA NA PROPRIEDADE NO.  1***", geometry_box},
      {prop, "        1    1      0.12    0.0016   -0.0032       0.4",
       "     ***ERRO: INERCIA A TORCAO NEGATIVA NA PROPRIEDADE NO.  1***", geometry_box},
      {prop, "        1    1      0.12    0.0016    0.0032      -0.4",
       "     ***ERRO: ALTURA NEGATIVA NA PROPRIEDADE NO.  1***", geometry_box},
      {matl, "        1  -2.0E+07   8.0E+06      25.0   1.0E-05",
       "     ***ERRO: MODULO LONGITUDINAL NEGATIVO NO MATERIAL NO.  1***", geometry_box},
      {matl, "        1   2.0E+07  -8.0E+06      25.0   1.0E-05",
       "     ***ERRO: MODULO TRANSVERSAL NEGATIVO NO MATERIAL NO.  1***", geometry_box},
      {cbr, "        1    1      -2.0      -0.5       0.5",
       "     ***ERRO: RAZAO C/L MENOR QUE ZERO NA BARRA    1***", loading_box},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    std::vector<std::string> records = records_of(case_text("bad_base.dat"));
    auto at = std::find(records.begin(), records.end(), c.record);
    ASSERT_NE(at, records.end()) << c.record;
    *at = c.replacement;
    write_file(kDataName, joined(records));
    RunResult r = run_grelha(answers(kDataName));
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.errors,
              c.box == geometry_box
                  ? "grelha: 1 error in the geometry; the run stopped after the geometry and "
                    "analysed no load case\n"
                  : "grelha: 1 error in load case 1 (CASO1); the run stopped after the load "
                    "cases, the last one having errors, and analysed no load case\n")
        << c.message;
    EXPECT_NE(r.console.find("TEMPO TOTAL DE PROCESSAMENTO"), std::string::npos) << c.message;
    EXPECT_FALSE(work_files_left()) << c.message;
    const std::vector<std::string> lines = lines_of(read_file(kListingName));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.message), 1) << c.message;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.box), 1) << c.message;
    EXPECT_EQ(r.console.find("- Relatorios finais do carregamento"), std::string::npos)
        << c.message;
  }
}

// ---------------------------------------------------------------------------
// Numbers too large for the 4-byte reals of the analysis: finite loads and
// coordinates whose results overflow.  The run stops before the results
// with a message on the console (an overflow or a stiffness too small to
// count) or in the geometry (a bar too long for its length to be held);
// no NaN or Inf reaches the results.

TEST(BadInput, HugeLoadsAndCoordinatesStopBeforeTheResults) {
  const char* const kOverflow =
      ": results that are not finite numbers, an overflow (the console names the load cases); "
      "the run analysed no load case";
  const char* const kUnsolvable =
      ": the stiffness matrix could not be solved: the bars hold direction Z of node 2 far too "
      "weakly; the run analysed no load case";
  const char* const kGeometry =
      " in the geometry; the run stopped after the geometry and analysed no load case";
  const std::string tip_load = "        2     -10.0";
  const std::string far_node = "        2       4.0       0.0";
  const std::string overflow =
      "     ***ERRO: ESTOURO NUMERICO NOS RESULTADOS DO CARREGAMENTO   1 (PONTA   ).\n"
      "              VERIFIQUE A GRANDEZA DAS CARGAS E DAS COORDENADAS***";
  const struct {
    const char* what;
    const std::string& record;
    std::string replacement;
    std::string console;  // consecutive lines of the console
    const char* listing;  // a line of the listing, or none
    const char* summary;  // the line on standard error, after "grelha: 1 error"
  } cases[] = {
      // The tip deflection PL^3/3EI = 2E35 fits; the end forces, formed
      // from it through the stiffness, do not.
      {"a tip load of 3E38", tip_load, "        2   -3.0E38", overflow, nullptr, kOverflow},
      // wL/2 overflows in the fixed-end actions already.
      {"a uniform load of 3E38", tip_load,
       "        2     -10.0\nCBR\n        1    1   -3.0E38       1.0       0.0", overflow, nullptr,
       kOverflow},
      {"two nodal loads of 3E38 at one node", tip_load, "        2   -3.0E38\n        2   -3.0E38",
       overflow, nullptr, kOverflow},
      // 12EI/L^3 of a 400 km bar is 6E-12: held by the bar, but below the
      // zero-diagonal threshold 1E-10.
      {"a bar of 400 km", far_node, "        2     4.0E5       0.0",
       "     ***ERRO: ELEMENTO DESPREZIVEL ( 0.600E-11) NA DIAGONAL DA MATRIZ DE RIGIDEZ.\n"
       "              VERIFIQUE COORDENADAS E PROPRIEDADES SEGUNDO Z DO NO NUM.    2***",
       nullptr, kUnsolvable},
      // dx * dx overflows: the length is infinite in 4-byte reals.
      {"a bar of 4E20", far_node, "        2    4.0E20       0.0", "",
       "     ***ERRO: BARRA    1 POSSUI COMPRIMENTO EXCESSIVO***", kGeometry},
      {"nodes 6E38 apart", far_node, "        2    3.0E38       0.0\n        1   -3.0E38       0.0",
       "", "     ***ERRO: BARRA    1 POSSUI COMPRIMENTO EXCESSIVO***", kGeometry},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    std::string data = case_text("cantilever.dat");
    const size_t at = data.find(c.record + "\n");
    ASSERT_NE(at, std::string::npos) << c.what;
    data.replace(at, c.record.size(), c.replacement);
    write_file("BALANCO.DAT", data);
    RunResult r = run_grelha(answers("BALANCO.DAT"));
    EXPECT_EQ(r.status, 1) << c.what << ": " << r.errors;
    EXPECT_EQ(r.errors, std::string("grelha: 1 error") + c.summary + "\n") << c.what;
    EXPECT_FALSE(work_files_left()) << c.what;
    EXPECT_NE(r.console.find("TEMPO TOTAL DE PROCESSAMENTO"), std::string::npos) << c.what;
    std::string console = r.console;
    console.erase(std::remove(console.begin(), console.end(), '\r'), console.end());
    EXPECT_NE(console.find(c.console), std::string::npos) << c.what << ":\n" << console;
    const std::string listing = read_file("BALANCO.L");
    if (c.listing != nullptr) {
      const std::vector<std::string> lines = lines_of(listing);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), c.listing), 1) << c.what;
    }
    EXPECT_EQ(listing.find("DESLOCAMENTOS NODAIS"), std::string::npos) << c.what;
    EXPECT_EQ(console.find("NaN"), std::string::npos) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Bad starts: the data file and the answers.

TEST(BadInput, BadDataFileOrAnswerIsOneFatalLine) {
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::string input;
    const char* diagnostic;
  } cases[] = {
      {"missing data file", [] {}, answers("NADA.DAT"),
       "grelha: NADA.DAT (unit 6): cannot open the data file: No such file or directory\n"},
      {"directory given as the data file", [] { fs::create_directory("DADOS"); }, answers("DADOS"),
       "grelha: DADOS (unit 6): the data file is a directory\n"},
      // Refused at once: the pre-scan rewinds the data file, and a FIFO
      // would wait for a writer.
      {"FIFO given as the data file", [] { ::mkfifo("FILA.DAT", 0600); }, answers("FILA.DAT"),
       "grelha: FILA.DAT (unit 6): the data file is a FIFO, not a regular file\n"},
      {"device given as the data file", [] {}, answers("/dev/null"),
       "grelha: /dev/null (unit 6): the data file is a device, not a regular file\n"},
      {"empty name", [] {}, answers(""),
       "grelha: (no name) (unit 6): no data file name was given\n"},
      {"blank name", [] {}, answers("   "),
       "grelha: (no name) (unit 6): no data file name was given\n"},
      {"empty data file", [] { write_file("VAZIO.DAT", ""); }, answers("VAZIO.DAT"),
       "grelha: VAZIO.DAT (unit 6), record 1: end of file\n"},
      {"letter in the unit answer", [] { copy_case("bad_base.dat", kDataName); },
       answers(kDataName, "l"),
       "grelha: console input (unit 5), record 2: columns 1-5: 'l' is not an integer\n"},
      {"decimal unit answer", [] { copy_case("bad_base.dat", kDataName); },
       answers(kDataName, "1.5"),
       "grelha: console input (unit 5), record 2: columns 1-5: '1.5' is not an integer\n"},
      // The answer that is missing is the record named.
      {"no answer at all", [] {}, std::string(),
       "grelha: console input (unit 5), record 1: end of file\n"},
      {"answers end after the name", [] { copy_case("bad_base.dat", kDataName); },
       std::string(kDataName) + "\n", "grelha: console input (unit 5), record 2: end of file\n"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    c.prepare();
    RunResult r = run_grelha(c.input);
    expect_fatal_end(r, c.what);
    EXPECT_EQ(r.errors, c.diagnostic) << c.what;
  }
}

// ---------------------------------------------------------------------------
// DOS line ends: the CR that ends a record is not part of it, so a file
// with CR LF reads exactly like the same file with LF, in the data file and
// in the typed answers; so does a file converted twice (CR CR LF).

TEST(BadInput, CrLfDataFileReadsExactlyLikeLf) {
  const std::vector<std::string> records = records_of(case_text("bad_base.dat"));
  const char* const outputs[] = {kListingName, "CASO1.REA", "CASO1.PLO"};
  std::vector<std::string> lf_outputs;
  std::string lf_console;
  {
    ScratchDir dir;
    write_file(kDataName, joined(records));
    RunResult r = run_grelha(answers(kDataName));
    ASSERT_EQ(r.status, 0) << r.errors;
    for (const char* f : outputs) lf_outputs.push_back(read_file(f));
    lf_console = r.console;
  }
  ASSERT_NE(lf_outputs[0].find("- Analise completa"), std::string::npos);
  // The consoles differ only in the elapsed time.
  const std::regex time_line("TEMPO TOTAL DE PROCESSAMENTO = .*");
  for (const char* line_end : {"\r\n", "\r\r\n"}) {
    ScratchDir dir;
    write_file(kDataName, joined(records, line_end));
    RunResult r = run_grelha(joined(records_of(answers(kDataName)), line_end));
    ASSERT_EQ(r.status, 0) << r.errors;
    for (size_t k = 0; k < std::size(outputs); ++k) {
      EXPECT_TRUE(read_file(outputs[k]) == lf_outputs[k]) << outputs[k] << " differs";
    }
    EXPECT_EQ(std::regex_replace(r.console, time_line, ""),
              std::regex_replace(lf_console, time_line, ""));
  }
}

// ---------------------------------------------------------------------------
// The largest numbers the fields allow.

// A continuous beam of unit spans over rigid supports at every node, node 1
// clamped, a moment M about Y at the far end, node and bar numbers up to
// 99999.  Far from the clamp the end rotational stiffness of such a beam is
// 2 sqrt(3) EI / L, and the rotation of each node is -(2 - sqrt(3)) times
// that of the next one.
std::string long_beam(int32_t last_node) {
  char nogl[80];
  std::snprintf(nogl, sizeof nogl, "    1%5d    1       0.0       0.0%10.1f       0.0", last_node,
                static_cast<double>(last_node - 1));
  char barg[80];
  std::snprintf(barg, sizeof barg, "    2%5d    1    1    1    2    1    1    0", last_node);
  char resg[80];
  std::snprintf(resg, sizeof resg, "    1%5d    1    1    0    0", last_node);
  char cno[80];
  std::snprintf(cno, sizeof cno, "%5d       0.0       0.0    1000.0", last_node);
  return std::string("VIGA CONTINUA DE 99998 VAOS\nCLIENTE DE TESTE\nVIGA LONGA\n") + "NOGL\n    " +
         nogl + "\nBAR\n        1    1    2    1    0\nBARG\n    " + barg +
         "\nPROP\n        1    1      0.12    0.0016    0.0032       0.4\n" +
         "MATL\n        1   2.0E+07   8.0E+06      25.0   1.0E-05\n" + "RESG\n    " + resg +
         "\nRES\n        1    1    1    1\nFIMG\nMOMENTO\nCNO\n    " + cno + "\nFIMC\nFIME\n";
}

// The integer that fills columns first to last (counted from 1) of a
// report line with its last digit in the last column: a table's right
// edge, where the number must stand however many digits it has.
std::optional<long> number_in_columns(const std::string& line, size_t first, size_t last) {
  if (line.size() < last || line[last - 1] < '0' || line[last - 1] > '9') return {};
  std::istringstream in(line.substr(first - 1, last - first + 1));
  long n = 0;
  std::string extra;
  if (!(in >> n) || (in >> extra)) return {};
  return n;
}

std::vector<double> numbers_in(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

// The rows of the report that starts at the heading, up to the next
// heading, by the number that ends at the column (the rows of one node or
// bar in ascending order).
std::map<long, std::vector<double>> table_rows(const std::vector<std::string>& lines,
                                               const char* heading, const char* next,
                                               size_t column) {
  std::map<long, std::vector<double>> rows;
  auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(heading) != std::string::npos;
  });
  for (; at != lines.end() && at->find(next) == std::string::npos; ++at) {
    if (const std::optional<long> n = number_in_columns(*at, 1, column)) {
      EXPECT_EQ(rows.count(*n), 0u) << heading << ": " << *at;
      rows[*n] = numbers_in(at->substr(column));
    }
  }
  return rows;
}

// Node and bar numbers of five digits take the blanks before their four
// columns: every table of the listing reads back by number.
TEST(BadInput, NodeAndBarNumbersAt99999RunAndSolve) {
  ScratchDir dir;
  write_file("VIGA.DAT", long_beam(99999));
  RunResult r = run_grelha(answers("VIGA.DAT", "", "N"));
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::vector<std::string> lines = lines_of(read_file("VIGA.L"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("****") != std::string::npos; }),
            0);

  // "(4X,I4,...)": node, x, y and the three restraint codes.
  const auto nodes = table_rows(lines, "COORDENADAS E RESTRICOES NODAIS", "CARACTERISTICAS", 8);
  ASSERT_EQ(nodes.size(), 99999u);
  EXPECT_EQ(nodes.rbegin()->first, 99999);
  EXPECT_EQ(nodes.at(99999), (std::vector<double>{99998.0, 0.0, 1.0, 0.0, 0.0}));
  EXPECT_EQ(nodes.at(10000), (std::vector<double>{9999.0, 0.0, 1.0, 0.0, 0.0}));

  // Bar k joins nodes k - 1 and k: "(6X,I4,5X,I4,6X,I1,5X,I4,...)" bar,
  // initial node, hinge, final node.
  const auto bars = table_rows(lines, "CARACTERISTICAS DAS BARRAS", "PROPRIEDADES DAS BARRAS", 10);
  ASSERT_GE(bars.size(), 99999u);
  for (long b : {10000L, 99999L}) {
    ASSERT_GE(bars.at(b).size(), 3u);
    EXPECT_EQ(bars.at(b)[0], static_cast<double>(b - 1)) << b;
    EXPECT_EQ(bars.at(b)[2], static_cast<double>(b)) << b;
  }

  // Far from the clamp the end rotational stiffness of the beam is
  // 2 sqrt(3) EI / L, and the rotation of each node is -(2 - sqrt(3))
  // times that of the next one.
  const auto displacements = table_rows(lines, "DESLOCAMENTOS NODAIS", "ESFORCOS NAS", 8);
  ASSERT_EQ(displacements.size(), 99999u);
  const double ei = 2.0e7 * 0.0016;
  const double k = 2.0 - std::sqrt(3.0);
  const std::vector<double>& last = displacements.at(99999);
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[0], 0.0);
  EXPECT_EQ(last[1], 0.0);
  EXPECT_NEAR(last[2], 1000.0 / (2.0 * std::sqrt(3.0) * ei), 2e-7);
  EXPECT_NEAR(displacements.at(99998)[2], -k * last[2], 2e-7);

  // The last span carries the moment M = 1000 at its far end and k M at
  // its near end, so a shear of (1 + k) M; "(5X,I4,9X,I4,...)" gives the
  // bar, its initial node and V M T; the next line the final node at the
  // same right edge, then V M T.
  std::map<long, std::vector<double>> end_forces;
  for (size_t n = 0; n + 1 < lines.size(); ++n) {
    const std::optional<long> bar = number_in_columns(lines[n], 1, 9);
    const std::optional<long> initial = number_in_columns(lines[n], 10, 22);
    const std::optional<long> final_node = number_in_columns(lines[n + 1], 1, 22);
    if (!bar || !initial || !final_node) continue;
    std::vector<double> row{static_cast<double>(*initial), static_cast<double>(*final_node)};
    for (const std::string& l : {lines[n], lines[n + 1]}) {
      for (double v : numbers_in(l.substr(22))) row.push_back(v);
    }
    end_forces[*bar] = row;
  }
  ASSERT_EQ(end_forces.size(), 99999u);
  const std::vector<double>& span = end_forces.at(99999);
  ASSERT_EQ(span.size(), 8u);
  EXPECT_EQ(span[0], 99998.0);
  EXPECT_EQ(span[1], 99999.0);
  EXPECT_NEAR(std::fabs(span[2]), (1.0 + k) * 1000.0, 2e-3);  // V
  EXPECT_NEAR(std::fabs(span[3]), k * 1000.0, 2e-3);          // M at 99998
  EXPECT_NEAR(std::fabs(span[6]), 1000.0, 2e-3);              // M at 99999

  // Reactions: node 99999 takes the shear of the last span, node 99998
  // that and the shear of the span before, k times smaller.
  const auto resultants = table_rows(lines, "RESULTANTES NODAIS", "SOMATORIO", 8);
  ASSERT_EQ(resultants.size(), 99999u);
  EXPECT_NEAR(resultants.at(99999)[0], (1.0 + k) * 1000.0, 2e-3);
  EXPECT_NEAR(resultants.at(99998)[0], -(1.0 + k) * (1.0 + k) * 1000.0, 2e-3);
}

// A direction that nothing holds at node 99999 is named with its number.
TEST(BadInput, ZeroDiagonalAtNode99999NamesIt) {
  ScratchDir dir;
  std::string data = long_beam(99999);
  const std::string barg = "    2" + std::to_string(99999);
  data.replace(data.find(barg), barg.size(), "    2" + std::to_string(99998));
  write_file("VIGA.DAT", data);
  RunResult r = run_grelha(answers("VIGA.DAT", "", "N"));
  const std::vector<std::string> console = lines_of(r.console);
  for (const char* letter : {"X", "Y"}) {
    const std::string line =
        std::string("              VERIFIQUE RESTRICAO SEGUNDO ") + letter + " DO NO NUM.99999***";
    EXPECT_EQ(std::count(console.begin(), console.end(), line), 1) << line;
  }
  EXPECT_EQ(read_file("VIGA.L").find("DESLOCAMENTOS NODAIS"), std::string::npos);
}

// Node 2 joined to node 99999 by one bar (node 1 is clamped, and a bar
// with a fully fixed end couples nothing): 199996 equations in a band of
// 299994, some 450 GiB.  The request is refused against the machine's
// memory before any of it is touched.
TEST(BadInput, BandBeyondTheMachinesMemoryIsRefusedBeforeItIsTouched) {
  ScratchDir dir;
  std::string data = long_beam(99999);
  const std::string bar = "        1    1    2    1    0";
  data.replace(data.find(bar), bar.size(), "        1    299999    1    0");
  write_file("VIGA.DAT", data);
  RunResult r = run_grelha(answers("VIGA.DAT", "1", "N"));
  expect_fatal_end(r, "band too large");
  EXPECT_TRUE(std::regex_search(
      r.errors, std::regex("^grelha: memory: not enough memory for the stiffness "
                           "band of 199996 x 299994 = 59997600024 8-byte terms \\(457745 "
                           "MiB\\); the machine has [0-9]+ MiB\n$")))
      << r.errors;
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 1L << 20) << "kB at most: the band was not touched";
  // The geometry was complete: its final reports are listed (on the
  // screen; a failed run leaves no listing file).
  EXPECT_NE(screen_listing(r.console).find("CARACTERISTICAS DAS BARRAS"), std::string::npos);
  EXPECT_FALSE(fs::exists("VIGA.L"));
}

// ---------------------------------------------------------------------------
// Records without an end: a device that never ends a line, or a file of
// one enormous line, is refused once a record passes 64 KiB, before the
// line takes memory.  Runs with the address space limited (except under
// AddressSanitizer, whose shadow memory needs more than the limit), and
// the children's largest resident size is checked as well.

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

RunResult run_in_small_memory(const std::string& console_input) {
  const std::string limit = kAddressSanitizer ? "" : "ulimit -v 262144 && ";
  return run_captured(limit + "'" + GRELHA_EXE + "' < " + console_input);
}

TEST(BadInput, EndlessRecordIsRefusedBeforeMemoryGrows) {
  const std::string headings = "PROJETO\nCLIENTE\nGRELHA\n";
  const struct {
    const char* what;
    std::function<void()> prepare;  // makes DADOS and answers.txt
    const char* diagnostic;         // the whole line, or its start
    bool exact;
  } cases[] = {
      {"/dev/zero as the data file",
       [] {
         fs::create_symlink("/dev/zero", "DADOS");
         write_file("answers.txt", answers("DADOS"));
       },
       "grelha: DADOS (unit 6)", false},
      {"a data file of one 1 GiB line",
       [] {
         write_file("DADOS", "");
         fs::resize_file("DADOS", 1UL << 30);  // sparse: no disk taken
         write_file("answers.txt", answers("DADOS"));
       },
       "grelha: DADOS (unit 6), record 1: a record longer than 65536 characters\n", true},
      {"a 1 GiB line after the headings",
       [&headings] {
         write_file("DADOS", headings);
         fs::resize_file("DADOS", headings.size() + (1UL << 30));
         write_file("answers.txt", answers("DADOS"));
       },
       "grelha: DADOS (unit 6), record 4: a record longer than 65536 characters\n", true},
      {"a line just over the limit",
       [&headings] {
         write_file("DADOS", headings + std::string(65537, ' ') + "\nFIMG\n");
         write_file("answers.txt", answers("DADOS"));
       },
       "grelha: DADOS (unit 6), record 4: a record longer than 65536 characters\n", true},
      {"/dev/zero as the console", [] { fs::create_symlink("/dev/zero", "answers.txt"); },
       "grelha: console input (unit 5), record 1: a record longer than 65536 characters\n", true},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    c.prepare();
    const RunResult r = run_in_small_memory("answers.txt");
    expect_fatal_end(r, c.what);
    if (c.exact) {
      EXPECT_EQ(r.errors, c.diagnostic) << c.what;
    } else {
      EXPECT_EQ(r.errors.rfind(c.diagnostic, 0), 0u) << c.what << ": " << r.errors;
    }
  }
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  // A child's high-water mark counts the copy of this process that it was
  // forked from until its exec (Linux records the old memory's mark), so
  // the bound is 64 MiB or this process's own mark, whichever is more: a
  // large test executable under the sanitizers reaches 64 MiB by itself.
  struct rusage self {};
  getrusage(RUSAGE_SELF, &self);
  EXPECT_LT(usage.ru_maxrss, std::max(64L << 10, self.ru_maxrss + 1024))
      << "kB at most: no line was held in memory";
}

// ---------------------------------------------------------------------------
// Files that cannot be written.  Root ignores the permission bits, so a
// read-only directory proves nothing in these tests; a directory standing
// where the file must be created, a full-disk device standing under an
// output's name (a node of /dev/full that root makes there: an output
// under a device's name is written in place, a link would be replaced)
// and a small file system filled up are failures that hold for root as
// well.

bool have_dev_full() { return fs::exists("/dev/full"); }

TEST(BadInput, FileThatCannotBeWrittenIsOneFatalLine) {
  const struct {
    const char* what;
    const char* name;  // made a directory, or a node of /dev/full
    bool full_disk;
    const char* diagnostic;
    Stage stage;
  } cases[] = {
      {"listing name is a directory", "BASE.L", false,
       "grelha: BASE.L (unit 3): cannot create the file: Is a directory\n", Stage::kDialogue},
      {"listing on a full disk", "BASE.L", true,
       "grelha: BASE.L (unit 3): cannot write the file: No space left on device\n",
       Stage::kDialogue},
      {"REA file name is a directory", "CASO1.REA", false,
       "grelha: CASO1.REA (unit 12): cannot create the file: Is a directory\n",
       Stage::kGeometryDone},
      {"REA file on a full disk", "CASO1.REA", true, "", Stage::kLoading},
      {"PLO file name is a directory", "CASO1.PLO", false,
       "grelha: CASO1.PLO (unit 11): cannot create the file: Is a directory\n",
       Stage::kGeometryDone},
      {"PLO file on a full disk", "CASO1.PLO", true, "", Stage::kLoading},
      {"work file name is a directory", "CG1.ARQ", false,
       "grelha: CG1.ARQ (unit 7): cannot open the file: Is a directory\n", Stage::kDialogue},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    std::string full_device;
    if (c.full_disk) {
      full_device = device_node(Device::kFull, c.name);
      if (full_device.empty()) continue;  // only root makes a device under a name
    } else {
      fs::create_directory(c.name);
    }
    copy_case("bad_base.dat", kDataName);
    // The listing on the screen shows how far the run got, but for the
    // listing file's own faults.
    const bool listing_fault = std::string(c.name) == kListingName;
    RunResult r = run_grelha(answers(kDataName, listing_fault ? "" : "1"));
    expect_fatal_end(r, c.what);
    if (c.diagnostic[0] != '\0') {
      EXPECT_EQ(r.errors, c.diagnostic) << c.what;
    } else {
      EXPECT_NE(r.errors.find(std::string("grelha: ") + c.name), std::string::npos)
          << c.what << ": " << r.errors;
      EXPECT_NE(r.errors.find("No space left on device"), std::string::npos)
          << c.what << ": " << r.errors;
    }
    // A directory or a device in the way is left as it was.
    EXPECT_TRUE(fs::exists(fs::symlink_status(c.name))) << c.what;
    expect_no_output_left(c.what, {c.name});
    if (c.full_disk) {
      EXPECT_TRUE(fs::is_character_file(full_device)) << c.what << ": the device was replaced";
    }
    expect_stage(screen_listing(r.console), c.stage, c.what);
  }
}

// A work file on a disk that fills up: a small file system of the test's
// own (a tmpfs mounted in a mount namespace of the run's shell alone, so
// that nothing outlives the test), filled before the run.  A device under
// a work file's name would not do: the run removes it and makes the work
// file anew.  Root only.
TEST(BadInput, WorkFileOnAFullDiskIsOneFatalLine) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  ScratchDir dir;
  copy_case("bad_base.dat", kDataName);
  write_file("answers.txt", answers(kDataName, "1"));
  fs::create_directory("disk");
  const std::string script =
      std::string("mount -t tmpfs -o size=64k grelha-test disk || exit 99; cd disk && cp ../") +
      kDataName + " . && { dd if=/dev/zero of=fill bs=4096 2> /dev/null; true; } && " +
      shell_quoted(GRELHA_EXE) +
      " < ../answers.txt > ../console.txt 2> ../errors.txt; echo $? > ../status.txt; "
      "ls -A > ../left.txt";
  std::system(("unshare -m sh -c " + shell_quoted(script) + " 2> /dev/null").c_str());
  if (!fs::exists("status.txt")) GTEST_SKIP() << "no tmpfs can be mounted here (unshare -m)";
  RunResult r;
  r.status = std::stoi(read_file("status.txt"));
  r.console = read_file("console.txt");
  r.errors = read_file("errors.txt");
  expect_fatal_end(r, "work file on a full disk");
  EXPECT_EQ(r.errors.rfind("grelha: CG1.ARQ (unit 7): ", 0), 0u) << r.errors;
  EXPECT_NE(r.errors.find("No space left on device"), std::string::npos) << r.errors;
  EXPECT_EQ(read_file("left.txt"), std::string(kDataName) + "\nfill\n");
  expect_stage(screen_listing(r.console), Stage::kGeometryDone, "work file on a full disk");
}

TEST(BadInput, ConsoleOnAFullDiskIsOneFatalLine) {
  if (!have_dev_full()) GTEST_SKIP() << "no /dev/full";
  ScratchDir dir;
  copy_case("bad_base.dat", kDataName);
  write_file("answers.txt", answers(kDataName));
  const std::string command =
      std::string("'") + GRELHA_EXE + "' < answers.txt > /dev/full 2> errors.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(read_file("errors.txt"),
            "grelha: standard output (unit 1): cannot write the file: No space left on device\n");
  EXPECT_FALSE(work_file_left());
}

// ---------------------------------------------------------------------------
// Case names with path separators: the side files are written in the
// current directory, each / and \ becoming '_'; two cases whose side files
// would have one name are an error.

TEST(BadInput, CaseNamesWithPathSeparatorsStayInTheCurrentDirectory) {
  ScratchDir outer;
  fs::create_directory("run");
  fs::current_path("run");
  fs::create_directory("SUB");
  std::vector<std::string> records = records_of(case_text("bad_base.dat"));
  std::replace(records.begin(), records.end(), std::string("CASO1"), std::string("../CASO"));
  // Two more cases: FIME is the last record.
  records.insert(records.end() - 1, {"SUB/C", "FIMC", "A\\B", "FIMC"});
  write_file(kDataName, joined(records));
  RunResult r = run_grelha(answers(kDataName));
  EXPECT_EQ(r.status, 0) << r.errors;
  for (const char* f :
       {".._CASO.REA", ".._CASO.PLO", "SUB_C.REA", "SUB_C.PLO", "A_B.REA", "A_B.PLO"}) {
    EXPECT_TRUE(fs::is_regular_file(f)) << f;
  }
  EXPECT_TRUE(fs::is_empty("SUB"));
  std::vector<fs::path> outside;
  for (const auto& e : fs::directory_iterator(outer.path())) outside.push_back(e.path());
  EXPECT_EQ(outside, std::vector<fs::path>{outer.path() / "run"});
  EXPECT_NE(read_file(kListingName).find("- Analise completa"), std::string::npos);
  fs::current_path(outer.path());
}

// A NUL byte cannot be part of a file name: it would cut both side-file
// names short to one and the same file, the REA data overwritten by the
// PLO records.  It becomes '_' like a path separator.
TEST(BadInput, CaseNameWithANulByteGivesTwoSideFiles) {
  ScratchDir dir;
  std::vector<std::string> records = records_of(case_text("bad_base.dat"));
  std::replace(records.begin(), records.end(), std::string("CASO1"), std::string("N\0L", 3));
  write_file(kDataName, joined(records));
  RunResult r = run_grelha(answers(kDataName));
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(fs::is_regular_file("N_L.REA"));
  EXPECT_TRUE(fs::is_regular_file("N_L.PLO"));
  EXPECT_FALSE(fs::exists("N"));
  EXPECT_NE(read_file(kListingName).find("- Analise completa"), std::string::npos);
}

TEST(BadInput, CasesWhoseSafeNamesClashAreAnError) {
  ScratchDir dir;
  std::vector<std::string> records = records_of(case_text("bad_base.dat"));
  std::replace(records.begin(), records.end(), std::string("CASO1"), std::string("A/B"));
  records.insert(records.end() - 1, {"A\\B", "FIMC"});
  write_file(kDataName, joined(records));
  RunResult r = run_grelha(answers(kDataName));
  EXPECT_EQ(r.status, 1) << r.errors;
  EXPECT_EQ(r.errors,
            "grelha: 1 error in load case 2 (A\\B); the run stopped after the load cases, the "
            "last one having errors, and analysed no load case\n");
  EXPECT_FALSE(work_files_left());
  const std::string listing = read_file(kListingName);
  EXPECT_NE(listing.find("***ERRO: CARREGAMENTO A\\B      REPETE ARQUIVOS DE CARREGAMENTO "
                         "ANTERIOR***"),
            std::string::npos);
  EXPECT_EQ(listing.find("DESLOCAMENTOS NODAIS"), std::string::npos);
}

}  // namespace
}  // namespace grelha::testing
