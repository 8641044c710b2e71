// The compressions of SHA-256 blocks that sha256.cc chooses among: each
// takes the eight state words (a to h) and `count` 64-byte blocks, and
// leaves the state after them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grelha {

// The 64 round constants K of FIPS 180-4, 4.2.2.
extern const uint32_t kSha256RoundConstants[64];

// The SHA extensions with SSSE3 and SSE4.1, as the processor reports them.
bool has_sha_extensions();
void compress_sha_extensions(uint32_t* state, const uint8_t* blocks, size_t count);

}  // namespace grelha
