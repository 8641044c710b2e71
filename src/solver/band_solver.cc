// The reduction shared out among threads two rows at a time, the
// substitutions of groups of load cases, and the tests on the diagonal and
// the pivots.  The arithmetic is in the kernels (band_kernels.h); this file
// deals out the rows and moves them in and out of the band.
#include "solver/band_solver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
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
// Each thread in flight needs a few pivot rows of its own inside the band.
constexpr int32_t kRowsPerThread = 12;
// A thread that stalled (helped or slept) this often within one window of
// pairs stops taking pairs: the machine has fewer free cores than the
// reduction has threads, and the spinning and helping of the extra ones
// would take time from those that work.
constexpr int32_t kRetireStalls = 8;
constexpr int32_t kRetireWindow = 32;

// What one thread works with: its running sums and its chunk counters.
struct PairScratch {
  std::vector<double> row0;
  std::vector<double> row1;
  std::vector<int32_t> next;
  explicit PairScratch(int32_t w)
      : row0(static_cast<size_t>(w + 2 * kPairPadding)),
        row1(static_cast<size_t>(w + 2 * kPairPadding)),
        next(static_cast<size_t>(w / 8 + 2)) {}
};

// Who may write a pair's rows into the band.  Its owner computes it, and
// so may one helper when the owner stalls; the first to finish claims it
// and writes, the other drops its copy (both hold the same bits).
struct PairClaim {
  std::atomic<int32_t> reading{0};  // threads copying its assembled rows
  std::atomic<bool> claimed{false};
  std::atomic<bool> helped{false};
};

struct Reduction {
  Reduction(double* t, int32_t equations, int32_t width, BandKernel k)
      : terms(t),
        n(equations),
        w(width),
        kernel(&band_kernel_entry(k)),
        steps(static_cast<size_t>(equations)),
        claims(static_cast<size_t>(equations / 2 + 1)) {}
  double* terms;
  int32_t n;
  int32_t w;
  const BandKernelEntry* kernel;
  std::vector<PivotStep> steps;   // of the final rows
  std::vector<PairClaim> claims;  // one per pair
  RowProgress progress;
  std::atomic<int32_t> next_pair{0};
};

// One thread: its scratch for its own pair and for the pair it helps.
struct Worker {
  Reduction* reduction;
  PairScratch own;
  PairScratch help;
  int32_t stalls = 0;  // in the current window of pairs
};

bool reduce_pair_of_rows(Worker& me, int32_t pair, PairScratch& scratch, bool may_help);

/*
 * wait_for_rows, wait_without_helping
 *   A thread whose pair has applied every final pivot row spins briefly;
 *   when no row comes, the thread of the pair that holds the next row has
 *   most likely lost its core to another process, and every thread of the
 *   chain of rows would wait for it: the waiter computes that pair itself
 *   (all the rows it needs are final) unless another helper already does,
 *   and sleeps only then.  The helper's own computation never waits.
 */
int32_t wait_without_helping(PairTask& task, int32_t seen) {
  Reduction& r = *static_cast<Worker*>(task.context)->reduction;
  const int32_t rows = r.progress.spin_beyond(seen);
  return rows > seen ? rows : r.progress.sleep_beyond(seen);
}

int32_t wait_for_rows(PairTask& task, int32_t seen) {
  Worker& me = *static_cast<Worker*>(task.context);
  Reduction& r = *me.reduction;
  const int32_t rows = r.progress.spin_beyond(seen);
  if (rows > seen) return rows;
  const int32_t stalled = seen / 2;  // the pair of row seen + 1
  ++me.stalls;
  PairClaim& claim = r.claims[static_cast<size_t>(stalled)];
  // A claimed pair has its first row out and is finishing its second.
  if (!claim.claimed.load(std::memory_order_acquire) && !claim.helped.exchange(true)) {
    reduce_pair_of_rows(me, stalled, me.help, false);
    return r.progress.final_rows() > seen ? r.progress.final_rows() : r.progress.sleep_beyond(seen);
  }
  return r.progress.sleep_beyond(seen);
}

/*
 * reduce_pair_of_rows
 *   Rows i = 2 pair + 1 and i + 1 (when i < n) of the factor: their
 *   running sums copied out of the band, every pivot row k < i applied by
 *   the kernel as it becomes final, and row i's pivot step, in the
 *   scratch; then, if no other thread has claimed the pair, row i written
 *   back and published, and only after it the term of row i + 1 from
 *   pivot row i taken, its step made, and row i + 1 written and published
 *   (the next pair starts on row i meanwhile).  A helper finding the pair
 *   claimed leaves it to its claimer.
 *   The assembled rows are read only under the pair's `reading` count and
 *   before its claim, and written only after the claim once no reader is
 *   left (the claimer sets the claim, then looks at the count; a reader
 *   counts itself, then looks at the claim: one always sees the other).
 *   Returns true when this thread wrote the rows.
 */
