// grelha: linear-elastic static analysis of plane grillages.  The user
// answers four questions on the console; the listing goes to the screen or
// to a listing file named after the data file.
#include <cstdio>
#include <iostream>

#include "driver/run_driver.h"
#include "run/signal_cleanup.h"
#include "run/standard_descriptors.h"

int main() {
  // Before any file is opened: a closed descriptor 0, 1 or 2 would be
  // given to the first work file.
  if (!grelha::open_closed_standard_descriptors()) return 2;
  grelha::install_signal_cleanup();
  grelha::RunIo io(std::cin, stdout);
  return grelha::run_program(io, std::cerr);
}
