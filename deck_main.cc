// grelha-deck: a data file for grelha generated from a short description of
// a bridge deck (see grelha-deck --help).
#include <iostream>
#include <string>
#include <vector>

#include "deck/deck_tool.h"
#include "kit/program_start.h"

int main(int argc, char** argv) {
  if (!grelha::start_program()) return 2;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return grelha::run_deck_tool(args, std::cout, std::cerr);
}
