// The kernels of band_kernels.inc compiled once per instruction set, and
// their table.
#include "solver/band_kernels.h"

#include <algorithm>

#include "solver/band_matrix.h"
#include "solver/band_vector_ops.h"

namespace grelha {

namespace sse2 {
using Ops = Sse2Ops;
// The target attribute lets functions marked with it use this instruction set whatever the file's
// own compiler flags; each namespace keeps its copy's names apart.
#define KERNEL __attribute__((target("sse2")))
#include "solver/band_kernels.inc"
#undef KERNEL
}  // namespace sse2

namespace avx2 {
using Ops = Avx2Ops;
#define KERNEL __attribute__((target("avx2,fma")))
#include "solver/band_kernels.inc"
#undef KERNEL
}  // namespace avx2

namespace avx512 {
using Ops = Avx512Ops;
#define KERNEL __attribute__((target("avx512f")))
#include "solver/band_kernels.inc"
#undef KERNEL
}  // namespace avx512

namespace {

bool always() { return true; }
// Both flags are tested because the avx2 copy is compiled for both, and AVX2 does not imply FMA.
bool has_avx2() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }
bool has_avx512() { return __builtin_cpu_supports("avx512f"); }

// The rows must stand in the order of the BandKernel enumerators, whose values index them: kAvx512
// is 2 and picks the third.
const BandKernelEntry kKernels[] = {
    {BandKernel::kSse2, "sse2", always, sse2::apply_earlier_rows, sse2::apply_tile_row,
     sse2::row_in_quotient_range, sse2::forward_cases, sse2::forward_rows, sse2::backward_cases},
    {BandKernel::kAvx2, "avx2", has_avx2, avx2::apply_earlier_rows, avx2::apply_tile_row,
     avx2::row_in_quotient_range, avx2::forward_cases, avx2::forward_rows, avx2::backward_cases},
    {BandKernel::kAvx512, "avx512", has_avx512, avx512::apply_earlier_rows, avx512::apply_tile_row,
     avx512::row_in_quotient_range, avx512::forward_cases, avx512::forward_rows,
     avx512::backward_cases},
};

}  // namespace

// The entry comes back without a call to supported(); a caller must ask that first, since running
// instructions the processor lacks ends the program.
const BandKernelEntry& band_kernel_entry(BandKernel kernel) {
  return kKernels[static_cast<int>(kernel)];
}

}  // namespace grelha
