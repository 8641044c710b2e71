// The stiffness band's memory taken off the run's critical path: the
// system's zeroed pages of a large band (tens to hundreds of megabytes)
// are asked for on a thread of their own while the loading phase runs, and
// given back on one while the results phase runs.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <thread>

#include "solver/band_matrix.h"

namespace grelha {

class BandPages {
 public:
  BandPages() = default;
  // Joins the threads: a band being released is gone once this returns.
  ~BandPages();
  BandPages(const BandPages&) = delete;
  BandPages& operator=(const BandPages&) = delete;

  // Starts taking the band of n equations and width w (BandMatrix's
  // constructor, memory check included) on a thread; in place when the
  // system refuses the thread.
  void prepare(int32_t n, int32_t w);

  // The band of n equations and width w, all terms zero: the prepared one
  // once its thread ends (the failure of its allocation, a fatal error,
  // rethrown here, where the phase would have allocated it), or a new one
  // when none of that size was prepared.
  BandMatrix take(int32_t n, int32_t w);

  // Frees the band on a thread (in place when the system refuses it).
  void release(BandMatrix band);

 private:
  void join_preparation();

  int32_t n_ = -1;
  int32_t w_ = -1;
  std::unique_ptr<BandMatrix> prepared_;
  std::exception_ptr failure_;
  std::thread preparing_;
  std::thread releasing_;
};

}  // namespace grelha
