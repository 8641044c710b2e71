// SHA-256 (FIPS 180-4): the content hash that ties a run's outputs to the
// data file they came from.  Streaming: feed the bytes in any pieces, then
// take the 32-byte digest or its 64 lower-case hex digits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace grelha {

class Sha256 {
 public:
  Sha256();
  void update(const void* data, size_t size);
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  // Pads the message and returns its digest; the object is spent afterwards.
  std::array<uint8_t, 32> finish();
  std::string finish_hex();

 private:
  void compress(const uint8_t* block);

  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> block_{};
  size_t block_used_ = 0;
  uint64_t total_bytes_ = 0;
};

// The hex digest of a whole string.
std::string sha256_hex(std::string_view bytes);

}  // namespace grelha