bool reduce_pair_of_rows(Worker& me, int32_t pair, PairScratch& scratch, bool may_help) {
  Reduction& r = *me.reduction;
  PairClaim& claim = r.claims[static_cast<size_t>(pair)];
  const int32_t i = 2 * pair + 1;
  const bool second = i < r.n;
  const size_t w = static_cast<size_t>(r.w);
  double* row_i = r.terms + static_cast<size_t>(i - 1) * w;
  claim.reading.fetch_add(1, std::memory_order_seq_cst);
  if (claim.claimed.load(std::memory_order_seq_cst)) {
    claim.reading.fetch_sub(1, std::memory_order_release);
    return false;
  }
  std::fill(scratch.row0.begin(), scratch.row0.end(), 0.0);
  std::fill(scratch.row1.begin(), scratch.row1.end(), 0.0);
  std::copy(row_i, row_i + w, scratch.row0.begin());
  if (second) std::copy(row_i + w, row_i + 2 * w, scratch.row1.begin() + 1);
  claim.reading.fetch_sub(1, std::memory_order_release);

  PairTask task;
  task.terms = r.terms;
  task.n = r.n;
  task.w = r.w;
  task.steps = r.steps.data();
  task.i = i;
  task.row0 = scratch.row0.data();
  task.row1 = scratch.row1.data();
  task.next = scratch.next.data();
  task.progress = &r.progress;
  task.wait = may_help ? wait_for_rows : wait_without_helping;
  task.context = &me;
  r.kernel->reduce_pair(task);

  // Row i is final: published before row i + 1 takes its last term, so
  // that the threads waiting for it start on it at once.
  const int32_t count0 = last_band_column(i, r.w, r.n) - i + 1;
  const PivotStep step0 = pivot_step(scratch.row0.data(), count0);
  if (claim.claimed.exchange(true, std::memory_order_seq_cst)) return false;
  while (claim.reading.load(std::memory_order_seq_cst) != 0) {
    std::this_thread::yield();  // a helper copying the assembled rows
  }
  std::copy(scratch.row0.begin(), scratch.row0.begin() + count0, row_i);
  r.steps[static_cast<size_t>(i - 1)] = step0;
  r.progress.publish(i);
  if (!second) return true;

  const int32_t count1 = last_band_column(i + 1, r.w, r.n) - i;
  r.kernel->last_term(task, step0, std::min(count1, r.w - 1));
  std::copy(scratch.row1.begin() + 1, scratch.row1.begin() + 1 + count1, row_i + w);
  r.steps[static_cast<size_t>(i)] = pivot_step(scratch.row1.data() + 1, count1);
  r.progress.publish(i + 1);
  return true;
}

// Pairs of rows in increasing order, each to the first thread free for
// it.  The pair a thread takes needs only rows of pairs taken before it,
// so the threads can never wait on each other in a circle, and a thread
// that stops taking pairs (may_retire) leaves none half done.
void reduce_pairs(Worker& me, bool may_retire) {
  Reduction& r = *me.reduction;
  const int32_t pairs = r.n / 2 + r.n % 2;
  for (int32_t taken = 1;; ++taken) {
    const int32_t pair = r.next_pair.fetch_add(1, std::memory_order_relaxed);
    if (pair >= pairs) return;
    reduce_pair_of_rows(me, pair, me.own, true);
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
  GRELHA_CHECK(n >= 0 && w >= 0 && threads >= 1, "negative band size or no thread");
  GRELHA_CHECK(band_kernel_entry(kernel).supported(), "instruction set not on this processor");
  if (n <= 1 || w <= 1) return;  // nothing below a pivot
  Reduction r(terms, n, w, kernel);
  const int32_t pairs = n / 2 + n % 2;
  const int32_t count = std::max(1, std::min(threads, pairs));
  // All memory is taken before any thread starts.
  std::vector<Worker> workers(static_cast<size_t>(count),
                              Worker{&r, PairScratch(w), PairScratch(w)});
  std::vector<std::thread> others;
  others.reserve(workers.size() - 1);
  for (size_t t = 1; t < workers.size(); ++t) {
    try {
      others.emplace_back(reduce_pairs, std::ref(workers[t]), true);
    } catch (const std::system_error&) {
      break;  // fewer threads give the same bits
    }
  }
  reduce_pairs(workers[0], false);
  for (std::thread& t : others) t.join();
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

void reduce_band(BandMatrix& band, int32_t threads) {
  const int32_t n = band.equation_count();
  const int32_t w = band.band_width();
  const double work = static_cast<double>(n) * static_cast<double>(w) * static_cast<double>(w);
  int32_t useful = std::min(threads, std::max(1, w / kRowsPerThread));
  if (work < kThreadedWork) useful = 1;
  reduce_band_rows(band.data(), n, w, std::max(1, useful));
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
