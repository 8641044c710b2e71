// The command line: without arguments the program asks its four questions;
// `grelha [options] DATAFILE` runs on the data file with the answers the
// options give, for scripts.  Also the texts of --help and of a usage
// mistake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/option_table.h"
#include "kit/units.h"

namespace grelha {

struct CommandLine {
  enum class Action {
    kDialogue,  // no argument: the four questions
    kRun,       // a data file: the analysis without questions
    kHelp,
    kVersion,
  };
  Action action = Action::kDialogue;
  std::string data_path;     // as given
  bool screen = false;       // --screen: as the answer 1
  bool reports = false;      // --reports: as the answer S to the reports
  bool no_diagrams = false;  // --no-diagrams: as the answer S to the diagrams
  bool csv = false;          // --csv: the CSV tables of every case
  bool csv_comma = false;    // --csv-comma: the tables with ';' and a decimal comma
  Units units;               // --units FORCE,LENGTH: in the tables' headings
  bool quiet = false;        // --quiet: nothing on standard output
  bool replace = false;      // --replace: another data file's listing and manifest too
  bool case_prefix = false;  // --case-prefix: side files NAME-CASE.REA, NAME-CASE.PLO
  int32_t threads = 0;       // --threads N; 0: the solver's own choice
};

// The arguments after the program name.  Options and the data file may
// come in any order; `--` ends the options, so that a data file whose
// name begins with '-' can be given.  Throws UsageError (kit/option_table.h) for an unknown
// option, a --threads without a whole number from 1 to the solver's
// largest count, a second data file, and options without a data file.
CommandLine parse_command_line(const std::vector<std::string>& args);
// The same from the options as the kit read them (neither --help nor
// --version among them).
CommandLine command_line_of(const ParsedCommand& command);

// What grelha says of itself: its usage, its option table and the exit
// statuses (kit/option_table.h).
extern const ToolCommand kGrelhaCommand;

}  // namespace grelha
