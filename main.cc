// grelha: linear-elastic static analysis of plane grillages.  The user
// answers four questions on the console; the listing goes to the screen or
// to a listing file named after the data file.
#include <cstdio>
#include <iostream>

#include "driver/run_driver.h"

int main() {
  grelha::RunIo io(std::cin, stdout);
  return grelha::run_program(io, std::cerr);
}
