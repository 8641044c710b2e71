// libFuzzer target: the record reader under every input layout.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/record_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = grelha::fuzz::check_records(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "record fuzzer: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
