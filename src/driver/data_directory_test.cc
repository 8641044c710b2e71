// The data file's directory: the split of a path, and entering a directory
// deeper than one system call can name.
#include "driver/data_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run/fatal_error.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

TEST(DataDirectory, SplitsThePathAtItsLastSlash) {
  const struct {
    const char* path;
    const char* directory;
    const char* name;
  } rows[] = {
      {"VIGA.DAT", "", "VIGA.DAT"},
      {"obras/ponte/VIGA.DAT", "obras/ponte", "VIGA.DAT"},
      {"/VIGA.DAT", "/", "VIGA.DAT"},
      {"./VIGA.DAT", ".", "VIGA.DAT"},
      {"obras/", "obras", ""},
      {"a b/c d.dat", "a b", "c d.dat"},
#ifdef _WIN32
      {"obras\\ponte\\VIGA.DAT", "obras\\ponte", "VIGA.DAT"},
      {"obras\\ponte/VIGA.DAT", "obras\\ponte", "VIGA.DAT"},
      {"C:\\VIGA.DAT", "C:\\", "VIGA.DAT"},
      {"C:VIGA.DAT", "C:", "VIGA.DAT"},
      {"d:\\obras\\VIGA.DAT", "d:\\obras", "VIGA.DAT"},
      {"\\\\servidor\\obras\\VIGA.DAT", "\\\\servidor\\obras\\", "VIGA.DAT"},
      {"\\VIGA.DAT", "\\", "VIGA.DAT"},
#else
      {"obras\\ponte\\VIGA.DAT", "", "obras\\ponte\\VIGA.DAT"},
#endif
  };
  // The path is printed with a mismatch, since a failed row would otherwise not show which one it
  // was.
  for (const auto& r : rows) {
    const DataPath p = split_data_path(r.path);
    EXPECT_EQ(p.directory, r.directory) << r.path;
    EXPECT_EQ(p.name, r.name) << r.path;
  }
}

// POSIX only: Windows holds the current directory itself to its path limit
// (260 characters), so no working directory can be that deep there.
#ifndef _WIN32
TEST(DataDirectory, EntersAPathLongerThanTheSystemLimit) {
  ScratchDir dir;
  // 40 levels of 200 characters: 8000 characters, beyond PATH_MAX (4096).
  const std::string level(200, 'd');
  std::string deep;
  // The tree is built by stepping into each level, so no call here is given the whole path: 40
  // names and 39 slashes make 8039 characters.
  for (int k = 0; k < 40; ++k) {
    fs::create_directory(level);
    fs::current_path(level);
    deep += (k == 0 ? "" : "/") + level;
  }
  // A file at the bottom level only; finding it by its bare name later proves that the last
  // component was entered.
  std::ofstream("VIGA.DAT") << "x";
  // Back to the top, because deep is relative to the scratch directory.
  fs::current_path(dir.path());
  // The added slash leaves an empty last component, which must not count as a directory.
  enter_data_directory(deep + "/", "the data file");
  EXPECT_TRUE(fs::exists("VIGA.DAT"));
  // An absolute path, with doubled slashes.
  enter_data_directory(dir.path().string() + "//" + level, "the data file");
  EXPECT_TRUE(fs::exists(level));
  fs::current_path(dir.path());
}
#endif

TEST(DataDirectory, EntersADirectoryGivenWithEitherSeparator) {
  ScratchDir dir;
  fs::create_directories("obras/ponte");
  std::ofstream("obras/ponte/VIGA.DAT") << "x";
  enter_data_directory("obras/ponte", "the data file");
  EXPECT_TRUE(fs::exists("VIGA.DAT"));
  fs::current_path(dir.path());
  // An absolute path this time. Finding the file under ponte shows that the walk stopped at obras
  // and went no deeper.
  enter_data_directory(dir.path().string() + "/obras", "the data file");
  EXPECT_TRUE(fs::exists("ponte/VIGA.DAT"));
#ifdef _WIN32
  fs::current_path(dir.path());
  // Backslashes between the components and one at the end, which must give the same directory as
  // the slashes above.
  enter_data_directory("obras\\ponte\\", "the data file");
  EXPECT_TRUE(fs::exists("VIGA.DAT"));
  enter_data_directory(dir.path().string() + "\\obras", "the data file");
  EXPECT_TRUE(fs::exists("ponte\\VIGA.DAT"));
#endif
  fs::current_path(dir.path());
}

TEST(DataDirectory, AMissingDirectoryIsFatalAndNamesTheDataFile) {
  ScratchDir dir;
  try {
    // Neither obras nor nada is created here, so the first component already fails.
    enter_data_directory("obras/nada", "obras/nada/VIGA.DAT");
    // Reached only when nothing was thrown; without it the test would pass on a call that returned
    // normally.
    ADD_FAILURE() << "no failure";
  } catch (const FatalError& e) {
    // The whole message is compared: it starts with the second argument, the data file as the user
    // gave it, and not with the component that failed.
    EXPECT_EQ(std::string(e.what()),
              "obras/nada/VIGA.DAT (unit 6): cannot open the data file: No such file or "
              "directory");
  }
}

}  // namespace
}  // namespace grelha
