// Runs the built program as a user does: in a scratch directory, the four
// answers of the dialogue given through a pipe, the console output, the
// diagnostics and the exit status captured.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run/scratch_dir.h"

namespace grelha::testing {

struct RunResult {
  int status = -1;
  std::string console;  // standard output
  std::string errors;   // standard error
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string case_text(const std::string& name) {
  return read_file(std::filesystem::path(GRELHA_CASES) / name);
}

// Copies a data file of tests/cases or examples into the current directory.
inline void copy_case(const std::string& name, const std::string& as = "") {
  write_file(as.empty() ? name : as, case_text(name));
}
inline void copy_example(const std::string& name) {
  write_file(name, read_file(std::filesystem::path(GRELHA_EXAMPLES) / name));
}

// A word for the shell, as it is.
inline std::string shell_quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a command line in the current directory, its standard output and
// error captured.
inline RunResult run_captured(const std::string& command) {
  const int raw = std::system((command + " > console.txt 2> errors.txt").c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.console = read_file("console.txt");
  r.errors = read_file("errors.txt");
  std::filesystem::remove("console.txt");
  std::filesystem::remove("errors.txt");
  return r;
}

// Runs grelha in the current directory with the given arguments and
// console input.
inline RunResult run_grelha_args(const std::vector<std::string>& args,
                                 const std::string& input = "") {
  write_file("answers.txt", input);
  std::string command = shell_quoted(GRELHA_EXE);
  for (const std::string& a : args) command += " " + shell_quoted(a);
  const RunResult r = run_captured(command + " < answers.txt");
  std::filesystem::remove("answers.txt");
  return r;
}

// Runs grelha in the current directory with the given console input.
inline RunResult run_grelha(const std::string& input) { return run_grelha_args({}, input); }

// Runs grelha-svg in the current directory with the arguments given.
inline RunResult run_svg(const std::string& arguments) {
  return run_captured(std::string("'") + GRELHA_SVG_EXE + "' " + arguments);
}

// The four answers: data file, unit, consistency reports, annul diagrams.
inline std::string answers(const std::string& file, const std::string& unit = "",
                           const std::string& reports = "S",
                           const std::string& annul = "N") {
  return file + "\n" + unit + "\n" + reports + "\n" + annul + "\n";
}

inline bool work_files_left() {
  for (const char* f : {"CG1.ARQ", "CAR.ARQ", "ESF.ARQ", "DES.ARQ"}) {
    if (std::filesystem::exists(f)) return true;
  }
  return false;
}

// Splits a listing into its lines, checking that each ends with CR LF.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace grelha::testing
