// The banded global stiffness: the upper half of a symmetric matrix kept
// row after row (band storage below), so that the reduction runs along
// contiguous memory.  The size is worked out in 64-bit arithmetic and
// checked against the machine's memory before anything is allocated.
//
// Band storage
//   A symmetric matrix A of order N whose terms vanish beyond the band,
//   A(r, c) = 0 for |c - r| >= W (W, band_width, counts the diagonal), is
//   held by its upper triangle in an array AB of N rows of W terms, row
//   after row, counted from 0:
//     AB(r, c - r) = A(r, c)  for  r <= c <= min(r + W - 1, N),
//   at position (r - 1) x W + (c - r) (band_position).  Row r of AB holds
//   A(r, r) to A(r, r + W - 1) side by side; the slots past column N of
//   the last W - 1 rows (marked *) are not used and stay zero.  With
//   N = 6 and W = 3:
//     a11 a12 a13
//     a22 a23 a24
//     a33 a34 a35
//     a44 a45 a46
//     a55 a56  *
//     a66  *   *
//   The reduction overwrites A with the factor U of the same shape, and
//   every routine of the solver that takes (terms, equation_count,
//   band_width) reads this layout.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "run/check.h"

namespace grelha {

// Memory from calloc, and elements left as calloc gives them when they are
// value-initialised: a band of many megabytes then arrives as fresh zero
// pages from the system instead of being written with zeros once more.
// (All bits zero is the 8-byte real 0.0.)  A large block is then given
// its pages at once (back_with_pages).
// Has the system give a large block its zeroed pages now, by writing a
// zero into each page (the block is zero already) on two threads, the
// caller's and one more: the assembly reads each term before it writes
// it, which would otherwise cost two faults per page (the shared zero
// page, then its copy).  Writes, not madvise's populate call: that call
// holds the process's address space while it fills each megabyte, and
// every allocation of the loading phase that runs beside it (each brk)
// waited for it (the loading phase took 46 ms in place of 28 at 100 x 100
// nodes); a fault holds only the block's own mapping.  No large-page
// hint: asking for them made the system compact memory for a quarter of a
// second at 100 x 100 nodes on the benchmark machine, for no gain in the
// reduction, whose window of pivot rows fits the small pages' address
// cache.  Without the second thread the caller writes them all.
void back_with_pages(void* block, size_t bytes);
// Gives a large block's pages back a little at a time before it is freed
// (platform/memory.h: release_pages), so that threads the run starts
// meanwhile do not wait for the whole block to be unmapped.
void give_back_pages(void* block, size_t bytes);

template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}

  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    back_with_pages(p, n * sizeof(T));
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    give_back_pages(p, n * sizeof(T));
    std::free(p);
  }
  template <typename U>
  void construct(U*) noexcept {}  // calloc has zeroed it
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const {
    return true;
  }
  template <typename U>
  bool operator!=(const ZeroedAllocator<U>&) const {
    return false;
  }
};

using BandTerms = std::vector<double, ZeroedAllocator<double>>;

// equation_count x band_width, in 64-bit arithmetic: the product of two
// 4-byte counts passes 2^31 for large or badly numbered models.
uint64_t band_term_count(int32_t equation_count, int32_t band_width);

// Bytes of physical memory of the machine (0 when it cannot be found out).
uint64_t physical_memory_bytes();

// The position of A(r, c) in the band storage above, counted from 0, for
// 1 <= r <= c and c - r < band_width.
inline size_t band_position(int32_t r, int32_t c, int32_t band_width) {
  return static_cast<size_t>(r - 1) * static_cast<size_t>(band_width) + static_cast<size_t>(c - r);
}

// The last column of row r inside the band, min(r + band_width - 1, N),
// formed in 64 bits: a very wide band of a small system must not wrap
// around.
inline int32_t last_band_column(int32_t r, int32_t band_width, int32_t equation_count) {
  const int64_t last = static_cast<int64_t>(r) + static_cast<int64_t>(band_width) - 1;
  return static_cast<int32_t>(std::min<int64_t>(last, equation_count));
}

class BandMatrix {
 public:
  // All terms zero.  Fatal (memory) when the band would not fit in the
  // machine's physical memory, before any of it is allocated or touched.
  BandMatrix(int32_t equation_count, int32_t band_width);

  int32_t equation_count() const { return equation_count_; }
  int32_t band_width() const { return band_width_; }

  // U(r, c) for 1 <= r <= c <= equation_count and c - r < band_width.
  double& at(int32_t r, int32_t c) { return terms_[position(r, c)]; }
  double at(int32_t r, int32_t c) const { return terms_[position(r, c)]; }

  // The band as stored (band storage above): equation_count x band_width
  // terms.
  const BandTerms& terms() const { return terms_; }
  double* data() { return terms_.data(); }
  const double* data() const { return terms_.data(); }

 private:
  size_t position(int32_t r, int32_t c) const {
    GRELHA_CHECK(r >= 1 && c >= r && c <= equation_count_ && c - r < band_width_,
                 "term outside the band");
    return band_position(r, c, band_width_);
  }

  int32_t equation_count_;
  int32_t band_width_;
  BandTerms terms_;
};

// The diagonal U(1, 1) to U(n, n), copied out (the assembled diagonal is
// kept this way before the reduction overwrites it).
std::vector<double> band_diagonal(const BandMatrix& band);

}  // namespace grelha
