// libFuzzer target: grelha-envelope's reader of its input file.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/envelope_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = grelha::fuzz::check_envelope_file(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "envelope file fuzzer: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
