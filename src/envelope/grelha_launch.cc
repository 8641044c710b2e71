// Starting grelha and waiting for it.
#include "envelope/grelha_launch.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "platform/child_process.h"
#include "platform/file_system.h"
#include "platform/program_files.h"
#include "run/fatal_error.h"

namespace grelha {

namespace fs = std::filesystem;

PrivateDir::PrivateDir() {
  std::string failure;
  const std::optional<fs::path> made =
      platform::make_private_directory("grelha-envelope-", failure);
  if (!made) throw FatalError("cannot make the private directory of the run: " + failure);
  // Absolute: grelha is started in it and opens its files from there.
  path_ = *made;
}

PrivateDir::~PrivateDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

GrelhaRequest grelha_request(const std::string& data_name) {
  // The command-line form: the listing to its file, consistency reports
  // (their ***ERRO lines are how a data error shows), and the diagram
  // options annulled: the PLO files hold every bar's forces anyway, and
  // printing them would only lengthen the listing.  Nothing is typed.
  return {{"--reports", "--no-diagrams", data_name}, ""};
}

fs::path grelha_beside_this_program() {
  std::string failure;
  const std::optional<fs::path> self = platform::this_program(failure);
  if (!self) throw FatalError(failure + ": cannot find this program's directory");
  return self->parent_path() / platform::executable_name("grelha");
}

namespace {

void write_answers(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    throw FatalError(platform::narrow_name(path) + ": cannot write the answers for grelha");
  }
}

}  // namespace

int run_grelha(const fs::path& executable, const fs::path& dir, const std::string& data_name,
               HeldSignals& signals) {
  const GrelhaRequest request = grelha_request(data_name);
  platform::ChildRun run;
  run.program = fs::absolute(executable);
  run.arguments = request.arguments;
  run.directory = dir;
  run.input = dir / "answers.txt";
  run.output = dir / kConsoleFile;
  run.error = dir / kErrorFile;
  write_answers(run.input, request.console_answers);
  std::string failure;
  const std::optional<int> status = platform::run_child(run, signals, failure);
  if (!status) {
    throw FatalError(platform::narrow_name(run.program) + ": cannot run grelha: " + failure +
                     " (--grelha names the executable)");
  }
  return *status;
}

}  // namespace grelha
