// grelha: linear-elastic static analysis of plane grillages.  Alone it asks
// four questions on the console; `grelha [options] DATAFILE` runs without
// asking (grelha --help).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "driver/command.h"
#include "platform/program_start.h"
#include "platform/standard_descriptors.h"
#include "run/signal_cleanup.h"

int main(int argc, char** argv) {
  // Before any file is opened: a closed descriptor 0, 1 or 2 would be
  // given to the first work file.
  if (!grelha::platform::open_closed_standard_descriptors()) return 2;
  grelha::platform::prepare_program();
  grelha::install_signal_cleanup();
  grelha::RunIo io(std::cin, stdout);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return grelha::run_command(io, args, std::cout, std::cerr);
}
