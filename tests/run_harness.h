// Runs the built program as a user does: in a scratch directory, the four
// answers of the dialogue given through a pipe, the console output, the
// diagnostics and the exit status captured.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_files.h"
#include "tests/support/records.h"
#include "tests/support/scratch_dir.h"

namespace grelha::testing {

struct RunResult {
  int status = -1;
  std::string console;  // standard output
  std::string errors;   // standard error
};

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

// Runs grelha-envelope in the current directory with the arguments given,
// TMPDIR pointing at ./tmp so that a test sees whether the run's private
// directory went away.
inline RunResult run_envelope(const std::string& arguments) {
  std::filesystem::create_directories("tmp");
  return run_captured("TMPDIR=\"$PWD/tmp\" '" + std::string(GRELHA_ENVELOPE_EXE) + "' " +
                      arguments);
}

// Runs grelha-deck in the current directory with the arguments given.
inline RunResult run_deck(const std::vector<std::string>& args) {
  std::string command = shell_quoted(GRELHA_DECK_EXE);
  for (const std::string& a : args) command += " " + shell_quoted(a);
  return run_captured(command);
}

// The four answers: data file, unit, consistency reports, annul diagrams.
inline std::string answers(const std::string& file, const std::string& unit = "",
                           const std::string& reports = "S", const std::string& annul = "N") {
  return file + "\n" + unit + "\n" + reports + "\n" + annul + "\n";
}

// The records of a listing or a console transcript (records_of).
inline std::vector<std::string> lines_of(const std::string& text) { return records_of(text); }

}  // namespace grelha::testing
