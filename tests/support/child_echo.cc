// A program for the tests of platform/child_process.h: writes each of its
// arguments on a line of standard output, then copies standard input
// there, writes "error" on standard error, and ends with the status that
// its first argument gives (0 without one).
#include <cstdio>
#include <cstdlib>

#include "platform/program_start.h"

int main(int argc, char** argv) {
  grelha::platform::prepare_program();  // its output in binary, like the
                                        // programs'
  for (int k = 1; k < argc; ++k) std::printf("[%s]\n", argv[k]);
  for (int c = std::getchar(); c != EOF; c = std::getchar()) std::putchar(c);
  std::fputs("error\n", stderr);
  return argc > 1 ? std::atoi(argv[1]) : 0;
}
