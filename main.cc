// grelha: linear-elastic static analysis of plane grillages.  Alone it asks
// four questions on the console; `grelha [options] DATAFILE` runs without
// asking (grelha --help).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "driver/command.h"
#include "kit/program_start.h"

int main(int argc, char** argv) {
  if (!grelha::start_program()) return 2;
  grelha::RunIo io(std::cin, stdout);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return grelha::run_command(io, args, std::cout, std::cerr);
}
