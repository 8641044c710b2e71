// grelha-envelope: moving vehicles, load combinations and envelopes for a
// grid analysed by grelha (see grelha-envelope --help).
#include <iostream>
#include <string>
#include <vector>

#include "envelope/envelope_tool.h"
#include "platform/program_start.h"

int main(int argc, char** argv) {
  grelha::platform::prepare_program();
  std::vector<std::string> args(argv + 1, argv + argc);
  return grelha::run_envelope_tool(args, std::cout, std::cerr);
}
