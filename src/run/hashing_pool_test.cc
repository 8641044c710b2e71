// The outputs' hashes taken on the pool's threads: several outputs fed
// side by side from several writer threads, in pieces of every size, give
// each the SHA-256 of its whole bytes, on any number of hashing threads
// and on none (the writers hash themselves); a restart begins anew.
#include "run/hashing_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace grelha {
namespace {

std::string bytes_of(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

TEST(HashingPool, OutputsSideBySideEachGetTheirWholeHash) {
  const std::vector<size_t> sizes = {0, 1, 63, 64, 65, 100000, 262144, 262145, 3000001};
  for (size_t threads : {0u, 1u, 3u}) {
    SCOPED_TRACE(std::to_string(threads) + " hashing threads");
    HashingPool pool(threads);
    std::vector<std::string> messages;
    std::vector<std::unique_ptr<HashingPool::Stream>> streams;
    for (size_t k = 0; k < sizes.size(); ++k) {
      messages.push_back(bytes_of(sizes[k], static_cast<unsigned>(k)));
      streams.push_back(std::make_unique<HashingPool::Stream>(pool));
    }
    // Each output from a writer thread of its own, in pieces of odd sizes.
    std::vector<std::thread> writers;
    for (size_t k = 0; k < sizes.size(); ++k) {
      writers.emplace_back([&, k] {
        std::mt19937 random(static_cast<unsigned>(100 + k));
        const std::string& m = messages[k];
        for (size_t at = 0; at < m.size();) {
          const size_t piece = std::min<size_t>(m.size() - at, 1 + random() % 70000);
          streams[k]->update(m.data() + at, piece);
          at += piece;
        }
      });
    }
    for (std::thread& t : writers) t.join();
    for (size_t k = 0; k < sizes.size(); ++k) {
      EXPECT_EQ(streams[k]->hex_digest(), sha256_hex(messages[k])) << sizes[k] << " bytes";
    }
    // A restart begins the message anew; a digest lets it go on.
    streams[5]->restart();
    streams[5]->update("abc", 3);
    EXPECT_EQ(streams[5]->hex_digest(), sha256_hex("abc"));
    streams[5]->update("def", 3);
    EXPECT_EQ(streams[5]->hex_digest(), sha256_hex("abcdef"));
  }
}

}  // namespace
}  // namespace grelha
