// grelha-deck: a data file for grelha generated from a short description of
// a bridge deck (see grelha-deck --help).
#include <iostream>
#include <string>
#include <vector>

#include "deck/deck_tool.h"
#include "platform/program_start.h"

int main(int argc, char** argv) {
  grelha::platform::prepare_program();
  std::vector<std::string> args(argv + 1, argv + argc);
  return grelha::run_deck_tool(args, std::cout, std::cerr);
}
