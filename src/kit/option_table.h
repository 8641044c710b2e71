// The command line of every executable (grelha, grelha-svg,
// grelha-envelope): a table of its options, each once with its spellings,
// whether it takes a value and its help line, read by one parser, so that
// `--opt VALUE` and `--opt=VALUE`, `--`, `-h`/`--help` and `--version`
// work alike in all three, with the same messages, usage hint and usage
// layout.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace grelha {

// One option of a tool.
struct OptionRow {
  const char* name;   // "--out"
  const char* value;  // what it takes, "DIR" in the usage; null for a flag
  const char* needs;  // the complaint when the value is missing: "a directory"
  const char* help;   // the help text, its lines separated by '\n'
};

// What a tool says of itself: the text of --help around its options.
struct ToolCommand {
  const char* program;      // "grelha-svg"
  const char* synopsis;     // "[options] DATAFILE" (the operands after the program name)
  const char* other_forms;  // more usage lines after the first ("grelha"), or ""
  const char* hint_forms;   // ", or grelha alone" after the synopsis in the usage hint, or ""
  const char* description;  // the paragraphs between the usage lines and the options
  std::vector<OptionRow> options;
  const char* closing;  // the paragraphs after the options: the exit statuses
};

// A mistake in the arguments; what() is the one line that tells it.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

// The arguments as read: the options given, in their order, and the
// operands (every argument that is no option, and all after `--`).
struct ParsedCommand {
  enum class Action { kRun, kHelp, kVersion };
  struct Given {
    const OptionRow* row;
    std::string value;  // empty for a flag
  };
  Action action = Action::kRun;
  std::vector<Given> options;
  std::vector<std::string> operands;

  bool has(const char* name) const;
  // The value of the last `name` given, or null.
  const std::string* value(const char* name) const;
};

// Reads the arguments after the program name.  -h and --help, and
// --version, end the reading at once.  An option with a value takes it as
// the next argument or after '='; a value that is missing or empty, an
// unknown option and a value given to a flag are a UsageError.
ParsedCommand parse_options(const ToolCommand& tool, const std::vector<std::string>& args);

// The text of --help: the usage lines, the description, every option of
// the table (with -h, --help, --version and --), the closing.
std::string usage_text(const ToolCommand& tool);
// "Usage: grelha-svg [options] DATAFILE; grelha-svg --help lists the options."
std::string usage_hint(const ToolCommand& tool);
// "grelha-svg 1.0.0"
std::string version_line(const ToolCommand& tool);

// Runs a tool's command line: the usage on --help and the version on
// --version (on out, status 0); a UsageError, from the table or from
// `body` (an operand or a value the tool refuses), as one line and the
// usage hint on err, status 2; otherwise body's status.
template <typename Body>
int run_tool_command(const ToolCommand& tool, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err, Body&& body);

// The line of a usage mistake and the usage hint, on err; returns 2.
int report_usage_error(const ToolCommand& tool, std::ostream& err, const std::string& what);

template <typename Body>
int run_tool_command(const ToolCommand& tool, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err, Body&& body) {
  try {
    const ParsedCommand command = parse_options(tool, args);
    switch (command.action) {
      case ParsedCommand::Action::kHelp:
        out << usage_text(tool);
        return 0;
      case ParsedCommand::Action::kVersion:
        out << version_line(tool) << '\n';
        return 0;
      case ParsedCommand::Action::kRun:
        break;
    }
    return body(command);
  } catch (const UsageError& e) {
    return report_usage_error(tool, err, e.what());
  }
}

}  // namespace grelha
