// Triangularisation of the stiffness band and the substitutions of the
// load cases, with the tests made around them: the zero diagonal of the
// assembled band and the vanished pivot of a mechanism.  The loops are
// rearranged to run in vector registers on several threads, and give bit
// for bit the results of the literal loops of band_reference.h on every
// instruction set and for every thread count.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/band_kernels.h"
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

// The solution phase's calls: the factor of reference_reduce_band, on up
// to `threads` threads (fewer when the band is too small to share out);
// the results of reference_forward_substitution and
// reference_backward_substitution, one case or several side by side.
void reduce_band(BandMatrix& band, int32_t threads);
// reduce_band with the forward substitution of up to kCaseGroup cases
// folded in (each row's step taken once the row is final, the bits of
// forward_substitution); backward_substitution_cases then finishes them.
void reduce_band_and_forward(BandMatrix& band, int32_t threads,
                             std::vector<std::vector<float>>& cases);
void backward_substitution_cases(const BandMatrix& reduced, std::vector<std::vector<float>>& cases);
void forward_substitution(const BandMatrix& reduced, std::vector<float>& x);
void backward_substitution(const BandMatrix& reduced, std::vector<float>& x);
// Both substitutions of every case; each has equation_count terms.
void solve_cases(const BandMatrix& reduced, std::vector<std::vector<float>>& cases);

// The widest instruction set of this processor, its name, and all those
// it can run (the tests hold each to the literal loops).
BandKernel band_kernel();
const char* band_kernel_name(BandKernel kernel);
std::vector<BandKernel> supported_band_kernels();

// The kernels on the band storage of band_matrix.h (terms: equation_count
// x band_width entries).  In place: the factor of reference_reduce_band,
// on exactly `threads` threads (at most one per pair of rows).
void reduce_band_rows(double* terms, int32_t equation_count, int32_t band_width, int32_t threads,
                      BandKernel kernel = band_kernel());
// The same with the forward substitution of kCaseGroup cases side by side
// (band_kernels.h: forward_cases' sums, null for none) taken along.
void reduce_and_forward_rows(double* terms, int32_t equation_count, int32_t band_width,
                             int32_t threads, double* forward, BandKernel kernel = band_kernel());

// x[c], c < cases, holds equation_count 4-byte reals: the load terms on
// entry, the results of the reference substitution on return.
void forward_substitution_rows(const double* terms, int32_t equation_count, int32_t band_width,
                               float* const* x, int32_t cases, BandKernel kernel = band_kernel());
void backward_substitution_rows(const double* terms, int32_t equation_count, int32_t band_width,
                                float* const* x, int32_t cases, BandKernel kernel = band_kernel());
// Forward, then backward.
void solve_rows(const double* terms, int32_t equation_count, int32_t band_width, float* const* x,
                int32_t cases, BandKernel kernel = band_kernel());

}  // namespace grelha
