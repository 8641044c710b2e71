// SHA-256 blocks on the x86 SHA extensions: SHA256RNDS2 makes two rounds
// on the state held as the halves ABEF and CDGH, SHA256MSG1 and SHA256MSG2
// extend the message schedule four words at a time.  Compiled for those
// instructions alone (a target attribute), and called only when the
// processor reports them.
#include "run/sha256_blocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace grelha {

#if defined(__x86_64__) || defined(__i386__)

namespace {

#define SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))

// Four rounds with message words w (already in the lanes' order).
SHA_TARGET inline void four_rounds(__m128i& abef, __m128i& cdgh, __m128i w, int group) {
  const __m128i k =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kSha256RoundConstants[4 * group]));
  __m128i m = _mm_add_epi32(w, k);
  cdgh = _mm_sha256rnds2_epu32(cdgh, abef, m);
  m = _mm_shuffle_epi32(m, 0x0E);  // the upper two words for the next two rounds
  abef = _mm_sha256rnds2_epu32(abef, cdgh, m);
}

// Words 4 g to 4 g + 3 of the schedule from the four groups before them:
// W(t - 16) + s0(W(t - 15)) + W(t - 7) + s1(W(t - 2)).
SHA_TARGET inline __m128i next_words(__m128i w4, __m128i w3, __m128i w2, __m128i w1) {
  const __m128i t = _mm_add_epi32(_mm_sha256msg1_epu32(w4, w3), _mm_alignr_epi8(w1, w2, 4));
  return _mm_sha256msg2_epu32(t, w1);
}

}  // namespace

bool has_sha_extensions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  const bool ssse3 = (c & bit_SSSE3) != 0;
  const bool sse41 = (c & bit_SSE4_1) != 0;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
  return ssse3 && sse41 && (b & bit_SHA) != 0;
}

SHA_TARGET void compress_sha_extensions(uint32_t* state, const uint8_t* blocks, size_t count) {
  // Big-endian words of the message into the lanes.
  const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  // State words a..d and e..h rearranged into ABEF and CDGH.
  const __m128i dcba =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);  // c d a b
  const __m128i efgh = _mm_shuffle_epi32(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);  // h g f e
  __m128i abef = _mm_alignr_epi8(dcba, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, dcba, 0xF0);

  for (; count > 0; --count, blocks += 64) {
    const __m128i abef_before = abef;
    const __m128i cdgh_before = cdgh;
    __m128i w[4];
    for (int g = 0; g < 4; ++g) {
      w[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * g)),
                              byte_swap);
      four_rounds(abef, cdgh, w[g], g);
    }
    for (int g = 4; g < 16; ++g) {
      w[g & 3] = next_words(w[g & 3], w[(g + 1) & 3], w[(g + 2) & 3], w[(g + 3) & 3]);
      four_rounds(abef, cdgh, w[g & 3], g);
    }
    abef = _mm_add_epi32(abef, abef_before);
    cdgh = _mm_add_epi32(cdgh, cdgh_before);
  }

  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#undef SHA_TARGET

#else

bool has_sha_extensions() { return false; }
void compress_sha_extensions(uint32_t*, const uint8_t*, size_t) {}

#endif

}  // namespace grelha
