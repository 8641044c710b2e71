// Program start on Windows: binary standard output and error; the user's
// code page for the character type settings (only those: the numeric ones
// stay "C", so that a real is still written with a point).
#include "platform/program_start.h"

#include <fcntl.h>
#include <io.h>

#include <clocale>
#include <cstdio>

namespace grelha::platform {

void prepare_program() {
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::setlocale(LC_CTYPE, "");
}

}  // namespace grelha::platform
