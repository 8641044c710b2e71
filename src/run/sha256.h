// SHA-256 (FIPS 180-4): the content hash that ties a run's outputs to the
// data file they came from.  Streaming: feed the bytes in any pieces, then
// take the 32-byte digest or its 64 lower-case hex digits.  The blocks
// are compressed by the processor's SHA instructions where it has them,
// chosen at run time; every kernel gives the same digest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grelha {

// The compression of 64-byte blocks: portable code, or the SHA extensions
// of x86 processors (SHA256RNDS2, SHA256MSG1, SHA256MSG2 with SSE4.1).
enum class Sha256Kernel { kScalar, kShaExtensions };

// The kernels this processor runs, the portable one first, and the one a
// hash uses by default (the last of them).
std::vector<Sha256Kernel> supported_sha256_kernels();
Sha256Kernel sha256_kernel();
const char* sha256_kernel_name(Sha256Kernel kernel);

class Sha256 {
 public:
  Sha256() : Sha256(sha256_kernel()) {}
  // A kernel this processor runs (supported_sha256_kernels).
  explicit Sha256(Sha256Kernel kernel);
  void update(const void* data, size_t size);
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  // Pads the message and returns its digest; the object is spent afterwards.
  std::array<uint8_t, 32> finish();
  std::string finish_hex();

 private:
  using CompressBlocks = void (*)(uint32_t* state, const uint8_t* blocks, size_t count);

  CompressBlocks compress_;
  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> block_{};
  size_t block_used_ = 0;
  uint64_t total_bytes_ = 0;
};

// The hex digest of a whole string.
std::string sha256_hex(std::string_view bytes);

}  // namespace grelha
