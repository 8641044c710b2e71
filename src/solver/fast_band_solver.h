// The band reduction and the two substitutions rearranged so that the work
// runs down contiguous rows in vector registers, giving bit for bit the
// results of the literal loops of band_solver.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/band_matrix.h"

namespace grelha {

// The solution phase's calls: reduce_band, forward_substitution and
// backward_substitution of band_solver.h, same arguments, same bits.
void fast_reduce_band(BandMatrix& band);
void fast_forward_substitution(const BandMatrix& reduced, std::vector<float>& x);
void fast_backward_substitution(const BandMatrix& reduced, std::vector<float>& x);

// The kernels work on the band stored row after row, as BandMatrix holds
// it: U(r, c), c >= r and c - r < band_width, is at (r - 1) x band_width +
// (c - r), counted from 0.  Row r holds U(r, r) to U(r, r + band_width - 1)
// side by side.
inline size_t row_band_position(int32_t r, int32_t c, int32_t band_width) {
  return static_cast<size_t>(r - 1) * static_cast<size_t>(band_width) +
         static_cast<size_t>(c - r);
}

// The instruction set of the vector loops: SSE2 is on every x86-64, AVX2
// only on some processors.
enum class BandKernel { kSse2, kAvx2 };

// The best one this processor can run.
BandKernel band_kernel();
const char* band_kernel_name(BandKernel kernel);  // "sse2", "avx2"

// In place: the same factor as reduce_band.  terms has equation_count x
// band_width entries.
void reduce_band_rows(double* terms, int32_t equation_count, int32_t band_width,
                      BandKernel kernel = band_kernel());

// x holds the load terms on entry (equation_count 4-byte reals) and the
// results of forward_substitution / backward_substitution on return.
void forward_substitution_rows(const double* terms, int32_t equation_count,
                               int32_t band_width, float* x,
                               BandKernel kernel = band_kernel());
void backward_substitution_rows(const double* terms, int32_t equation_count,
                                int32_t band_width, float* x);

}  // namespace grelha
