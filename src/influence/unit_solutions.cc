// The 8-byte substitutions of many unit loads at once.
#include "influence/unit_solutions.h"

#include <algorithm>

#include "influence/parallel_for.h"
#include "run/check.h"

namespace grelha {
namespace {

// Cases solved together: one band row is read once for all of them.
constexpr int32_t kBlock = 8;

// The substitutions of kBlock cases side by side (x[(e - 1) kBlock + c]);
// one inner loop per band term, over the cases, which the compiler turns
// into vector operations.
template <int32_t B>
__attribute__((always_inline)) inline void substitute_block(const double* terms, int32_t n,
                                                            int32_t w, double* x, int32_t first) {
  // Rows above `first` hold only zeros, which the divisions and subtractions would leave at zero,
  // so skipping them changes no result.
  for (int32_t i = first; i <= n; ++i) {
    const double* row = terms + static_cast<size_t>(i - 1) * static_cast<size_t>(w);
    double* xi = x + static_cast<size_t>(i - 1) * B;
    const double pivot = row[0];
    // The solved term is final here: the rows above have already subtracted their shares from it.
    for (int32_t c = 0; c < B; ++c) xi[c] = xi[c] / pivot;
    // The band is cut at the last equation: with w = 4 and n = 10, row 9 has one neighbour to its
    // right, not three.
    const int32_t last = std::min(w - 1, n - i);
    for (int32_t k = 1; k <= last; ++k) {
      const double u = row[k];
      double* xj = xi + static_cast<size_t>(k) * B;
      for (int32_t c = 0; c < B; ++c) xj[c] = xj[c] - u * xi[c];
    }
  }
  // Row n has nothing to its right, so its forward value is already the solution. The loop runs up
  // to row 1, not to `first`, because a load displaces the equations above it too.
  for (int32_t i = n - 1; i >= 1; --i) {
    const double* row = terms + static_cast<size_t>(i - 1) * static_cast<size_t>(w);
    double* xi = x + static_cast<size_t>(i - 1) * B;
    double s[B] = {};
    const int32_t last = std::min(w - 1, n - i);
    for (int32_t k = 1; k <= last; ++k) {
      const double u = row[k];
      const double* xj = xi + static_cast<size_t>(k) * B;
      for (int32_t c = 0; c < B; ++c) s[c] = s[c] + u * xj[c];
    }
    const double pivot = row[0];
    // The forward pass has already divided xi by the pivot, so D w / pivot is xi itself and the
    // sum alone is still to be divided.
    for (int32_t c = 0; c < B; ++c) xi[c] = xi[c] - s[c] / pivot;
  }
}

// One copy per instruction set; each is the same IEEE operations lane by
// lane (no fused multiply-add), so every processor gives the same bits.
__attribute__((target("avx512f"))) void block_avx512(const double* t, int32_t n, int32_t w,
                                                     double* x, int32_t first) {
  substitute_block<kBlock>(t, n, w, x, first);
}
__attribute__((target("avx2"))) void block_avx2(const double* t, int32_t n, int32_t w, double* x,
                                                int32_t first) {
  substitute_block<kBlock>(t, n, w, x, first);
}
void block_plain(const double* t, int32_t n, int32_t w, double* x, int32_t first) {
  substitute_block<kBlock>(t, n, w, x, first);
}

using BlockKernel = void (*)(const double*, int32_t, int32_t, double*, int32_t);

// Chosen at run time, the widest set first, since a copy built for instructions the processor
// lacks would stop the program.
BlockKernel block_kernel() {
  if (__builtin_cpu_supports("avx512f")) return block_avx512;
  if (__builtin_cpu_supports("avx2")) return block_avx2;
  return block_plain;
}

}  // namespace

void solve_band_8byte(const BandMatrix& reduced, double* x, int32_t count, int32_t first) {
  const int32_t n = reduced.equation_count();
  const int32_t w = reduced.band_width();
  if (n == 0) return;
  // The layout is already the kernel's, so the cases are solved in place without a copy.
  if (count == kBlock) {
    block_kernel()(reduced.data(), n, w, x, first);
    return;
  }
  // Any other count: a block at a time through a copy.
  std::vector<double> block(static_cast<size_t>(n) * kBlock);
  for (int32_t c0 = 0; c0 < count; c0 += kBlock) {
    // With count = 11 the blocks take 8 cases, then 3.
    const int32_t m = std::min(kBlock, count - c0);
    // Clears what the previous block left, so that the unused lanes of a short last block solve a
    // zero load; they are not copied back.
    std::fill(block.begin(), block.end(), 0.0);
    for (int32_t e = 0; e < n; ++e) {
      for (int32_t c = 0; c < m; ++c) {
        block[static_cast<size_t>(e) * kBlock + static_cast<size_t>(c)] =
            x[static_cast<size_t>(e) * static_cast<size_t>(count) + static_cast<size_t>(c0 + c)];
      }
    }
    block_kernel()(reduced.data(), n, w, block.data(), first);
    for (int32_t e = 0; e < n; ++e) {
      for (int32_t c = 0; c < m; ++c) {
        x[static_cast<size_t>(e) * static_cast<size_t>(count) + static_cast<size_t>(c0 + c)] =
            block[static_cast<size_t>(e) * kBlock + static_cast<size_t>(c)];
      }
    }
  }
}

UnitSolutions::UnitSolutions(const BandMatrix& reduced, std::vector<int32_t> equations,
                             int32_t threads)
    : equation_count_(reduced.equation_count()), equations_(std::move(equations)) {
  const size_t n = static_cast<size_t>(equation_count_);
  // Equations count from 1, hence n + 1 entries with entry 0 unused.
  column_of_.assign(n + 1, -1);
  for (size_t c = 0; c < equations_.size(); ++c) {
    const int32_t e = equations_[c];
    GRELHA_CHECK(e >= 1 && e <= equation_count_ && column_of_[static_cast<size_t>(e)] < 0,
                 "unit load on an equation outside the system, or twice");
    column_of_[static_cast<size_t>(e)] = static_cast<int32_t>(c);
  }
  values_.assign(n * equations_.size(), 0.0);
  // solve() takes its list by value and sorts that copy, so equations_ keeps the caller's order
  // and still matches column_of_.
  solve(reduced, equations_, threads);
}

// The first use fixes the size of the system; later calls must bring a band of the same system, as
// the columns kept are not solved again.
void UnitSolutions::reserve(const BandMatrix& reduced, size_t columns) {
  if (equation_count_ == 0) {
    equation_count_ = reduced.equation_count();
    column_of_.assign(static_cast<size_t>(equation_count_) + 1, -1);
  }
  values_.reserve(columns * static_cast<size_t>(equation_count_));
}

// Releases the places no longer wanted, gives them to the new equations, then solves only those.
// From {1, 2, 3} to {2, 5, 8, 3}: place 0 is freed, 2 and 3 stay at places 1 and 2, 5 takes place
// 0, 8 gets a new place 3, and 2 is returned.
size_t UnitSolutions::slide(const BandMatrix& reduced, const std::vector<int32_t>& equations,
                            int32_t threads) {
  const size_t n = static_cast<size_t>(reduced.equation_count());
  if (equation_count_ == 0) {
    equation_count_ = reduced.equation_count();
    column_of_.assign(n + 1, -1);
  }
  std::vector<char> wanted(n + 1, 0);
  for (int32_t e : equations) {
    GRELHA_CHECK(e >= 1 && e <= equation_count_ && wanted[static_cast<size_t>(e)] == 0,
                 "unit load on an equation outside the system, or twice");
    wanted[static_cast<size_t>(e)] = 1;
  }
  std::vector<size_t> free_places;
  for (size_t c = 0; c < equations_.size(); ++c) {
    const int32_t e = equations_[c];
    if (e != 0 && wanted[static_cast<size_t>(e)] != 0) continue;
    if (e != 0) column_of_[static_cast<size_t>(e)] = -1;
    // Places left empty by an earlier slide are gathered here again. One that finds no new
    // equation keeps its old values, but column_of_ no longer leads to them.
    equations_[c] = 0;
    free_places.push_back(c);
  }
  std::vector<int32_t> fresh;
  for (int32_t e : equations) {
    if (column_of_[static_cast<size_t>(e)] < 0) fresh.push_back(e);
  }
  std::reverse(free_places.begin(), free_places.end());  // the lowest place first
  for (int32_t e : fresh) {
    size_t c = equations_.size();
    if (!free_places.empty()) {
      c = free_places.back();
      free_places.pop_back();
    } else {
      equations_.push_back(0);
      // Growing may move the storage, so pointers from column() do not outlast a slide that
      // exceeds the reserved room.
      values_.resize(equations_.size() * n, 0.0);
    }
    equations_[c] = e;
    column_of_[static_cast<size_t>(e)] = static_cast<int32_t>(c);
  }
  // Solved only once every place exists, because the threads write straight into values_.
  solve(reduced, fresh, threads);
  return fresh.size();
}

void UnitSolutions::solve(const BandMatrix& reduced, std::vector<int32_t> equations,
                          int32_t threads) {
  const size_t n = static_cast<size_t>(equation_count_);
  // Blocks of neighbouring equations, so that each block's forward
  // substitution starts at its lowest one.
  std::vector<int32_t> order = std::move(equations);
  std::sort(order.begin(), order.end());
  // Rounded up: 11 equations make two blocks, and none make no block.
  const size_t block_count = (order.size() + kBlock - 1) / kBlock;
  // Each equation has its own place, so the threads write to separate columns and need no lock.
  parallel_for(block_count, threads, [&](size_t b) {
    std::vector<double> x(n * kBlock, 0.0);
    const size_t first = b * kBlock;
    const size_t m = std::min<size_t>(kBlock, order.size() - first);
    for (size_t c = 0; c < m; ++c) x[static_cast<size_t>(order[first + c] - 1) * kBlock + c] = 1.0;
    // The order is sorted, so order[first] is the lowest loaded equation of the block and all
    // terms before it are 0, as the substitution requires.
    solve_band_8byte(reduced, x.data(), kBlock, order[first]);
    for (size_t c = 0; c < m; ++c) {
      double* out = values_.data() +
                    static_cast<size_t>(column_of_[static_cast<size_t>(order[first + c])]) * n;
      // Gathers one lane into a contiguous column, overwriting whatever a reused place held.
      for (size_t e = 0; e < n; ++e) out[e] = x[e * kBlock + c];
    }
  });
}

}  // namespace grelha
