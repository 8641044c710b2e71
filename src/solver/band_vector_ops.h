// The vector operations of the solver's kernels, one set per instruction
// set (SSE2, AVX2 with FMA, AVX-512), each function compiled for its own
// set through its target attribute, so that one build runs on any x86-64
// and takes the widest set the processor has (band_kernels.h).  Every
// operation is the IEEE operation of each lane; the fused multiply-adds
// are only the explicit ones named here.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace grelha {

#define GRELHA_SSE2_OP __attribute__((target("sse2"), always_inline)) static inline
#define GRELHA_AVX2_OP __attribute__((target("avx2,fma"), always_inline)) static inline
#define GRELHA_AVX512_OP __attribute__((target("avx512f"), always_inline)) static inline

// Two lanes, no fused multiply-add: the quotients come from the divider.
struct Sse2Ops {
  using Reg = __m128d;
  static constexpr int kLanes = 2;
  static constexpr bool kFused = false;
  // Column vectors per group of a sweep of the reduction, and the shares
  // of a group's quotients given to the divider in the short and the long
  // form, as {numerator, denominator} (band_kernels.inc).
  static constexpr int kGroupVectors = 1;
  static constexpr int kShortShare[2] = {1, 1};
  static constexpr int kLongShare[2] = {1, 1};

  GRELHA_SSE2_OP Reg zero() { return _mm_setzero_pd(); }
  GRELHA_SSE2_OP Reg set1(double v) { return _mm_set1_pd(v); }
  GRELHA_SSE2_OP Reg load(const double* p) { return _mm_loadu_pd(p); }
  GRELHA_SSE2_OP void store(double* p, Reg v) { _mm_storeu_pd(p, v); }
  // The first count lanes (0 < count < kLanes) from p, the others zero;
  // nothing past them is read.
  GRELHA_SSE2_OP Reg load_first(const double* p, int) { return _mm_load_sd(p); }
  GRELHA_SSE2_OP Reg add(Reg a, Reg b) { return _mm_add_pd(a, b); }
  GRELHA_SSE2_OP Reg sub(Reg a, Reg b) { return _mm_sub_pd(a, b); }
  GRELHA_SSE2_OP Reg mul(Reg a, Reg b) { return _mm_mul_pd(a, b); }
  GRELHA_SSE2_OP Reg div(Reg a, Reg b) { return _mm_div_pd(a, b); }
  // s - q in the first count lanes (0 < count < kLanes), s in the others.
  GRELHA_SSE2_OP Reg sub_first(Reg s, Reg q, int) { return _mm_move_sd(s, _mm_sub_pd(s, q)); }
  // Each lane rounded to a 4-byte real and widened back.
  GRELHA_SSE2_OP Reg round_to_float(Reg v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
  // Nonzero when a lane is neither zero nor between low and high in
  // magnitude (NaNs included).
  GRELHA_SSE2_OP int outside(Reg v, Reg low, Reg high) {
    const Reg m = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
    const Reg in = _mm_or_pd(_mm_cmpeq_pd(v, _mm_setzero_pd()),
                             _mm_and_pd(_mm_cmpge_pd(m, low), _mm_cmple_pd(m, high)));
    return _mm_movemask_pd(in) ^ 0x3;
  }
  // Never called (kFused is false); present so the kernels compile.
  GRELHA_SSE2_OP Reg fmadd(Reg a, Reg, Reg) { return a; }
  GRELHA_SSE2_OP Reg fmsub(Reg a, Reg, Reg) { return a; }
  GRELHA_SSE2_OP Reg fnmadd(Reg a, Reg, Reg) { return a; }
};

// Four lanes; fused multiply-adds for the corrected quotient, the divider
// shared as for AVX-512.
struct Avx2Ops {
  using Reg = __m256d;
  static constexpr int kLanes = 4;
  static constexpr bool kFused = true;
  static constexpr int kGroupVectors = 1;
  static constexpr int kShortShare[2] = {5, 12};
  static constexpr int kLongShare[2] = {1, 2};

