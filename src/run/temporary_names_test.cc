// Temporaries' names carry their owner, and only those of owners that no
// longer run are removed; other names, links and a live owner's are left.
#include "run/temporary_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/program_files.h"
#include "tests/support/directory_listing.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;
using namespace grelha::testing;

TEST(TemporaryNames, TheOwnerIsReadBackFromTheName) {
  std::mt19937 random(7);
  const std::string made = temporary_name("VIGA.L", 4711, random);
  EXPECT_EQ(made.rfind("VIGA.L.grelha-4711-", 0), 0u) << made;
  EXPECT_EQ(made.size(), std::string("VIGA.L.grelha-4711-").size() + 6);
  EXPECT_EQ(temporary_owner(made), 4711);
  EXPECT_NE(temporary_name("VIGA.L", 4711, random), made);
  const struct {
    const char* name;
    std::optional<long> owner;
  } cases[] = {
      {"PESO.REA.grelha-12-a1B2c3", 12},
      {"PESO.REA.grelha-k3Xq9Z", std::nullopt},  // earlier versions' form, and a user's
      {"notes.grelha-backup", std::nullopt},
      {"PESO.REA.grelha-99999999999-a1B2c3", std::nullopt},  // beyond any process number
      {"PESO.REA.grelha-999999999999999999999-a1B2c3", std::nullopt},
      {"A B.csv.grelha-9-zzzzzz", 9},
      {"PESO.REA.grelha-12-a1B2c", std::nullopt},   // five letters
      {"PESO.REA.grelha-12-a1B2c-", std::nullopt},  // not a letter
      {"PESO.REA.grelha--a1B2c3", std::nullopt},    // no number
      {"PESO.REA.grelha-1x-a1B2c3", std::nullopt},  // not a number
      {"PESO.REA.grelha-12a1B2c3", std::nullopt},   // no dash before the letters
      {".grelha-12-a1B2c3", std::nullopt},          // no file it stands for
      {"notes.grelha-draft", std::nullopt},
      {"PESO.REA", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(temporary_owner(c.name), c.owner) << c.name;
}

TEST(TemporaryNames, OnlyTheTemporariesOfOwnersThatNoLongerRunAreRemoved) {
  ScratchDir dir;
  fs::create_directory("sub");
  const std::string live = "VIGA.L.grelha-" + std::to_string(platform::process_id()) + "-aaaaaa";
  for (const std::string& name :
       {std::string("VIGA.L.grelha-1073741809-k3Xq9Z"), std::string("PESO.REA.grelha-k3Xq9Z"), live,
        std::string("notes.grelha-draft"), std::string("VIGA.L")}) {
    write_file("sub/" + name, name);
  }
  fs::create_directory("sub/DIR.grelha-1073741809-k3Xq9Z");
  std::error_code no_symlink;
  fs::create_symlink("VIGA.L", "sub/LINK.grelha-1073741809-k3Xq9Z", no_symlink);

  std::vector<std::string> removed = remove_dead_temporaries("sub");
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"VIGA.L.grelha-1073741809-k3Xq9Z"}));
  for (const std::string& kept :
       {std::string("DIR.grelha-1073741809-k3Xq9Z"), std::string("PESO.REA.grelha-k3Xq9Z"),
        std::string("notes.grelha-draft"), std::string("VIGA.L"), live}) {
    EXPECT_TRUE(fs::exists("sub/" + kept)) << kept;
  }
  EXPECT_EQ(fs::exists(fs::symlink_status("sub/LINK.grelha-1073741809-k3Xq9Z")), !no_symlink);
  EXPECT_EQ(read_file("sub/" + live), live);
}

}  // namespace
}  // namespace grelha
