// Reading the command line, and the usage text.
#include "driver/command_line.h"

#include "solver/solver_threads.h"

namespace grelha {
namespace {

// The options that set a flag, and the flag each sets.
struct FlagOption {
  const char* name;
  // A pointer to member, so one loop can set whichever bool of CommandLine the matching row names.
  // A further plain switch needs a row in the table and a line in usage_text, not another branch.
  bool CommandLine::*flag;
};
// Names are matched whole, so "--csv=yes" fits no row and ends as an unknown option.
constexpr FlagOption kFlagOptions[] = {
    {"--screen", &CommandLine::screen},
    {"--reports", &CommandLine::reports},
    {"--no-diagrams", &CommandLine::no_diagrams},
    {"--csv", &CommandLine::csv},
};

// The count of --threads, read as GRELHA_THREADS is.
int32_t thread_count(const std::string& text) {
  const int32_t count = parse_thread_count(text.c_str());
  // Any result below 1 counts as a refusal, so the 0 that stands for the solver's own choice in
  // CommandLine::threads cannot be typed.
  if (count < 1) {
    throw UsageError("--threads needs a whole number from 1 to " +
                     std::to_string(kMaxSolverThreads) + ": '" + text + "'");
  }
  return count;
}

// Reads the option args[k] (and its value), advancing k past what it used.
// Returns false when args[k] is not an option of a run.
bool read_run_option(const std::vector<std::string>& args, size_t& k, CommandLine& cl) {
  const std::string& arg = args[k];
  for (const FlagOption& f : kFlagOptions) {
    if (arg == f.name) {
      cl.*f.flag = true;
      return true;
    }
  }
  const std::string threads = "--threads";
  if (arg == threads) {
    // Tested before k moves, because the count is the next argument and the last argument has none
    // after it.
    if (k + 1 == args.size()) throw UsageError("--threads needs a number of threads");
    // The next argument is taken as the count whatever it looks like: in "--threads VIGA.DAT" the
    // file name is refused as a number. k is left on the count, and the caller's loop steps past
    // it.
    cl.threads = thread_count(args[++k]);
    return true;
  }
  // Compares the first 10 characters with "--threads=". A bare "--threads=" passes with an empty
  // count, which thread_count refuses.
  if (arg.compare(0, threads.size() + 1, threads + "=") == 0) {
    cl.threads = thread_count(arg.substr(threads.size() + 1));
    return true;
  }
  return false;
}

}  // namespace

// One pass from left to right, in which the first mistake throws. Help and version return at once,
// so what follows them is not read, but a mistake before them still wins. Otherwise the action is
// settled after the loop, once it is known whether a data file came.
CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine cl;
  bool options_done = false;
  bool any_option = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // A lone "-" and an empty argument fall on the name side, as does everything after "--",
    // including a second "--".
    const bool is_option = !options_done && arg.size() > 1 && arg[0] == '-';
    if (!is_option) {
      // An empty data_path means that no file has been seen yet, which is why an empty name has to
      // be refused below: stored, it would pass for no file at all.
      if (!cl.data_path.empty()) {
        throw UsageError("more than one data file: '" + cl.data_path + "' and '" + arg + "'");
      }
      if (arg.empty()) throw UsageError("an empty data file name");
      cl.data_path = arg;
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "-h" || arg == "--help") {
      cl.action = CommandLine::Action::kHelp;
      return cl;
    } else if (arg == "--version") {
      cl.action = CommandLine::Action::kVersion;
      return cl;
    } else if (read_run_option(args, k, cl)) {
      // Not set by "--", so "--" alone still leads to the four questions.
      any_option = true;
    } else {
      throw UsageError("unknown option '" + arg + "'");
    }
  }
  // With neither a file nor an option of a run, the action keeps its default, kDialogue.
  if (!cl.data_path.empty()) {
    cl.action = CommandLine::Action::kRun;
  } else if (any_option) {
    throw UsageError("the options need a data file");
  }
  return cl;
}

// The tests look for the options and the exit statuses in this text and hold each line to 80
// characters.
std::string usage_text() {
  return "Usage: grelha [options] DATAFILE\n"
         "       grelha\n"
         "\n"
         "Linear-elastic static analysis of the plane grillage of the card-image data\n"
         "file DATAFILE.  Alone, grelha asks its four questions on the console (the data\n"
         "file, where the listing goes, the consistency reports, the diagram options).\n"
         "With a DATAFILE it asks nothing: the listing goes to its file, without the\n"
         "consistency reports and with the diagrams the data file asks for, unless the\n"
         "options say otherwise.  Every output goes in the directory of the data file:\n"
         "the listing NAME.L (named as the questions name it), the side files of the\n"
         "load cases and the CSV tables.\n"
         "\n"
         "Options:\n"
         "  --screen       the listing on the screen (answer 1 to where it goes); an\n"
         "                 old listing file stays, or an empty one is created\n"
         "  --reports      the consistency reports in the listing (answer S)\n"
         "  --no-diagrams  ignore the requests for forces along bars of the data file\n"
         "                 (answer S to the diagram options)\n"
         "  --csv          the results of every load case also as CSV tables:\n"
         "                 NAME-CASE-displacements.csv, -end-forces.csv, -resultants.csv\n"
         "                 and -forces-along-bars.csv, NAME being the data file's name\n"
         "                 without its extension\n"
         "  --threads N    solve the stiffness matrix with N threads (as GRELHA_THREADS)\n"
         "  -h, --help     show this text and exit\n"
         "  --version      show the version and exit\n"
         "  --             the end of the options (for a data file named -...)\n"
         "\n"
         "Exit status:\n"
         "  0  every load case was analysed from data without errors\n"
         "  1  the data had errors (in the geometry or in any load case), the stiffness\n"
         "     matrix could not be solved, or the results are not finite numbers; a line\n"
         "     on standard error says how many errors and where the run stopped\n"
         "  2  a failure outside the data: a missing or unreadable file, a field that is\n"
         "     not a number, a file that cannot be written, a mistake in the arguments;\n"
         "     a line on standard error names it\n";
}

}  // namespace grelha
