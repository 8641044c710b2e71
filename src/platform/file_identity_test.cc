// File identity: the same file under every spelling that reaches it, and
// on Windows whatever the letter case; another file is another identity.
#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_dir.h"

namespace grelha::platform {
namespace {

namespace fs = std::filesystem;

TEST(FileIdentity, OneFileUnderEverySpellingThatReachesIt) {
  ScratchDir dir;
  std::ofstream("VIGA.DAT") << "x";
  std::ofstream("VIGA.L") << "x";
  fs::create_directory("SUB");
  const auto data = file_identity("VIGA.DAT");
  ASSERT_TRUE(data);
  EXPECT_EQ(file_identity("./VIGA.DAT"), data);
  EXPECT_EQ(file_identity("SUB/../VIGA.DAT"), data);
  EXPECT_EQ(file_identity((dir.path() / "VIGA.DAT").string()), data);
  EXPECT_NE(file_identity("VIGA.L"), data);
  EXPECT_TRUE(file_identity("SUB"));
  EXPECT_NE(file_identity("SUB"), data);
  EXPECT_FALSE(file_identity("NADA.DAT"));
  std::error_code ec;
  fs::create_hard_link("VIGA.DAT", "LINK.DAT", ec);
  if (!ec) {
    EXPECT_EQ(file_identity("LINK.DAT"), data);
  }
#ifdef _WIN32
  EXPECT_EQ(file_identity("viga.dat"), data);
  EXPECT_EQ(file_identity("SUB\\..\\Viga.Dat"), data);
#else
  EXPECT_FALSE(file_identity("viga.dat"));
#endif
}

}  // namespace
}  // namespace grelha::platform
