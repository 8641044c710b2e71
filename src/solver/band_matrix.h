// The banded global stiffness: the upper half of a symmetric matrix of
// equation_count rows, band_width terms per row from the diagonal on, kept
// row after row so that the reduction runs along contiguous memory.  The
// size is worked out in 64-bit arithmetic and checked against the
// machine's memory before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "run/check.h"

namespace grelha {

// Asks the system to back a large block with its large pages where it
// can: far fewer page faults when the band is first touched, and fewer
// address translations during the reduction.  Only a hint.
void prefer_large_pages(void* block, size_t bytes);

// Memory from calloc, and elements left as calloc gives them when they are
// value-initialised: a band of many megabytes then arrives as fresh zero
// pages from the system instead of being written with zeros once more.
// (All bits zero is the 8-byte real 0.0.)
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}

  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    prefer_large_pages(p, n * sizeof(T));
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <typename U>
  void construct(U*) noexcept {}  // calloc has zeroed it
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const { return true; }
  template <typename U>
  bool operator!=(const ZeroedAllocator<U>&) const { return false; }
};

using BandTerms = std::vector<double, ZeroedAllocator<double>>;

// equation_count x band_width, in 64-bit arithmetic: the product of two
// 4-byte counts passes 2^31 for large or badly numbered models.
uint64_t band_term_count(int32_t equation_count, int32_t band_width);

// Bytes of physical memory of the machine (0 when it cannot be found out).
uint64_t physical_memory_bytes();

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

  // The band as stored: equation_count x band_width terms, row after row;
  // U(r, c) is at (r - 1) x band_width + (c - r), counted from 0, so row r
  // holds U(r, r) to U(r, r + band_width - 1) side by side.  The slots past
  // the last column (c > equation_count) of the last rows stay zero.
  const BandTerms& terms() const { return terms_; }
  double* data() { return terms_.data(); }
  const double* data() const { return terms_.data(); }

 private:
  size_t position(int32_t r, int32_t c) const {
    GRELHA_CHECK(r >= 1 && c >= r && c <= equation_count_ && c - r < band_width_,
                 "term outside the band");
    return static_cast<size_t>(r - 1) * static_cast<size_t>(band_width_) +
           static_cast<size_t>(c - r);
  }

  int32_t equation_count_;
  int32_t band_width_;
  BandTerms terms_;
};

// The diagonal U(1, 1) to U(n, n), copied out (the assembled diagonal is
// kept this way before the reduction overwrites it).
std::vector<double> band_diagonal(const BandMatrix& band);

}  // namespace grelha