  GRELHA_AVX2_OP Reg zero() { return _mm256_setzero_pd(); }
  GRELHA_AVX2_OP Reg set1(double v) { return _mm256_set1_pd(v); }
  GRELHA_AVX2_OP Reg load(const double* p) { return _mm256_loadu_pd(p); }
  GRELHA_AVX2_OP void store(double* p, Reg v) { _mm256_storeu_pd(p, v); }
  GRELHA_AVX2_OP __m256i first_lanes(int count) {
    return _mm256_cmpgt_epi64(_mm256_set1_epi64x(count), _mm256_set_epi64x(3, 2, 1, 0));
  }
  GRELHA_AVX2_OP Reg load_first(const double* p, int count) {
    return _mm256_maskload_pd(p, first_lanes(count));
  }
  GRELHA_AVX2_OP Reg add(Reg a, Reg b) { return _mm256_add_pd(a, b); }
  GRELHA_AVX2_OP Reg sub(Reg a, Reg b) { return _mm256_sub_pd(a, b); }
  GRELHA_AVX2_OP Reg mul(Reg a, Reg b) { return _mm256_mul_pd(a, b); }
  GRELHA_AVX2_OP Reg div(Reg a, Reg b) { return _mm256_div_pd(a, b); }
  GRELHA_AVX2_OP Reg sub_first(Reg s, Reg q, int count) {
    return _mm256_blendv_pd(s, _mm256_sub_pd(s, q), _mm256_castsi256_pd(first_lanes(count)));
  }
  GRELHA_AVX2_OP Reg round_to_float(Reg v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
  GRELHA_AVX2_OP int outside(Reg v, Reg low, Reg high) {
    const Reg m = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
    const Reg in = _mm256_or_pd(
        _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_EQ_OQ),
        _mm256_and_pd(_mm256_cmp_pd(m, low, _CMP_GE_OQ), _mm256_cmp_pd(m, high, _CMP_LE_OQ)));
    return _mm256_movemask_pd(in) ^ 0xf;
  }
  // a b + c, a b - c and c - a b, each rounded once.
  GRELHA_AVX2_OP Reg fmadd(Reg a, Reg b, Reg c) { return _mm256_fmadd_pd(a, b, c); }
  GRELHA_AVX2_OP Reg fmsub(Reg a, Reg b, Reg c) { return _mm256_fmsub_pd(a, b, c); }
  GRELHA_AVX2_OP Reg fnmadd(Reg a, Reg b, Reg c) { return _mm256_fnmadd_pd(a, b, c); }
};

// Eight lanes; a share of the quotients from the divider, the others
// corrected, so that the divider and the multiply-add units share the work.
// On the benchmark machine (Zen 5) a vector division keeps the divider 4
// cycles and takes the two multiply-add units one cycle; a short corrected
// quotient takes them 1.5 cycles beside its product's 0.5, a long one 2:
// 5 in 12 and 1 in 2 divided balance the units (1.8 and 2 cycles a vector
// of terms, measured in registers and in the first level of cache).
struct Avx512Ops {
  using Reg = __m512d;
  static constexpr int kLanes = 8;
  static constexpr bool kFused = true;
  static constexpr int kGroupVectors = 3;
  static constexpr int kShortShare[2] = {5, 12};
  static constexpr int kLongShare[2] = {1, 2};

  GRELHA_AVX512_OP Reg zero() { return _mm512_setzero_pd(); }
  GRELHA_AVX512_OP Reg set1(double v) { return _mm512_set1_pd(v); }
  GRELHA_AVX512_OP Reg load(const double* p) { return _mm512_loadu_pd(p); }
  GRELHA_AVX512_OP void store(double* p, Reg v) { _mm512_storeu_pd(p, v); }
  GRELHA_AVX512_OP __mmask8 first_lanes(int count) {
    return static_cast<__mmask8>((1u << count) - 1u);
  }
  GRELHA_AVX512_OP Reg load_first(const double* p, int count) {
    return _mm512_maskz_loadu_pd(first_lanes(count), p);
  }
  GRELHA_AVX512_OP Reg add(Reg a, Reg b) { return _mm512_add_pd(a, b); }
  GRELHA_AVX512_OP Reg sub(Reg a, Reg b) { return _mm512_sub_pd(a, b); }
  GRELHA_AVX512_OP Reg mul(Reg a, Reg b) { return _mm512_mul_pd(a, b); }
  GRELHA_AVX512_OP Reg div(Reg a, Reg b) { return _mm512_div_pd(a, b); }
  GRELHA_AVX512_OP Reg sub_first(Reg s, Reg q, int count) {
    return _mm512_mask_sub_pd(s, first_lanes(count), s, q);
  }
  // The zero-masked forms: GCC 12 warns of the undefined source operand of
  // the plain ones.
  GRELHA_AVX512_OP Reg round_to_float(Reg v) {
    return _mm512_maskz_cvtps_pd(0xff, _mm512_maskz_cvtpd_ps(0xff, v));
  }
  GRELHA_AVX512_OP int outside(Reg v, Reg low, Reg high) {
    const Reg m = _mm512_abs_pd(v);
    const __mmask8 in = static_cast<__mmask8>(
        _mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_EQ_OQ) |
        (_mm512_cmp_pd_mask(m, low, _CMP_GE_OQ) & _mm512_cmp_pd_mask(m, high, _CMP_LE_OQ)));
    return in ^ 0xff;
  }
  GRELHA_AVX512_OP Reg fmadd(Reg a, Reg b, Reg c) { return _mm512_fmadd_pd(a, b, c); }
  GRELHA_AVX512_OP Reg fmsub(Reg a, Reg b, Reg c) { return _mm512_fmsub_pd(a, b, c); }
  GRELHA_AVX512_OP Reg fnmadd(Reg a, Reg b, Reg c) { return _mm512_fnmadd_pd(a, b, c); }
};

#undef GRELHA_SSE2_OP
#undef GRELHA_AVX2_OP
#undef GRELHA_AVX512_OP

}  // namespace grelha
