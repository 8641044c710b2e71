// The same file reached through a hard link, a symbolic link or another
// spelling of its path is refused as an output; another file, or a name
// that does not exist yet, is not.
#include "run/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run/fatal_error.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

TEST(FileIdentity, LinksAndSpellingsOfTheDataFileAreRefused) {
  ScratchDir dir;
  fs::create_directory("sub");
  std::ofstream("sub/VIGA.DAT") << "data";
  std::ofstream("OTHER.DAT") << "data";
  fs::create_hard_link("sub/VIGA.DAT", "PONTA.REA");
  // Windows gives symbolic links only to the users it lets make them.
  std::error_code no_link;
  fs::create_symlink("sub/VIGA.DAT", "CAR.ARQ", no_link);
  const std::optional<FileIdentity> data = identity_of("sub/VIGA.DAT");
  ASSERT_TRUE(data);

  const struct {
    const char* path;
    bool refused;
  } cases[] = {
      {"sub/VIGA.DAT", true}, {"./sub/../sub/VIGA.DAT", true},
      {"PONTA.REA", true},    {"CAR.ARQ", true},
      {"OTHER.DAT", false},   {"VIGA.L", false},
      {"sub", false},
  };
  for (const auto& c : cases) {
    if (no_link && std::string(c.path) == "CAR.ARQ") continue;
    if (c.refused) {
      try {
        refuse_data_file(data, c.path, 12, "side file");
        ADD_FAILURE() << c.path << " not refused";
      } catch (const FatalError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string(c.path) + " (unit 12): the side file would overwrite the data file");
      }
    } else {
      EXPECT_NO_THROW(refuse_data_file(data, c.path, 12, "side file")) << c.path;
    }
  }
  EXPECT_NO_THROW(refuse_data_file(std::nullopt, "PONTA.REA", 12, "side file"));
}

}  // namespace
}  // namespace grelha
