// The streams wait in one queue; a thread takes a stream with all its
// blocks, hashes them, and queues it again if more came meanwhile.
#include "run/hashing_pool.h"

#include <system_error>

#include "run/signal_cleanup.h"

namespace grelha {
namespace {

constexpr size_t kBlock = size_t{1} << 18;

}  // namespace

HashingPool::HashingPool(size_t threads) : wanted_(threads) {}

HashingPool::~HashingPool() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void HashingPool::start_threads() {
  started_ = true;
  // Started with the signals held back: they inherit them so.
  const SignalsHeld held;
  for (size_t k = 0; k < wanted_; ++k) {
    try {
      threads_.emplace_back(&HashingPool::work, this);
    } catch (const std::system_error&) {
      break;  // fewer threads, or none: the writers hash themselves
    }
  }
}

void HashingPool::hand_over(Stream& s) {
  if (s.staged_.empty()) return;
  std::unique_lock<std::mutex> hold(mutex_);
  if (!started_) start_threads();
  if (threads_.empty()) {
    hold.unlock();
    s.hash_.update(s.staged_.data(), s.staged_.size());
    s.staged_.clear();
    return;
  }
  s.blocks_.push_back(std::move(s.staged_));
  s.staged_ = std::string();  // a fresh block: one the pool hashed is warm in another core
  if (!s.scheduled_) {
    s.scheduled_ = true;
    queue_.push_back(&s);
    hold.unlock();
    ready_.notify_one();
  }
}

void HashingPool::drain(Stream& s, std::unique_lock<std::mutex>& hold) {
  drained_.wait(hold, [&s] { return !s.scheduled_; });
}

void HashingPool::work() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    ready_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping
    Stream* s = queue_.front();
    queue_.pop_front();
    std::deque<std::string> blocks;
    blocks.swap(s->blocks_);
    hold.unlock();
    for (const std::string& b : blocks) s->hash_.update(b.data(), b.size());
    hold.lock();
    if (s->blocks_.empty()) {
      s->scheduled_ = false;
      drained_.notify_all();
    } else {
      queue_.push_back(s);  // more came meanwhile: its turn again
    }
  }
}

HashingPool::Stream::~Stream() {
  std::unique_lock<std::mutex> hold(pool_.mutex_);
  // Unhashed blocks are not wanted any more; the one under way ends first.
  blocks_.clear();
  pool_.drain(*this, hold);
}

void HashingPool::Stream::update(const void* data, size_t size) {
  if (staged_.capacity() < kBlock) staged_.reserve(kBlock);
  staged_.append(static_cast<const char*>(data), size);
  if (staged_.size() >= kBlock) pool_.hand_over(*this);
}

void HashingPool::Stream::restart() {
  staged_.clear();
  std::unique_lock<std::mutex> hold(pool_.mutex_);
  blocks_.clear();
  pool_.drain(*this, hold);
  hash_ = Sha256();
}

std::string HashingPool::Stream::hex_digest() {
  pool_.hand_over(*this);
  std::unique_lock<std::mutex> hold(pool_.mutex_);
  pool_.drain(*this, hold);
  Sha256 copy = hash_;
  return copy.finish_hex();
}

}  // namespace grelha
