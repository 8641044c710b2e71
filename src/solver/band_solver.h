// Triangularisation of the stiffness band and the two substitutions of a
// load case, with the tests made around them: the zero diagonal of the
// assembled band and the vanished pivot of a mechanism.  The loops are
// rearranged so that the work runs down contiguous rows in vector
// registers, giving bit for bit the results of the literal loops of
// band_reference.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/band_matrix.h"

namespace grelha {

// The 4-byte real 1.0E-10 compared with the 8-byte diagonal terms.
inline constexpr float kZeroDiagonal = 1.0E-10f;
// A reduced pivot whose magnitude is at most this fraction of its
// assembled diagonal has lost every significant digit.
inline constexpr double kVanishedPivot = 1.0E-10;

// Equations whose assembled diagonal has a magnitude below kZeroDiagonal,
// in increasing order.
std::vector<int32_t> zero_diagonal_equations(const BandMatrix& band);

// The first equation whose reduced pivot is zero, not finite, or at most
// kVanishedPivot times the magnitude of its assembled diagonal; 0 when
// every pivot is sound.
int32_t first_vanished_pivot(const BandMatrix& reduced,
                             const std::vector<double>& assembled_diagonal);

// The solution phase's calls: reference_reduce_band,
// reference_forward_substitution and reference_backward_substitution of
// band_reference.h, same arguments, same bits.
void reduce_band(BandMatrix& band);
void forward_substitution(const BandMatrix& reduced, std::vector<float>& x);
void backward_substitution(const BandMatrix& reduced, std::vector<float>& x);

// The kernels below work on the band storage of band_matrix.h.

// The instruction set of the vector loops: SSE2 is on every x86-64, AVX2
// only on some processors.
enum class BandKernel { kSse2, kAvx2 };

// The best one this processor can run.
BandKernel band_kernel();
const char* band_kernel_name(BandKernel kernel);  // "sse2", "avx2"

// In place: the same factor as reference_reduce_band.  terms has equation_count x
// band_width entries.
void reduce_band_rows(double* terms, int32_t equation_count, int32_t band_width,
                      BandKernel kernel = band_kernel());

// x holds the load terms on entry (equation_count 4-byte reals) and the
// results of reference_forward_substitution /
// reference_backward_substitution on return.
void forward_substitution_rows(const double* terms, int32_t equation_count,
                               int32_t band_width, float* x,
                               BandKernel kernel = band_kernel());
void backward_substitution_rows(const double* terms, int32_t equation_count,
                                int32_t band_width, float* x);

}  // namespace grelha
