// SHA-256 against the FIPS 180-2 test vectors (appendix B), the empty
// message and messages around the block boundary, and the same digest whatever pieces the bytes
// come in.
#include "run/sha256.h"

#include <gtest/gtest.h>

#include <string>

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
  for (const auto& c : cases) {
    EXPECT_EQ(sha256_hex(c.message), c.digest) << c.message.size() << " bytes";
  }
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
