// libFuzzer target: grelha-deck's reader of its deck file and the
// generation of the deck it describes.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/deck_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = grelha::fuzz::check_deck_file(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "deck file fuzzer: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
