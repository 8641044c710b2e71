// The banded global stiffness: the upper half of a symmetric matrix of
// equation_count rows kept as band_width diagonals, column after column.
// The size is worked out in 64-bit arithmetic and checked against the
// machine's memory before anything is allocated.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace grelha {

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

  // U(r, c) for 1 <= r <= c <= equation_count and c - r < band_width: the
  // term at position r + equation_count x (c - r) counted from 1.
  double& at(int32_t r, int32_t c) { return terms_[position(r, c)]; }
  double at(int32_t r, int32_t c) const { return terms_[position(r, c)]; }

  // The band as stored: equation_count x band_width terms, column k + 1
  // holding the k-th superdiagonal by its row.
  const std::vector<double>& terms() const { return terms_; }

 private:
  size_t position(int32_t r, int32_t c) const {
    assert(r >= 1 && c >= r && c <= equation_count_ && c - r < band_width_);
    return static_cast<size_t>(r - 1) +
           static_cast<size_t>(equation_count_) * static_cast<size_t>(c - r);
  }

  int32_t equation_count_;
  int32_t band_width_;
  std::vector<double> terms_;
};

// The diagonal U(1, 1) to U(n, n), copied out (the assembled diagonal is
// kept this way before the reduction overwrites it).
std::vector<double> band_diagonal(const BandMatrix& band);

}  // namespace grelha
