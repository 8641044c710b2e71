// Dispatching the command line.
#include "driver/command.h"

#include "driver/command_line.h"
#include "driver/command_settings.h"
#include "driver/run_driver.h"
#include "run/fatal_error.h"

namespace grelha {
namespace {

// A run on the data file of the command line.
RunStart command_line_start(const CommandLine& cl) {
  RunStart start;
  start.settings = [cl](RunIo& io) { return command_line_settings(io, cl); };
  start.reports_hint = "run with --reports";
  start.usage_hint = usage_hint(kGrelhaCommand);
  return start;
}

}  // namespace

int run_command(RunIo& io, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err) {
  CommandLine cl;
  try {
    cl = parse_command_line(args);
  } catch (const UsageError& e) {
    return report_usage_error(kGrelhaCommand, err, e.what());
  }
  switch (cl.action) {
    case CommandLine::Action::kHelp:
      out << usage_text(kGrelhaCommand);
      return 0;
    case CommandLine::Action::kVersion:
      out << version_line(kGrelhaCommand) << '\n';
      return 0;
    case CommandLine::Action::kRun:
      return run_program(io, err, command_line_start(cl));
    case CommandLine::Action::kDialogue:
      break;
  }
  return run_program(io, err);
}

}  // namespace grelha
