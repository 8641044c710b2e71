// grelha-envelope: moving vehicles, load combinations and envelopes for a
// grid analysed by grelha (see grelha-envelope --help).
#include <iostream>
#include <string>
#include <vector>

#include "envelope/envelope_tool.h"
#include "kit/program_start.h"

int main(int argc, char** argv) {
  if (!grelha::start_program()) return 2;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return grelha::run_envelope_tool(args, std::cout, std::cerr);
}
