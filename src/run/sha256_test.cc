// SHA-256 against the FIPS 180-2 test vectors (appendix B), the empty
// message and messages around the block boundary, the same digest whatever
// pieces the bytes come in, and every kernel this processor runs held to the
// portable one.
#include "run/sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grelha {
namespace {

TEST(Sha256, FipsVectors) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopq"
       "klmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      // Around the block boundary (checked with coreutils' sha256sum).
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (Sha256Kernel kernel : supported_sha256_kernels()) {
    for (const auto& c : cases) {
      Sha256 h(kernel);
      h.update(c.message);
      EXPECT_EQ(h.finish_hex(), c.digest)
          << c.message.size() << " bytes, kernel " << sha256_kernel_name(kernel);
    }
  }
}

// Every kernel gives the portable kernel's digest on pseudo-random bytes of
// every length from 0 to 1100 (all the paddings, up to 17 blocks), whole
// and in uneven pieces, and on a few long messages.
TEST(Sha256, EveryKernelGivesThePortableDigest) {
  std::string bytes(70000, '\0');
  uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 1100; ++n) lengths.push_back(n);
  for (size_t n : {4095u, 4096u, 4097u, 65536u, 70000u}) lengths.push_back(n);
  for (Sha256Kernel kernel : supported_sha256_kernels()) {
    for (size_t n : lengths) {
      const std::string_view message = std::string_view(bytes).substr(bytes.size() - n);
      Sha256 portable(Sha256Kernel::kScalar);
      portable.update(message);
      const std::string expected = portable.finish_hex();
      Sha256 whole(kernel);
      whole.update(message);
      ASSERT_EQ(whole.finish_hex(), expected) << n << " bytes, " << sha256_kernel_name(kernel);
      Sha256 pieces(kernel);
      for (size_t at = 0, piece = 1; at < n; at += piece, piece = piece * 7 % 199 + 1) {
        pieces.update(message.substr(at, piece));
      }
      ASSERT_EQ(pieces.finish_hex(), expected)
          << n << " bytes in pieces, " << sha256_kernel_name(kernel);
    }
  }
}

// The default kernel is the last one the processor runs, and it is the SHA
// extensions' where the processor reports them.
TEST(Sha256, DefaultKernelIsTheWidestSupported) {
  const std::vector<Sha256Kernel> all = supported_sha256_kernels();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), Sha256Kernel::kScalar);
  EXPECT_EQ(sha256_kernel(), all.back());
}

// Messages whose padding falls on either side of the 56-byte boundary,
// fed in pieces of every size from 1 to 70 bytes.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 200u}) {
    std::string message;
    for (size_t k = 0; k < length; ++k) message += static_cast<char>('A' + k % 53);
    const std::string whole = sha256_hex(message);
    for (size_t piece = 1; piece <= 70; ++piece) {
      Sha256 h;
      for (size_t at = 0; at < message.size(); at += piece) {
        h.update(std::string_view(message).substr(at, piece));
      }
      ASSERT_EQ(h.finish_hex(), whole) << length << " bytes in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace grelha
