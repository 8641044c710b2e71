// Reading the command line, and the usage text.
#include "driver/command_line.h"

#include <optional>

#include "solver/solver_threads.h"

namespace grelha {

// Holds grelha's option table and help text, and turns the parsed arguments into a CommandLine.
// The kit splits the arguments by the table; help and version are answered at once, and the rest
// goes through command_line_of, which copies the flags, converts the values and refuses
// combinations that do not fit together. A mistake found here leaves as a UsageError. An option
// therefore lives in two places: its entry in the table, and the code below that carries it into
// the result.
const ToolCommand kGrelhaCommand{
    "grelha",
    "[options] DATAFILE",
    "       grelha\n",
    ", or grelha alone",
    "Linear-elastic static analysis of the plane grillage of the card-image data\n"
    "file DATAFILE.  Alone, grelha asks its four questions on the console (the data\n"
    "file, where the listing goes, the consistency reports, the diagram options).\n"
    "With a DATAFILE it asks nothing: the listing goes to its file, without the\n"
    "consistency reports and with the diagrams the data file asks for, unless the\n"
    "options say otherwise.  Every output goes in the directory of the data file:\n"
    "the listing NAME.L (named as the questions name it), the side files of the\n"
    "load cases and the CSV tables.\n",
    {
        {"--screen", nullptr, nullptr,
         "the listing on the screen (answer 1 to where it\n"
         "goes); an old listing file stays, or an empty one\n"
         "is created"},
        {"--reports", nullptr, nullptr, "the consistency reports in the listing (answer S)"},
        {"--no-diagrams", nullptr, nullptr,
         "ignore the requests for forces along bars of the\n"
         "data file (answer S to the diagram options)"},
        {"--csv", nullptr, nullptr,
         "the results of every load case also as CSV tables:\n"
         "NAME-CASE-displacements.csv, -end-forces.csv,\n"
         "-resultants.csv and -forces-along-bars.csv, NAME\n"
         "being the data file's name without its extension"},
        {"--csv-comma", nullptr, nullptr,
         "the CSV tables (as --csv) with a semicolon between\n"
         "fields and a decimal comma, as Portuguese, Brazilian\n"
         "and most European spreadsheets read them"},
        {"--units", "FORCE,LENGTH", "a force and a length such as kN,m",
         "the units of the data (e.g. kN,m), put in the\n"
         "headings of the CSV tables (w [m], torque [kN.m])"},
        {"--replace", nullptr, nullptr,
         "replace also the listing and the manifest that the\n"
         "run of another data file wrote (tabuleiro_v1.dat and\n"
         "tabuleiro_v2.dat both name tabuleir.L); without it\n"
         "such a run stops before it writes anything"},
        {"--case-prefix", nullptr, nullptr,
         "name the side files NAME-CASE.REA and NAME-CASE.PLO,\n"
         "so that variants of a model with the same case names\n"
         "share a folder"},
        {"--quiet", nullptr, nullptr,
         "nothing on standard output (without it the progress\n"
         "lines, one a line); not with --screen"},
        {"--threads", "N", "a number of threads",
         "solve the stiffness matrix with N threads (as\n"
         "GRELHA_THREADS)"},
    },
    "Exit status:\n"
    "  0  every load case was analysed from data without errors\n"
    "  1  the data had errors (in the geometry or in any load case), the stiffness\n"
    "     matrix could not be solved, or the results are not finite numbers; a line\n"
    "     on standard error says how many errors and where the run stopped\n"
    "  2  a failure outside the data: a missing or unreadable file, a field that is\n"
    "     not a number, a file that cannot be written, a mistake in the arguments;\n"
    "     a line on standard error names it\n",
};

namespace {

// The options that set a flag, and the flag each sets.
struct FlagOption {
  const char* name;
  // A pointer to member, so that one loop can set whichever bool field the row names.
  bool CommandLine::*flag;
};
// The names must be spelled as in the option table. A flag listed there but not here would be
// accepted and then have no effect on the CommandLine. --units and --threads carry values and are
// read separately.
constexpr FlagOption kFlagOptions[] = {
    {"--screen", &CommandLine::screen},           {"--reports", &CommandLine::reports},
    {"--no-diagrams", &CommandLine::no_diagrams}, {"--csv", &CommandLine::csv},
    {"--csv-comma", &CommandLine::csv_comma},     {"--quiet", &CommandLine::quiet},
    {"--replace", &CommandLine::replace},         {"--case-prefix", &CommandLine::case_prefix},
};

// The count of --threads, read as GRELHA_THREADS is.
int32_t thread_count(const std::string& text) {
  const int32_t count = parse_thread_count(text.c_str());
  // A result below 1 counts as a refusal. So 0 cannot come from the option, and in CommandLine it
  // keeps its one meaning, the solver's own choice.
  if (count < 1) {
    throw UsageError("--threads needs a whole number from 1 to " +
                     std::to_string(kMaxSolverThreads) + ": '" + text + "'");
  }
  return count;
}

}  // namespace

// Help and version return before command_line_of runs, so its checks do not touch them: a --help
// beside two data files still gives the help.
CommandLine parse_command_line(const std::vector<std::string>& args) {
  const ParsedCommand command = parse_options(kGrelhaCommand, args);
  CommandLine cl;
  switch (command.action) {
    case ParsedCommand::Action::kHelp:
      cl.action = CommandLine::Action::kHelp;
      return cl;
    case ParsedCommand::Action::kVersion:
      cl.action = CommandLine::Action::kVersion;
      return cl;
    case ParsedCommand::Action::kRun:
      break;
  }
  return command_line_of(command);
}

// Starts from a CommandLine whose action is the dialogue and sets kRun only after the last check.
// The order of the checks decides which mistake is reported when there are several: "--threads 0"
// without a data file complains of the count, not of the file.
CommandLine command_line_of(const ParsedCommand& command) {
  CommandLine cl;
  for (const FlagOption& f : kFlagOptions) cl.*f.flag = command.has(f.name);
  if (const std::string* threads = command.value("--threads")) cl.threads = thread_count(*threads);
  // Must come before the --units check, which looks at csv alone: "--csv-comma --units kN,m"
  // passes because csv is already set here.
  if (cl.csv_comma) cl.csv = true;
  if (const std::string* units = command.value("--units")) {
    std::string problem;
    const std::optional<Units> u = parse_units(*units, problem);
    // The text that parse_units leaves in problem becomes the whole message of the mistake.
    if (!u) throw UsageError(problem);
    if (!cl.csv) {
      throw UsageError(
          "--units names the units of the CSV tables' headings: give --csv or --csv-comma too");
    }
    cl.units = *u;
  }
  if (cl.quiet && cl.screen) {
    throw UsageError("--quiet and --screen: the listing on the screen cannot be quiet");
  }
  const std::vector<std::string>& files = command.operands;
  if (files.size() > 1) {
    // However many names are given, the first two are quoted.
    throw UsageError("more than one data file: '" + files[0] + "' and '" + files[1] + "'");
  }
  if (files.empty()) {
    // Refused because the dialogue asks for its own answers and is started without this
    // CommandLine, so the options would be lost without a word.
    if (!command.options.empty()) throw UsageError("the options need a data file");
    return cl;  // the dialogue
  }
  // An empty argument still counts as an operand, so it gets past the test for no files and has to
  // be caught here.
  if (files[0].empty()) throw UsageError("an empty data file name");
  cl.data_path = files[0];
  cl.action = CommandLine::Action::kRun;
  return cl;
}

}  // namespace grelha
