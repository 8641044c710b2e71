// The band's pages on threads beside the phases around the solution.
#include "solver/band_pages.h"

#include <system_error>
#include <utility>

namespace grelha {

BandPages::~BandPages() {
  if (preparing_.joinable()) preparing_.join();
  if (releasing_.joinable()) releasing_.join();
}

void BandPages::prepare(int32_t n, int32_t w) {
  join_preparation();
  prepared_.reset();
  failure_ = nullptr;
  n_ = n;
  w_ = w;
  auto allocate = [this] {
    try {
      prepared_ = std::make_unique<BandMatrix>(n_, w_);
    } catch (...) {
      failure_ = std::current_exception();
    }
  };
  try {
    preparing_ = std::thread(allocate);
  } catch (const std::system_error&) {
    allocate();
  }
}

void BandPages::join_preparation() {
  if (preparing_.joinable()) preparing_.join();
}

BandMatrix BandPages::take(int32_t n, int32_t w) {
  join_preparation();
  if (n != n_ || w != w_) return BandMatrix(n, w);
  n_ = -1;
  w_ = -1;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  BandMatrix band = std::move(*prepared_);
  prepared_.reset();
  return band;
}

void BandPages::release(BandMatrix band) {
  if (releasing_.joinable()) releasing_.join();
  // The thread owns the band from its start; when it cannot be started,
  // the band goes with the callable, here.
  auto held = std::make_unique<BandMatrix>(std::move(band));
  try {
    releasing_ = std::thread([owned = std::move(held)]() mutable { owned.reset(); });
  } catch (const std::system_error&) {
    // The band went with the callable.
  }
}

}  // namespace grelha
