// Outputs replaced all or none: a commit renames every temporary over its
// old file; a discard, a failure or a signal leaves the old files byte for
// byte and no temporary behind.
// POSIX only: processes, signals, modes and links; the Windows build
// checks its lock and its replacements in platform/ and in the whole runs
// that tests/windows/compare.sh compares.
#ifndef _WIN32
#include "run/output_set.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run/fatal_error.h"
#include "run/signal_cleanup.h"
#include "tests/support/device_node.h"
#include "tests/support/directory_listing.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;
using namespace grelha::testing;

mode_t mode_of(const fs::path& p) {
  struct stat info {};
  ::stat(p.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(OutputSet, CommitReplacesOldFilesAndCreatesNewOnes) {
  ScratchDir dir;
  fs::create_directory("sub");
  write_file("sub/VIGA.L", "old listing");
  ::chmod("sub/VIGA.L", 0640);
  {
    OutputSet set;
    const std::string listing = set.stage("sub/VIGA.L", 3, "listing file");
    const std::string rea = set.stage("sub/PESO.REA", 12, "side file");
    EXPECT_EQ(set.stage("sub/VIGA.L", 3, "listing file"), listing);  // staged once
    EXPECT_EQ(*set.temporary_of("sub/PESO.REA"), rea);
    EXPECT_EQ(set.temporary_of("sub/PESO.PLO"), nullptr);
    // The temporaries are beside their files; nothing final changed yet.
    EXPECT_EQ(fs::path(listing).parent_path(), "sub");
    EXPECT_EQ(read_file("sub/VIGA.L"), "old listing");
    EXPECT_FALSE(fs::exists("sub/PESO.REA"));
    write_file(listing, "new listing");
    write_file(rea, "new side file");
    set.commit();
    EXPECT_TRUE(set.empty());
  }
  EXPECT_EQ(directory_names("sub"), "PESO.REA VIGA.L ");
  EXPECT_EQ(read_file("sub/PESO.REA"), "new side file");
  EXPECT_EQ(read_file("sub/VIGA.L"), "new listing");
  EXPECT_EQ(mode_of("sub/VIGA.L"), 0640u);  // the old file's mode
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(mode_of("sub/PESO.REA"), 0666u & ~mask);
}

TEST(OutputSet, DiscardLeavesTheOldFilesAsTheyWere) {
  ScratchDir dir;
  write_file("VIGA.L", "old listing");
  write_file("PESO.REA", std::string("old\0side", 8));
  const std::string before = directory_state();
  {
    OutputSet set;
    write_file(set.stage("VIGA.L", 3, "listing file"), "partial");
    write_file(set.stage("PESO.REA", 12, "side file"), "partial");
    set.stage("PESO.PLO", 11, "side file");
    set.discard();
    EXPECT_EQ(directory_state(), before);
    write_file(set.stage("VIGA.L", 3, "listing file"), "partial");
  }  // the destructor discards too
  EXPECT_EQ(directory_state(), before);
}

TEST(OutputSet, KeepLeavesAnOldFileAndCreatesAMissingOne) {
  ScratchDir dir;
  write_file("VIGA.L", "listing of the earlier run");
  {
    OutputSet set;
    set.stage("VIGA.L", 3, "listing file", OutputSet::Existing::kKeep);
    set.stage("PONTE.L", 3, "listing file", OutputSet::Existing::kKeep);
    set.commit();
  }
  EXPECT_EQ(directory_names(), "PONTE.L VIGA.L ");
  EXPECT_EQ(read_file("PONTE.L"), "");
  EXPECT_EQ(read_file("VIGA.L"), "listing of the earlier run");
}

// A link under an output's name, symbolic or hard, as another user of a
// shared directory may plant one: the rename replaces the name itself and
// the file the link leads to stays byte for byte; only a device standing
// under the name itself is written in place.
TEST(OutputSet, ALinkIsReplacedItselfAndWhatItLeadsToStays) {
  ScratchDir dir;
  fs::create_directory("store");
  write_file("store/notes.txt", "the victim's notes");
  ::chmod("store/notes.txt", 0600);
  fs::create_symlink("store/notes.txt", "VIGA.L");
  fs::create_symlink("store/missing.txt", "VIGA.MAN");  // leads nowhere
  fs::create_hard_link("store/notes.txt", "PESO.REA");
  const std::string null_device = device_node(Device::kNull);
  if (!null_device.empty()) fs::create_symlink(null_device, "PONTE.L");
  {
    OutputSet set;
    for (const char* name : {"VIGA.L", "VIGA.MAN", "PESO.REA"}) {
      const std::string t = set.stage(name, 3, "listing file");
      EXPECT_EQ(fs::path(t).parent_path(), "") << name;  // beside the name, not the target
      write_file(t, std::string("new ") + name);
    }
    if (!null_device.empty()) write_file(set.stage("PONTE.L", 3, "listing file"), "new PONTE.L");
    set.commit();
  }
  for (const char* name : {"VIGA.L", "VIGA.MAN", "PESO.REA"}) {
    EXPECT_FALSE(fs::is_symlink(name)) << name;
    EXPECT_EQ(read_file(name), std::string("new ") + name);
  }
  EXPECT_EQ(directory_names("store"), "notes.txt ");
  EXPECT_EQ(read_file("store/notes.txt"), "the victim's notes");
  EXPECT_EQ(mode_of("store/notes.txt"), 0600u);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(mode_of("VIGA.L"), 0666u & ~mask);  // a new file's, not the link target's
  if (null_device.empty()) GTEST_SKIP() << "no device node can be made here";
  EXPECT_EQ(read_file("PONTE.L"), "new PONTE.L");
  EXPECT_TRUE(fs::is_character_file(null_device));

  // A device under the name itself is written in place, never replaced.
  const std::string device = device_node(Device::kNull, "CASO.L");
  if (device.empty()) GTEST_SKIP() << "no device node can be made under a name here (not root)";
  OutputSet devices;
  EXPECT_EQ(devices.stage("CASO.L", 3, "listing file"), "CASO.L");
  EXPECT_TRUE(devices.written_in_place("CASO.L"));
  devices.commit();
  EXPECT_TRUE(fs::is_character_file("CASO.L"));
}

TEST(OutputSet, RefusesTheDataFileADirectoryAndAFailedRename) {
  ScratchDir dir;
  write_file("PONTA.REA", "data");
  fs::create_hard_link("PONTA.REA", "LINK.REA");
  fs::create_directory("CASO.PLO");
  OutputSet set(identity_of("PONTA.REA"));
  EXPECT_EQ(fatal_text([&] { set.stage("PONTA.REA", 12, "side file"); }),
            "PONTA.REA (unit 12): the side file would overwrite the data file");
  EXPECT_EQ(fatal_text([&] { set.stage("./LINK.REA", 12, "side file"); }),
            "./LINK.REA (unit 12): the side file would overwrite the data file");
  EXPECT_EQ(fatal_text([&] { set.stage("CASO.PLO", 11, "side file"); }),
            "CASO.PLO (unit 11): cannot create the file: Is a directory");
  EXPECT_TRUE(set.empty());

  // A directory made under an output's name after it was staged: the
  // rename fails, named; the outputs after it are not renamed.
  write_file(set.stage("CASO.REA", 12, "side file"), "new");
  write_file(set.stage("CASO.L", 3, "listing file"), "new");
  fs::create_directory("CASO.REA");
  EXPECT_EQ(fatal_text([&] { set.commit(); }),
            "CASO.REA (unit 12): cannot replace the file: Is a directory");
  set.discard();
  EXPECT_FALSE(fs::exists("CASO.L"));
  EXPECT_EQ(directory_names(), "CASO.PLO CASO.REA LINK.REA PONTA.REA ");
  EXPECT_EQ(read_file("PONTA.REA"), "data");
}

// A signal while outputs are staged: the handler removes the temporaries
// and the process ends by the signal; the old files stay.
TEST(OutputSet, ASignalRemovesTheTemporaries) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
    ScratchDir dir;
    write_file("VIGA.L", "old listing");
    const std::string before = directory_state();
    EXPECT_EXIT(
        {
          install_signal_cleanup();
          OutputSet set;
          write_file(set.stage("VIGA.L", 3, "listing file"), "partial");
          write_file(set.stage("PESO.REA", 12, "side file"), "partial");
          ::raise(signal_number);
          std::_Exit(0);
        },
        ::testing::KilledBySignal(signal_number), "")
        << strsignal(signal_number);
    EXPECT_EQ(directory_state(), before) << strsignal(signal_number);
  }
}

// An old file this process may not write stays protected as a rewrite in
// place would keep it: checked as an ordinary user (root writes anything).
TEST(OutputSet, AnOldFileThatMayNotBeWrittenIsRefused) {
  ScratchDir dir;
  if (const std::string why = why_others_cannot_reach(dir.path()); !why.empty()) {
    GTEST_SKIP() << "run as root, the test acts as the user nobody, who cannot reach its "
                    "scratch directory: "
                 << why << " (set TMPDIR to a directory others can enter)";
  }
  ::chmod(".", 0777);
  write_file("VIGA.L", "signed listing");
  ::chmod("VIGA.L", 0444);
  EXPECT_EXIT(
      {
        become_an_ordinary_user();
        OutputSet set;
        const std::string text = fatal_text([&] { set.stage("VIGA.L", 3, "listing file"); });
        std::_Exit(text == "VIGA.L (unit 3): cannot create the file: Permission denied" ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(directory_names(), "VIGA.L ");
  EXPECT_EQ(read_file("VIGA.L"), "signed listing");
}

}  // namespace
}  // namespace grelha

#endif  // _WIN32
