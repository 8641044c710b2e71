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
  return run_tool_command(kGrelhaCommand, args, out, err, [&](const ParsedCommand& command) {
    const CommandLine cl = command_line_of(command);
    if (cl.action == CommandLine::Action::kRun) return run_program(io, err, command_line_start(cl));
    return run_program(io, err);  // no argument: the dialogue
  });
}

}  // namespace grelha
