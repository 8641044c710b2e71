// SHA-256 after FIPS 180-4, section 6.2: 64-byte blocks, a message
// schedule of 64 words (kept sixteen at a time), 64 rounds written out
// eight at a time; the message is padded with 0x80, zeros and its length
// in bits as a big-endian 64-bit number.  The portable compression is
// here; the one on the SHA instructions is in sha256_extensions.cc.
#include "run/sha256.h"

#include <cstring>

#include "run/check.h"
#include "run/sha256_blocks.h"

namespace grelha {

const uint32_t kSha256RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

namespace {

constexpr std::array<uint32_t, 8> kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

uint32_t load_be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// One round with the working variables in the roles a..h: instead of
// moving all eight along, the new e goes into d and the new a into h, and
// the next round names them one place further on.
inline void one_round(uint32_t a, uint32_t b, uint32_t c, uint32_t& d, uint32_t e, uint32_t f,
                      uint32_t g, uint32_t& h, uint32_t constant_plus_word) {
  const uint32_t big_s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
  const uint32_t choose = (e & f) ^ (~e & g);
  const uint32_t t1 = h + big_s1 + choose + constant_plus_word;
  const uint32_t big_s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
  const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
  d += t1;
  h = t1 + big_s0 + majority;
}

// Eight rounds, after which every variable is back in its own role.
inline void eight_rounds(std::array<uint32_t, 8>& v, const uint32_t* constants,
                         const uint32_t* words) {
  auto& [a, b, c, d, e, f, g, h] = v;
  one_round(a, b, c, d, e, f, g, h, constants[0] + words[0]);
  one_round(h, a, b, c, d, e, f, g, constants[1] + words[1]);
  one_round(g, h, a, b, c, d, e, f, constants[2] + words[2]);
  one_round(f, g, h, a, b, c, d, e, constants[3] + words[3]);
  one_round(e, f, g, h, a, b, c, d, constants[4] + words[4]);
  one_round(d, e, f, g, h, a, b, c, constants[5] + words[5]);
  one_round(c, d, e, f, g, h, a, b, constants[6] + words[6]);
  one_round(b, c, d, e, f, g, h, a, constants[7] + words[7]);
}

// The message schedule kept as its last sixteen words: word t + 16 of the
// schedule replaces word t, which is the oldest one it needs.
inline void next_sixteen_words(std::array<uint32_t, 16>& w) {
  for (size_t j = 0; j < 16; ++j) {
    const uint32_t w15 = w[(j + 1) & 15], w2 = w[(j + 14) & 15];
    const uint32_t s0 = rotr(w15, 7) ^ rotr(w15, 18) ^ (w15 >> 3);
    const uint32_t s1 = rotr(w2, 17) ^ rotr(w2, 19) ^ (w2 >> 10);
    w[j] += s0 + w[(j + 9) & 15] + s1;
  }
}

// The 64 rounds on each 64-byte block read in place; the schedule is
// rolled sixteen words at a time.
void compress_scalar(uint32_t* state, const uint8_t* blocks, size_t count) {
  for (; count > 0; --count, blocks += 64) {
    std::array<uint32_t, 16> w;
    for (size_t t = 0; t < 16; ++t) w[t] = load_be32(blocks + 4 * t);
    std::array<uint32_t, 8> v;
    std::memcpy(v.data(), state, sizeof v);
    for (size_t t = 0; t < 64; t += 16) {
      if (t != 0) next_sixteen_words(w);
      eight_rounds(v, &kSha256RoundConstants[t], &w[0]);
      eight_rounds(v, &kSha256RoundConstants[t + 8], &w[8]);
    }
    for (size_t k = 0; k < 8; ++k) state[k] += v[k];
  }
}

struct KernelEntry {
  Sha256Kernel kernel;
  const char* name;
  bool (*supported)();
  void (*compress)(uint32_t* state, const uint8_t* blocks, size_t count);
};

bool always() { return true; }

// In the order of Sha256Kernel.
const KernelEntry kKernels[] = {
    {Sha256Kernel::kScalar, "scalar", always, compress_scalar},
    {Sha256Kernel::kShaExtensions, "sha-ni", has_sha_extensions, compress_sha_extensions},
};

const KernelEntry& entry(Sha256Kernel kernel) { return kKernels[static_cast<int>(kernel)]; }

}  // namespace

std::vector<Sha256Kernel> supported_sha256_kernels() {
  std::vector<Sha256Kernel> all;
  for (const KernelEntry& k : kKernels) {
    if (k.supported()) all.push_back(k.kernel);
  }
  return all;
}

Sha256Kernel sha256_kernel() {
  // The processor does not change under a running program.
  static const Sha256Kernel chosen = supported_sha256_kernels().back();
  return chosen;
}

const char* sha256_kernel_name(Sha256Kernel kernel) { return entry(kernel).name; }

Sha256::Sha256(Sha256Kernel kernel) : compress_(entry(kernel).compress), state_(kInitialState) {
  GRELHA_CHECK(entry(kernel).supported(), "SHA-256 kernel not on this processor");
}

void Sha256::update(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  total_bytes_ += size;
  while (size > 0) {
    if (block_used_ == 0 && size >= 64) {  // whole blocks straight from the input
      const size_t blocks = size / 64;
      compress_(state_.data(), p, blocks);
      p += 64 * blocks;
      size -= 64 * blocks;
      continue;
    }
    const size_t take = std::min(size, 64 - block_used_);
    std::memcpy(block_.data() + block_used_, p, take);
    block_used_ += take;
    p += take;
    size -= take;
    if (block_used_ == 64) {
      compress_(state_.data(), block_.data(), 1);
      block_used_ = 0;
    }
  }
}

std::array<uint8_t, 32> Sha256::finish() {
  const uint64_t bits = total_bytes_ * 8;
  block_[block_used_++] = 0x80;
  if (block_used_ > 56) {  // no room for the length: one more block
    std::memset(block_.data() + block_used_, 0, 64 - block_used_);
    compress_(state_.data(), block_.data(), 1);
    block_used_ = 0;
  }
  std::memset(block_.data() + block_used_, 0, 56 - block_used_);
  for (int k = 0; k < 8; ++k) block_[56 + k] = static_cast<uint8_t>(bits >> (56 - 8 * k));
  compress_(state_.data(), block_.data(), 1);
  std::array<uint8_t, 32> digest;
  for (int k = 0; k < 8; ++k) {
    for (int j = 0; j < 4; ++j) digest[4 * k + j] = static_cast<uint8_t>(state_[k] >> (24 - 8 * j));
  }
  return digest;
}

std::string Sha256::finish_hex() {
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t byte : finish()) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 h;
  h.update(bytes);
  return h.finish_hex();
}

}  // namespace grelha
