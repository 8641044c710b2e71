// The one end of a failed check.
#include "run/check.h"

#include <cstdio>
#include <cstdlib>

namespace grelha {

void check_failed(const char* file, int line, std::string_view what) {
  std::fflush(stdout);  // what the run wrote so far comes before the fault
  std::fprintf(stderr, "%s:%d: %.*s\n", file, line, static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace grelha
