// Reading a command line by its option table, and the texts of --help,
// --version and a usage mistake.
#include "kit/option_table.h"

#include <algorithm>

#include "run/fatal_error.h"
#include "run/version.h"

namespace grelha {
namespace {

// The options every tool has, after its own in the usage.
struct CommonOption {
  const char* spelling;
  const char* help;
};
constexpr CommonOption kCommonOptions[] = {
    {"-h, --help", "show this text and exit"},
    {"--version", "show the version and exit"},
    {"--", "the end of the options (for a data file named -...)"},
};

// Both the column width and the printed line come from this one text, so they agree: a row with
// value "DIR" gives "--out DIR", a flag its bare name.
std::string spelling(const OptionRow& row) {
  return row.value == nullptr ? row.name : std::string(row.name) + " " + row.value;
}

// Names match whole, with no abbreviations. The pointer returned points into tool.options.
const OptionRow* find_option(const ToolCommand& tool, const std::string& name) {
  for (const OptionRow& row : tool.options) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// "  --out DIR    help line 1" and its further lines under the first.
void append_option(std::string& text, const std::string& spelled, const std::string& help,
                   size_t column) {
  std::string line = "  " + spelled;
  size_t from = 0;
  for (;;) {
    // On the last line end is npos; end - from is then still at least as long as the rest, and
    // substr stops at the end of the text.
    const size_t end = help.find('\n', from);
    // Pads the first line up to the help column and, once line has been cleared, makes the blank
    // indent of each further line.
    line.resize(column, ' ');
    text += line + help.substr(from, end - from) + "\n";
    if (end == std::string::npos) return;
    line.clear();
    from = end + 1;
  }
}

}  // namespace

// A flag counts as given because value() returns a pointer to its empty string, not null.
bool ParsedCommand::has(const char* name) const { return value(name) != nullptr; }

const std::string* ParsedCommand::value(const char* name) const {
  const std::string* found = nullptr;
  for (const Given& g : options) {
    // No early exit, so the last one wins: after `--out a --out b` this is "b".
    if (std::string(g.row->name) == name) found = &g.value;
  }
  return found;
}

ParsedCommand parse_options(const ToolCommand& tool, const std::vector<std::string>& args) {
  ParsedCommand command;
  bool options_done = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // A lone "-" and an empty argument are operands. Anything longer that starts with '-', a
    // negative number too, is looked up as an option until `--` is met.
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      command.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    // Returns at once, so mistakes after it go unreported, while one before it has already thrown.
    if (arg == "-h" || arg == "--help") {
      command.action = ParsedCommand::Action::kHelp;
      return command;
    }
    if (arg == "--version") {
      command.action = ParsedCommand::Action::kVersion;
      return command;
    }
    // The first '=' splits: `--out=a=b` gives the name --out and the value "a=b". Without one,
    // substr(0, npos) is the whole argument.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionRow* row = find_option(tool, name);
    if (row == nullptr) throw UsageError("unknown option '" + arg + "'");
    // Keeps a pointer to the table row, so the tool's options must outlive the ParsedCommand and
    // stay unchanged.
    ParsedCommand::Given given{row, ""};
    if (row->value == nullptr) {
      if (equals != std::string::npos) throw UsageError(name + " takes no value");
    } else {
      if (equals != std::string::npos) {
        given.value = arg.substr(equals + 1);
      } else if (k + 1 < args.size()) {
        // The next argument is taken whatever it looks like, even `--help`, and ++k keeps the loop
        // from reading it again.
        given.value = args[++k];
      }
      // Catches `--out` as the last argument, `--out=` and an empty next argument alike.
      if (given.value.empty()) throw UsageError(name + " needs " + row->needs);
    }
    command.options.push_back(std::move(given));
  }
  return command;
}

std::string usage_text(const ToolCommand& tool) {
  size_t width = 0;
  for (const OptionRow& row : tool.options) width = std::max(width, spelling(row).size());
  for (const CommonOption& c : kCommonOptions)
    width = std::max(width, std::string(c.spelling).size());
  // Two spaces of indent, the widest spelling, two of gap. "-h, --help" has 10 characters, so the
  // help starts at column 14 or further right.
  const size_t column = 2 + width + 2;

  std::string text = "Usage: " + std::string(tool.program) + " " + tool.synopsis + "\n";
  text += tool.other_forms;
  text += "\n";
  text += tool.description;
  text += "\nOptions:\n";
  for (const OptionRow& row : tool.options) append_option(text, spelling(row), row.help, column);
  for (const CommonOption& c : kCommonOptions) append_option(text, c.spelling, c.help, column);
  text += "\n";
  text += tool.closing;
  return text;
}

std::string usage_hint(const ToolCommand& tool) {
  return "Usage: " + std::string(tool.program) + " " + tool.synopsis + tool.hint_forms + "; " +
         tool.program + " --help lists the options.";
}

std::string version_line(const ToolCommand& tool) {
  return std::string(tool.program) + " " + kVersion;
}

int report_usage_error(const ToolCommand& tool, std::ostream& err, const std::string& what) {
  // The arguments are the user's typing: shown as one line.
  err << tool.program << ": " << visible(what) << '\n' << usage_hint(tool) << '\n';
  err.flush();
  return kFatalStatus;
}

}  // namespace grelha
