// grelha-svg: SVG pictures of a grid analysed by grelha, from its data
// file and the side files of the run (see grelha-svg --help).
#include <iostream>
#include <string>
#include <vector>

#include "kit/program_start.h"
#include "pictures/svg_tool.h"

int main(int argc, char** argv) {
  if (!grelha::start_program()) return 2;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return grelha::run_svg_tool(args, std::cout, std::cerr);
}
