// Allocation of the stiffness band, guarded by the machine's physical
// memory, and its diagonal.
#include "solver/band_matrix.h"

#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "platform/memory.h"
#include "run/check.h"
#include "run/fatal_error.h"

namespace grelha {
namespace {

[[noreturn]] void band_too_large(int32_t equation_count, int32_t band_width, uint64_t terms,
                                 uint64_t physical) {
  // terms < 2^62, so terms / 2^17 is the size in MiB without overflow.
  std::string what = "not enough memory for the stiffness band of " +
                     std::to_string(equation_count) + " x " + std::to_string(band_width) + " = " +
                     std::to_string(terms) + " 8-byte terms (" + std::to_string(terms / 131072) +
                     " MiB)";
  if (physical > 0) {
    what += "; the machine has " + std::to_string(physical / 1048576) + " MiB";
  }
  fatal(0, "memory", 0, what);
}

}  // namespace

namespace {

constexpr size_t kLargeBlock = size_t{1} << 22;
// The smallest page of the systems the program runs on: a write every
// kPageBytes reaches every page of any larger size too.
constexpr size_t kPageBytes = 4096;

// A zero written into each page of the `bytes` from begin, all zero.
void write_each_page(unsigned char* begin, size_t bytes) {
  volatile unsigned char* block = begin;
  for (size_t at = 0; at < bytes; at += kPageBytes) block[at] = 0;
}

}  // namespace

void back_with_pages(void* block, size_t bytes) {
  if (bytes < kLargeBlock) return;
  unsigned char* begin = static_cast<unsigned char*>(block);
  size_t first = bytes / 2 / kPageBytes * kPageBytes;
  std::thread second;
  try {
    second = std::thread(write_each_page, begin + first, bytes - first);
  } catch (const std::system_error&) {
    first = bytes;  // the caller writes them all
  }
  write_each_page(begin, first);
  if (second.joinable()) second.join();
}

void give_back_pages(void* block, size_t bytes) {
  if (bytes >= kLargeBlock) platform::release_pages(block, bytes);
}

uint64_t band_term_count(int32_t equation_count, int32_t band_width) {
  GRELHA_CHECK(equation_count >= 0 && band_width >= 0, "negative band size");
  return static_cast<uint64_t>(equation_count) * static_cast<uint64_t>(band_width);
}

uint64_t physical_memory_bytes() { return platform::physical_memory_bytes(); }

BandMatrix::BandMatrix(int32_t equation_count, int32_t band_width)
    : equation_count_(equation_count), band_width_(band_width) {
  GRELHA_CHECK(equation_count >= 0 && band_width >= 0, "negative band size");
  const uint64_t terms = band_term_count(equation_count, band_width);
  // The limit is the physical memory when it is known, otherwise whatever
  // the address space and the vector can hold; the comparison is in terms,
  // so that terms x 8 is never formed beyond 64 bits.
  const uint64_t physical = physical_memory_bytes();
  uint64_t limit = std::numeric_limits<size_t>::max() / sizeof(double);
  if (physical > 0 && physical / sizeof(double) < limit) limit = physical / sizeof(double);
  if (terms > limit) band_too_large(equation_count, band_width, terms, physical);
  try {
    terms_.resize(static_cast<size_t>(terms));  // zero from the allocator
  } catch (const std::bad_alloc&) {
    terms_ = {};
    band_too_large(equation_count, band_width, terms, physical);
  } catch (const std::length_error&) {
    terms_ = {};
    band_too_large(equation_count, band_width, terms, physical);
  }
}

std::vector<double> band_diagonal(const BandMatrix& band) {
  std::vector<double> diagonal(static_cast<size_t>(band.equation_count()));
  for (int32_t e = 1; e <= band.equation_count(); ++e) {
    diagonal[static_cast<size_t>(e - 1)] = band.at(e, e);
  }
  return diagonal;
}

}  // namespace grelha
