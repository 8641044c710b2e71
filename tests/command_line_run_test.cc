// The command-line form `grelha [options] DATAFILE`, run as a script runs
// it: against the dialogue on every example (the same listing and side
// files byte for byte, the same console after the questions), a data file
// deep in folders with a long name, the help, the version, and every
// mistake in the arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/run_harness.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

const char* const kExamples[] = {"VIGA3.DAT", "LAJE.DAT", "PONTE.DAT"};

// Every file of a directory with its contents; the manifest without the
// date of its run.
std::map<std::string, std::string> files_of(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::string text = read_file(e.path());
    if (e.path().extension() == ".MAN") {
      const size_t date = text.find("\ndate ");
      if (date != std::string::npos) text.erase(date + 1, text.find('\n', date + 1) - date);
    }
    files[e.path().filename().string()] = text;
  }
  return files;
}

// Makes folder (relative, any length) the current directory, a component
// at a time.
void enter(const std::string& folder) {
  size_t start = 0;
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    fs::current_path(folder.substr(start, end - start));
    start = end + 1;
  }
}

std::vector<std::string> names_of(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The console after the last answer, without the time line (the elapsed
// time differs from run to run).
std::string after_questions(const std::string& console) {
  const std::string last_prompt = "Deseja anular as opcoes de diagramas ? (S/N) > ";
  const size_t from = console.find(last_prompt);
  return from == std::string::npos ? console : console.substr(from + last_prompt.size());
}

std::string without_time_line(const std::string& console) {
  const size_t at = console.rfind("\r\n\r\n     TEMPO TOTAL DE PROCESSAMENTO = ");
  return at == std::string::npos ? console : console.substr(0, at);
}

// The console of the dialogue as the command line shows it when the listing
// goes to its file: every line that is not blank nor a page mark, without
// its leading and trailing blanks, ended by LF.
std::string plain_lines(const std::string& console) {
  std::string plain;
  size_t start = 0;
  while (start < console.size()) {
    size_t end = console.find("\r\n", start);
    if (end == std::string::npos) end = console.size();
    const std::string record = console.substr(start, end - start);
    start = end + 2;
    const size_t first = record.find_first_not_of(' ');
    if (first == std::string::npos || record == "1") continue;
    plain += record.substr(first, record.find_last_not_of(' ') - first + 1) + "\n";
  }
  return plain;
}

std::string without_plain_time_line(const std::string& console) {
  const size_t at = console.rfind("TEMPO TOTAL DE PROCESSAMENTO = ");
  return at == std::string::npos ? console : console.substr(0, at);
}

// An option set and the answers that mean the same.
struct Form {
  std::vector<std::string> options;
  const char* unit;
  const char* reports;
  const char* annul;
};

const Form kForms[] = {
    {{}, "", "N", "N"},
    {{"--reports"}, "", "S", "N"},
    {{"--screen"}, "1", "N", "N"},
    {{"--no-diagrams"}, "", "N", "S"},
    {{"--screen", "--reports", "--no-diagrams"}, "1", "S", "S"},
    // Any count of threads gives the same bits.
    {{"--threads", "1"}, "", "N", "N"},
    {{"--threads=3", "--reports"}, "", "S", "N"},
};

bool on_screen(const Form& form) { return std::string(form.unit) == "1"; }

// The progress of a run from the command line, for a script's log: one
// line a phase and a load case, LF line ends, nothing else; --quiet none,
// and the same files.
TEST(CommandLineRun, ShowsPlainProgressLinesOrNothingWithQuiet) {
  ScratchDir dir;
  copy_case("cantilever.dat", "VIGA.DAT");
  const RunResult r = run_grelha_args({"VIGA.DAT"});
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(without_plain_time_line(r.console),
            "- Geracao dos dados da geometria\n"
            "- Relatorios finais dos dados da geometria\n"
            "- Geracao dos dados do carregamento PONTA\n"
            "- Montagem da matriz de rigidez\n"
            "- Triangularizacao da matriz de rigidez\n"
            "- Resolucao do sistema de equacoes (carregamento   1)\n"
            "- Relatorios finais do carregamento PONTA\n");
  const std::string time_line = r.console.substr(without_plain_time_line(r.console).size());
  EXPECT_EQ(time_line.rfind("TEMPO TOTAL DE PROCESSAMENTO = ", 0), 0u) << time_line;
  EXPECT_EQ(time_line.find('\n'), time_line.size() - 1) << time_line;
  const std::map<std::string, std::string> files = files_of(dir.path());

  ScratchDir quiet;
  copy_case("cantilever.dat", "VIGA.DAT");
  const RunResult q = run_grelha_args({"--quiet", "VIGA.DAT"});
  EXPECT_EQ(q.status, 0) << q.errors;
  EXPECT_EQ(q.console, "");
  EXPECT_EQ(q.errors, "");
  EXPECT_EQ(files_of(quiet.path()), files);

  const RunResult both = run_grelha_args({"--quiet", "--screen", "VIGA.DAT"});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.errors.rfind(
                "grelha: --quiet and --screen: the listing on the screen cannot be quiet\n", 0),
            0u)
      << both.errors;
}

TEST(CommandLineRun, GivesTheDialoguesListingSideFilesAndConsole) {
  for (const char* example : kExamples) {
    for (const Form& form : kForms) {
      std::string what = example;
      for (const std::string& o : form.options) what += " " + o;
      SCOPED_TRACE(what);
      ScratchDir dialogue;
      copy_example(example);
      const RunResult asked = run_grelha(answers(example, form.unit, form.reports, form.annul));
      const std::map<std::string, std::string> asked_files = files_of(dialogue.path());

      ScratchDir command;
      copy_example(example);
      std::vector<std::string> args = form.options;
      args.push_back(example);
      const RunResult given = run_grelha_args(args);
      EXPECT_EQ(given.status, 0) << given.errors;
      EXPECT_EQ(given.status, asked.status);
      EXPECT_EQ(given.errors, asked.errors);
      EXPECT_EQ(files_of(command.path()), asked_files);
      // No start-up screen and no prompts; everything after them alike,
      // as the listing's records where the listing is on the screen, else
      // as plain lines.
      if (on_screen(form)) {
        EXPECT_EQ(without_time_line(given.console),
                  without_time_line(after_questions(asked.console)));
      } else {
        EXPECT_EQ(given.console.find('\r'), std::string::npos);
        EXPECT_EQ(without_plain_time_line(given.console),
                  without_plain_time_line(plain_lines(after_questions(asked.console))));
      }
      EXPECT_EQ(given.console.find("Nome do arquivo de dados"), std::string::npos);
      EXPECT_NE(given.console.find("TEMPO TOTAL DE PROCESSAMENTO = "), std::string::npos);
    }
  }
}

// Folders with blanks, deeper than the system's limit for one path (4096),
// and a data file name of 200 characters: every output lands beside the
// data file, the listing named from the name's first characters as the
// dialogue names it, and nothing in the directory the run started in.
TEST(CommandLineRun, WritesEveryOutputBesideADataFileDeepInFolders) {
  ScratchDir start;
  std::string folder = "obras/ponte 2024";
  fs::create_directories(folder);
  const std::string level(200, 'n');
  fs::current_path(folder);
  for (int k = 0; k < 22; ++k) {
    fs::create_directory(level);
    fs::current_path(level);
    folder += "/" + level;
  }
  ASSERT_GT(folder.size(), 4096u);
  const std::string name = "tabuleiro" + std::string(185, '_') + "v2.dat";
  ASSERT_EQ(name.size(), 200u);
  copy_example("PONTE.DAT");
  fs::rename("PONTE.DAT", name);
  fs::current_path(start.path());

  const RunResult r = run_grelha_args({"--csv", folder + "/" + name});
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(names_of(start.path()), std::vector<std::string>{"obras"});
  enter(folder);
  const std::vector<std::string> outputs = names_of(".");
  const std::string listing = read_file("tabuleir.L");
  fs::current_path(start.path());
  for (const std::string& expected :
       {std::string("tabuleir.L"), std::string("PESO.REA"), std::string("PESO.PLO"),
        std::string("TREM.REA"), std::string("TREM.PLO"),
        name.substr(0, name.size() - 4) + "-PESO-forces-along-bars.csv"}) {
    EXPECT_NE(std::find(outputs.begin(), outputs.end(), expected), outputs.end()) << expected;
  }
  EXPECT_EQ(std::count_if(outputs.begin(), outputs.end(),
                          [](const std::string& n) { return n.find(".ARQ") != std::string::npos; }),
            0);

  // The same listing as the dialogue gives for the same data file.
  ScratchDir dialogue;
  copy_example("PONTE.DAT");
  run_grelha(answers("PONTE.DAT", "", "N", "N"));
  EXPECT_EQ(listing, read_file("PONTE.L"));
}

TEST(CommandLineRun, HelpAndVersionGoToStandardOutput) {
  ScratchDir dir;
  for (const char* help : {"--help", "-h"}) {
    const RunResult r = run_grelha_args({help});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.console.rfind("Usage: grelha [options] DATAFILE\n", 0), 0u) << r.console;
    for (const char* item : {"--screen", "--reports", "--no-diagrams", "--csv", "--version",
                             "Exit status:", "  0  ", "  1  ", "  2  "}) {
      EXPECT_NE(r.console.find(item), std::string::npos) << item;
    }
  }
  const RunResult v = run_grelha_args({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.console.rfind("grelha ", 0), 0u) << v.console;
  EXPECT_EQ(v.console.find('\n'), v.console.size() - 1) << v.console;
  EXPECT_TRUE(names_of(dir.path()).empty());
}

// A mistake in the arguments or a data file that cannot be read: one line,
// the usage hint, status 2, and nothing written or created, work files
// included (the data file is checked first).
TEST(CommandLineRun, MistakesAreOneLineAndTheUsageHint) {
  const std::string hint =
      "Usage: grelha [options] DATAFILE, or grelha alone; grelha --help lists the options.\n";
  const struct {
    std::vector<std::string> args;
    const char* line;
  } rows[] = {
      {{"--bogus", "VIGA.DAT"}, "grelha: unknown option '--bogus'"},
      {{"VIGA.DAT", "-x"}, "grelha: unknown option '-x'"},
      {{"VIGA.DAT", "PONTE.DAT"}, "grelha: more than one data file: 'VIGA.DAT' and 'PONTE.DAT'"},
      {{"--csv"}, "grelha: the options need a data file"},
      {{"--threads", "0", "VIGA.DAT"},
       "grelha: --threads needs a whole number from 1 to 1024: "
       "'0'"},
      {{"NADA.DAT"},
       "grelha: NADA.DAT (unit 6): cannot open the data file: No such file or "
       "directory"},
      {{"nada/VIGA.DAT"},
       "grelha: nada/VIGA.DAT (unit 6): cannot open the data file: No such "
       "file or directory"},
      {{"pasta"}, "grelha: pasta (unit 6): the data file is a directory"},
      {{"pasta/"}, "grelha: pasta/ (unit 6): the data file is a directory"},
      {{"--csv", "FILA.DAT"},
       "grelha: FILA.DAT (unit 6): the data file is a FIFO, not a regular "
       "file"},
      {{"/dev/zero"},
       "grelha: /dev/zero (unit 6): the data file is a device, not a regular "
       "file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ScratchDir dir;
    copy_example("VIGA3.DAT");
    fs::rename("VIGA3.DAT", "VIGA.DAT");
    fs::create_directory("pasta");
    ASSERT_EQ(::mkfifo("FILA.DAT", 0600), 0);
    const std::vector<std::string> before = names_of(dir.path());
    const RunResult r = run_grelha_args(row.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, std::string(row.line) + "\n" + hint);
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(names_of(dir.path()), before);
  }
}

// The statuses of the error stops, from the command line: the count line
// ends with the option that shows the messages when they were not asked.
TEST(CommandLineRun, DataErrorsEndWithStatusOneAndTheirCount) {
  const struct {
    const char* data;
    std::vector<std::string> options;
    const char* line;
  } rows[] = {
      {"stop_geometry.dat",
       {},
       "grelha: 1 error in the geometry; the run stopped after the "
       "geometry and analysed no load case; run with --reports to see "
       "the messages"},
      {"stop_geometry.dat",
       {"--reports"},
       "grelha: 1 error in the geometry; the run stopped "
       "after the geometry and analysed no load case"},
      {"early_case_error.dat",
       {"--csv"},
       "grelha: 1 error in load case 1 (RUIM); load case 1 "
       "(RUIM) was analysed from incomplete data; run with "
       "--reports to see the messages"},
      {"zero_diagonal.dat",
       {},
       "grelha: 1 error: the stiffness matrix could not be solved: nothing holds "
       "direction Y of node 2 (and 3 more directions, named on the console); the run "
       "analysed no load case"},
      // A beam along X held in Z only turns about its axis as a whole: the
      // torsion chain's last pivot vanishes, at rotation X of node 3.
      {"twisting_beam.dat",
       {},
       "grelha: 1 error: the stiffness matrix could not be solved: a mechanism, first free "
       "to move in direction X of node 3; the run analysed no load case"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ScratchDir dir;
    copy_case(row.data, "DADOS.DAT");
    std::vector<std::string> args = row.options;
    args.push_back("DADOS.DAT");
    const RunResult r = run_grelha_args(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors, std::string(row.line) + "\n");
    EXPECT_NE(r.console.find("TEMPO TOTAL DE PROCESSAMENTO"), std::string::npos);
    EXPECT_FALSE(work_files_left());
  }
}

}  // namespace
}  // namespace grelha::testing
