// The reduction shared out among threads a tile of rows at a time, the
// substitutions of groups of load cases, and the tests on the diagonal and
// the pivots.  The arithmetic is in the kernels (band_kernels.h); this file
// deals out the rows and moves them in and out of the band.
#include "solver/band_solver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include "run/check.h"
#include "solver/pivot_quotient.h"
#include "solver/row_progress.h"

namespace grelha {
namespace {

// Bands below this many multiply-divide-subtract terms (about a
// millisecond of work) are reduced on one thread: starting others would
// cost more than it saves.
constexpr double kThreadedWork = 2.0e6;
// Each thread in flight needs pivot rows of its own inside the band: the
// tiles in flight all wait for the same rows, and a thread more than the
// band keeps busy only spins (and stalls the others when the machine takes
// its core).  Measured on 15 cores, the reduction alone, medians: band 183
// fastest on 3 threads (6.7 ms; 13.0 on 12), band 303 on 6 (24.8 ms; 41.8
// on 15), band 453 on 8 (82.9 ms; 259 on 15).
constexpr int32_t kRowsPerThread = 48;
// A thread that stalled (helped or slept) this often within one window of
// pairs stops taking pairs: the machine has fewer free cores than the
// reduction has threads, and the spinning and helping of the extra ones
// would take time from those that work.
constexpr int32_t kRetireStalls = 8;
constexpr int32_t kRetireWindow = 32;

// What one thread works with: the running sums of a tile, aligned to
// 64 bytes (whole cache lines, whole vectors of the widest set).
struct TileScratch {
  std::vector<double> block;
  size_t stride = 0;
  explicit TileScratch(int32_t w)
      : block(static_cast<size_t>(kTileRows) * tile_stride(w) + 8), stride(tile_stride(w)) {}
  double* sums() {
    const uintptr_t at = reinterpret_cast<uintptr_t>(block.data());
    return block.data() + (64 - at % 64) % 64 / sizeof(double);
  }
};

// Who may write a tile's rows into the band.  Its owner computes it, and
// so may one helper when the owner stalls; the first to finish its first
// row claims the tile and writes, the other drops its copy (both hold the
// same bits).
struct TileClaim {
  std::atomic<int32_t> reading{0};  // threads copying its assembled rows
  std::atomic<bool> claimed{false};
  std::atomic<bool> helped{false};
};

int32_t tile_count(int32_t n) { return (n + kTileRows - 1) / kTileRows; }

struct Reduction {
  Reduction(double* t, int32_t equations, int32_t width, BandKernel k)
      : terms(t),
        n(equations),
        w(width),
        kernel(&band_kernel_entry(k)),
        steps(static_cast<size_t>(equations)),
        claims(static_cast<size_t>(tile_count(equations))) {}
  double* terms;
  int32_t n;
  int32_t w;
  const BandKernelEntry* kernel;
  std::vector<PivotStep> steps;   // of the final rows
  std::vector<TileClaim> claims;  // one per tile
  RowProgress progress;
  std::atomic<int32_t> next_tile{0};
  // The forward substitution folded in (null: none): its sums, kCaseGroup
  // cases side by side, and the rows whose steps are done, taken by one
  // thread at a time.
  double* forward = nullptr;
  int32_t forward_done = 0;
  std::atomic<bool> forward_taken{false};
};

/*
 * advance_forward
 *   The forward substitution of the cases side by side taken as far as
 *   the final rows of the factor, by whichever thread finds it free: a
 *   thread that waits for rows, one that ends a tile, and at the end the
 *   caller (once every row is final).  Each takes the rows final when it
 *   starts, and returns: a waiting thread is back at its own tile soon.
 *   The steps run in increasing k, one range after another, so
 *   that every sum receives its terms in the order of forward_cases
 *   (band_kernels.h).  The flag passes the sums and the count from one
 *   thread to the next (acquire, release).
 */
void advance_forward(Reduction& r) {
  if (r.forward == nullptr || r.forward_taken.exchange(true, std::memory_order_acquire)) return;
  const int32_t rows = r.progress.final_rows();
  if (r.forward_done < rows) {
    r.kernel->forward_rows(r.terms, r.n, r.w, r.forward, r.forward_done + 1, rows);
    r.forward_done = rows;
  }
  r.forward_taken.store(false, std::memory_order_release);
}

// One thread: its scratch for its own tile and for the tile it helps.
struct Worker {
  Reduction* reduction;
  TileScratch own;
  TileScratch help;
  int32_t stalls = 0;  // in the current window of tiles
};

bool reduce_tile_of_rows(Worker& me, int32_t tile, TileScratch& scratch, bool may_help);

/*
 * wait_for_rows, wait_without_helping
 *   A thread whose tile has applied every final pivot row spins briefly;
 *   when no row comes, the thread of the tile that holds the next row has
 *   most likely lost its core to another process, and every thread of the
 *   chain of rows would wait for it: the waiter computes that tile itself
 *   (all the rows it needs are final) unless another helper already does,
 *   and sleeps only then.  The helper's own computation never waits.
 */
int32_t wait_without_helping(TileTask& task, int32_t seen) {
  Reduction& r = *static_cast<Worker*>(task.context)->reduction;
  advance_forward(r);
  const int32_t rows = r.progress.spin_beyond(seen);
  return rows > seen ? rows : r.progress.sleep_beyond(seen);
}

int32_t wait_for_rows(TileTask& task, int32_t seen) {
  Worker& me = *static_cast<Worker*>(task.context);
  Reduction& r = *me.reduction;
  advance_forward(r);
  const int32_t rows = r.progress.spin_beyond(seen);
  if (rows > seen) return rows;
  const int32_t stalled = seen / kTileRows;  // the tile of row seen + 1
  ++me.stalls;
  TileClaim& claim = r.claims[static_cast<size_t>(stalled)];
  // A claimed tile has its first row out and is finishing the others.
  if (!claim.claimed.load(std::memory_order_acquire) && !claim.helped.exchange(true)) {
    reduce_tile_of_rows(me, stalled, me.help, false);
    return r.progress.final_rows() > seen ? r.progress.final_rows() : r.progress.sleep_beyond(seen);
  }
  return r.progress.sleep_beyond(seen);
}

// The assembled rows of a tile asked for from memory while this one is
// reduced: the band is far larger than the caches, and the rows are read
// for the first time since the assembly.
void prefetch_assembled_rows(const Reduction& r, int32_t tile) {
  const int32_t i0 = kTileRows * tile + 1;
  if (i0 > r.n) return;
  const int32_t rows = std::min(kTileRows, r.n - i0 + 1);
  const double* first = r.terms + static_cast<size_t>(i0 - 1) * static_cast<size_t>(r.w);
  const size_t terms = static_cast<size_t>(rows) * static_cast<size_t>(r.w);
  for (size_t t = 0; t < terms; t += 8) __builtin_prefetch(first + t, 0, 1);
}

// Line p of the tile is final: its pivot step made, the row written into
// the band and published.
PivotStep publish_line(Reduction& r, const TileTask& task, int32_t p) {
  const int32_t row = task.i0 + p;
  const int32_t count = last_band_column(row, r.w, r.n) - row + 1;
  const double* line = task.sums + static_cast<size_t>(p) * task.stride + static_cast<size_t>(p);
  const PivotStep step = pivot_step_of(line[0], r.kernel->in_quotient_range(line, count));
  std::copy(line, line + count, r.terms + static_cast<size_t>(row - 1) * static_cast<size_t>(r.w));
  r.steps[static_cast<size_t>(row - 1)] = step;
  r.progress.publish(row);
  return step;
}

/*
 * reduce_tile_of_rows
 *   Rows i0 = kTileRows tile + 1 to i0 + rows - 1 of the factor: their
 *   running sums copied out of the band into the scratch (band_kernels.h),
 *   every pivot row k < i0 applied by the kernel as it becomes final; then,
 *   if no other thread has claimed the tile, its lines finished in order,
 *   each written back and published as soon as it is final (before the
 *   next takes its last term), so that the threads waiting for it start
 *   on it at once.  A helper finding the tile claimed leaves it to its
 *   claimer.
 *   The assembled rows are read only under the tile's `reading` count and
 *   before its claim, and written only after the claim once no reader is
 *   left (the claimer sets the claim, then looks at the count; a reader
 *   counts itself, then looks at the claim: one always sees the other).
 *   Returns true when this thread wrote the rows.
 */
bool reduce_tile_of_rows(Worker& me, int32_t tile, TileScratch& scratch, bool may_help) {
  Reduction& r = *me.reduction;
  TileClaim& claim = r.claims[static_cast<size_t>(tile)];
  const int32_t i0 = kTileRows * tile + 1;
  const int32_t rows = std::min(kTileRows, r.n - i0 + 1);
  const size_t w = static_cast<size_t>(r.w);
  claim.reading.fetch_add(1, std::memory_order_seq_cst);
  if (claim.claimed.load(std::memory_order_seq_cst)) {
    claim.reading.fetch_sub(1, std::memory_order_release);
    return false;
  }
  std::fill(scratch.block.begin(), scratch.block.end(), 0.0);
  for (int32_t p = 0; p < rows; ++p) {
    const double* row = r.terms + static_cast<size_t>(i0 + p - 1) * w;
    std::copy(row, row + w, scratch.sums() + static_cast<size_t>(p) * (scratch.stride + 1));
  }
  claim.reading.fetch_sub(1, std::memory_order_release);
  prefetch_assembled_rows(r, tile + 1);

  TileTask task;
  task.terms = r.terms;
  task.n = r.n;
  task.w = r.w;
  task.steps = r.steps.data();
  task.i0 = i0;
  task.rows = rows;
  task.sums = scratch.sums();
  task.stride = scratch.stride;
  task.progress = &r.progress;
  task.wait = may_help ? wait_for_rows : wait_without_helping;
  task.context = &me;
  r.kernel->apply_earlier_rows(task);

  if (claim.claimed.exchange(true, std::memory_order_seq_cst)) return false;
  while (claim.reading.load(std::memory_order_seq_cst) != 0) {
    std::this_thread::yield();  // a helper copying the assembled rows
  }
  // Line p + 1 takes its term from line p first, and is published before
  // the lines after it take theirs.
  PivotStep step = publish_line(r, task, 0);
  for (int32_t p = 0; p + 1 < rows; ++p) {
    const int32_t end = std::min(rows, p + r.w);  // the lines row i0 + p reaches
    r.kernel->apply_tile_row(task, step, p, p + 1, p + 2);
    const PivotStep next = publish_line(r, task, p + 1);
    if (p + 2 < end) r.kernel->apply_tile_row(task, step, p, p + 2, end);
    step = next;
  }
  return true;
}

// Tiles of rows in increasing order, each to the first thread free for
// it.  The tile a thread takes needs only rows of tiles taken before it,
// so the threads can never wait on each other in a circle, and a thread
// that stops taking tiles (may_retire) leaves none half done.
void reduce_tiles(Worker& me, bool may_retire) {
  Reduction& r = *me.reduction;
  const int32_t tiles = tile_count(r.n);
  for (int32_t taken = 1;; ++taken) {
    const int32_t tile = r.next_tile.fetch_add(1, std::memory_order_relaxed);
    if (tile >= tiles) return;
    reduce_tile_of_rows(me, tile, me.own, true);
    advance_forward(r);
    if (may_retire && me.stalls >= kRetireStalls) return;
    if (taken % kRetireWindow == 0) me.stalls = 0;
  }
}

// Cases side by side (band_kernels.h), kCaseGroup at a time.
template <typename Pass>
void for_case_groups(int32_t n, float* const* x, int32_t cases, Pass pass) {
  std::vector<double> lanes(static_cast<size_t>(n) * kCaseGroup);
  for (int32_t first = 0; first < cases; first += kCaseGroup) {
    const int32_t group = std::min(cases - first, kCaseGroup);
    std::fill(lanes.begin(), lanes.end(), 0.0);
    for (int32_t c = 0; c < group; ++c) {
      const float* xc = x[first + c];
      for (int32_t e = 0; e < n; ++e) {
        lanes[static_cast<size_t>(e) * kCaseGroup + static_cast<size_t>(c)] =
            static_cast<double>(xc[e]);
      }
    }
    pass(lanes.data());
    // Every lane holds a 4-byte real widened: the conversion is exact.
    for (int32_t c = 0; c < group; ++c) {
      float* xc = x[first + c];
      for (int32_t e = 0; e < n; ++e) {
        xc[e] =
            static_cast<float>(lanes[static_cast<size_t>(e) * kCaseGroup + static_cast<size_t>(c)]);
      }
    }
  }
}

}  // namespace

std::vector<int32_t> zero_diagonal_equations(const BandMatrix& band) {
  const double threshold = static_cast<double>(kZeroDiagonal);
  std::vector<int32_t> zeros;
  for (int32_t e = 1; e <= band.equation_count(); ++e) {
    if (std::fabs(band.at(e, e)) < threshold) zeros.push_back(e);
  }
  return zeros;
}

int32_t first_vanished_pivot(const BandMatrix& reduced,
                             const std::vector<double>& assembled_diagonal) {
  GRELHA_CHECK(assembled_diagonal.size() == static_cast<size_t>(reduced.equation_count()),
               "assembled diagonal not of the equation count");
  for (int32_t e = 1; e <= reduced.equation_count(); ++e) {
    const double pivot = reduced.at(e, e);
    const double assembled = assembled_diagonal[static_cast<size_t>(e - 1)];
    if (!std::isfinite(pivot) || pivot == 0.0 ||
        std::fabs(pivot) <= kVanishedPivot * std::fabs(assembled)) {
      return e;
    }
  }
  return 0;
}

BandKernel band_kernel() {
  const std::vector<BandKernel> all = supported_band_kernels();
  return all.back();
}

const char* band_kernel_name(BandKernel kernel) { return band_kernel_entry(kernel).name; }

std::vector<BandKernel> supported_band_kernels() {
  std::vector<BandKernel> all;
  for (BandKernel k : {BandKernel::kSse2, BandKernel::kAvx2, BandKernel::kAvx512}) {
    if (band_kernel_entry(k).supported()) all.push_back(k);
  }
  return all;
}

void reduce_band_rows(double* terms, int32_t n, int32_t w, int32_t threads, BandKernel kernel) {
  reduce_and_forward_rows(terms, n, w, threads, nullptr, kernel);
}

void reduce_and_forward_rows(double* terms, int32_t n, int32_t w, int32_t threads, double* forward,
                             BandKernel kernel) {
  GRELHA_CHECK(n >= 0 && w >= 0 && threads >= 1, "negative band size or no thread");
  GRELHA_CHECK(band_kernel_entry(kernel).supported(), "instruction set not on this processor");
  if (n <= 1 || w <= 1) {  // nothing below a pivot
    if (forward != nullptr && n >= 1) band_kernel_entry(kernel).forward_cases(terms, n, w, forward);
    return;
  }
  Reduction r(terms, n, w, kernel);
  r.forward = forward;
  const int32_t count = std::max(1, std::min(threads, tile_count(n)));
  // All memory is taken before any thread starts.
  std::vector<Worker> workers(static_cast<size_t>(count),
                              Worker{&r, TileScratch(w), TileScratch(w)});
  std::vector<std::thread> others;
  others.reserve(workers.size() - 1);
  for (size_t t = 1; t < workers.size(); ++t) {
    try {
      others.emplace_back(reduce_tiles, std::ref(workers[t]), true);
    } catch (const std::system_error&) {
      break;  // fewer threads give the same bits
    }
  }
  reduce_tiles(workers[0], false);
  for (std::thread& t : others) t.join();
  advance_forward(r);
}

void forward_substitution_rows(const double* terms, int32_t n, int32_t w, float* const* x,
                               int32_t cases, BandKernel kernel) {
  const BandKernelEntry& k = band_kernel_entry(kernel);
  GRELHA_CHECK(k.supported(), "instruction set not on this processor");
  for_case_groups(n, x, cases, [&](double* lanes) { k.forward_cases(terms, n, w, lanes); });
}

void backward_substitution_rows(const double* terms, int32_t n, int32_t w, float* const* x,
                                int32_t cases, BandKernel kernel) {
  const BandKernelEntry& k = band_kernel_entry(kernel);
  GRELHA_CHECK(k.supported(), "instruction set not on this processor");
  for_case_groups(n, x, cases, [&](double* lanes) { k.backward_cases(terms, n, w, lanes); });
}

void solve_rows(const double* terms, int32_t n, int32_t w, float* const* x, int32_t cases,
                BandKernel kernel) {
  const BandKernelEntry& k = band_kernel_entry(kernel);
  GRELHA_CHECK(k.supported(), "instruction set not on this processor");
  for_case_groups(n, x, cases, [&](double* lanes) {
    k.forward_cases(terms, n, w, lanes);
    k.backward_cases(terms, n, w, lanes);
  });
}

// The threads worth starting for the band.
int32_t useful_threads(const BandMatrix& band, int32_t threads) {
  const int32_t w = band.band_width();
  const double work =
      static_cast<double>(band.equation_count()) * static_cast<double>(w) * static_cast<double>(w);
  if (work < kThreadedWork) return 1;
  return std::max(1, std::min(threads, std::max(1, w / kRowsPerThread)));
}

void reduce_band(BandMatrix& band, int32_t threads) {
  reduce_band_rows(band.data(), band.equation_count(), band.band_width(),
                   useful_threads(band, threads));
}

void reduce_band_and_forward(BandMatrix& band, int32_t threads,
                             std::vector<std::vector<float>>& cases) {
  const int32_t n = band.equation_count();
  const int32_t w = band.band_width();
  GRELHA_CHECK(cases.size() <= static_cast<size_t>(kCaseGroup), "more cases than a group");
  if (cases.empty()) {
    reduce_band(band, threads);
    return;
  }
  std::vector<float*> x;
  for (std::vector<float>& c : cases) {
    GRELHA_CHECK(c.size() >= static_cast<size_t>(n), "load vector shorter than the equation count");
    x.push_back(c.data());
  }
  for_case_groups(n, x.data(), static_cast<int32_t>(x.size()), [&](double* lanes) {
    reduce_and_forward_rows(band.data(), n, w, useful_threads(band, threads), lanes);
  });
}

void backward_substitution_cases(const BandMatrix& reduced,
                                 std::vector<std::vector<float>>& cases) {
  std::vector<float*> x;
  for (std::vector<float>& c : cases) {
    GRELHA_CHECK(c.size() >= static_cast<size_t>(reduced.equation_count()),
                 "load vector shorter than the equation count");
    x.push_back(c.data());
  }
  backward_substitution_rows(reduced.data(), reduced.equation_count(), reduced.band_width(),
                             x.data(), static_cast<int32_t>(x.size()));
}

void forward_substitution(const BandMatrix& reduced, std::vector<float>& x) {
  GRELHA_CHECK(x.size() >= static_cast<size_t>(reduced.equation_count()),
               "load vector shorter than the equation count");
  float* cases[] = {x.data()};
  forward_substitution_rows(reduced.data(), reduced.equation_count(), reduced.band_width(), cases,
                            1);
}

void backward_substitution(const BandMatrix& reduced, std::vector<float>& x) {
  GRELHA_CHECK(x.size() >= static_cast<size_t>(reduced.equation_count()),
               "load vector shorter than the equation count");
  float* cases[] = {x.data()};
  backward_substitution_rows(reduced.data(), reduced.equation_count(), reduced.band_width(), cases,
                             1);
}

void solve_cases(const BandMatrix& reduced, std::vector<std::vector<float>>& cases) {
  std::vector<float*> x;
  for (std::vector<float>& c : cases) {
    GRELHA_CHECK(c.size() >= static_cast<size_t>(reduced.equation_count()),
                 "load vector shorter than the equation count");
    x.push_back(c.data());
  }
  solve_rows(reduced.data(), reduced.equation_count(), reduced.band_width(), x.data(),
             static_cast<int32_t>(x.size()));
}

}  // namespace grelha
