// grelha-svg: SVG pictures of a grid analysed by grelha, from its data
// file and the side files of the run (see grelha-svg --help).
#include <iostream>
#include <string>
#include <vector>

#include "pictures/svg_tool.h"
#include "platform/program_start.h"

int main(int argc, char** argv) {
  grelha::platform::prepare_program();
  std::vector<std::string> args(argv + 1, argv + argc);
  return grelha::run_svg_tool(args, std::cout, std::cerr);
}
