// Whole runs in a directory that others share or that a dead run left
// behind: links another user planted under the names a run writes, a lock
// file that is a link, a FIFO under a manifest's name, the temporaries of
// a run killed outright, another model's manifest with an endless line.
// Each asserts the victim's files and the earlier outputs byte for byte.
// Two users need root (setpriv starts the runs under uids of their own);
// elsewhere those tests are skipped with a message.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/process_harness.h"
#include "tests/run_harness.h"
#include "tests/support/directory_listing.h"
#include "tests/two_users.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// The outputs of a run of VIGA3.DAT with --csv, by name, as a run leaves
// them; the manifest without its date.
std::vector<std::string> output_names() {
  std::vector<std::string> names = {"VIGA3.L", "VIGA3.MAN"};
  for (const char* c : {"UNIFORME", "CONCENTR"}) {
    names.push_back(std::string(c) + ".REA");
    names.push_back(std::string(c) + ".PLO");
    for (const char* t : {"displacements", "end-forces", "resultants", "forces-along-bars"}) {
      names.push_back(std::string("VIGA3-") + c + "-" + t + ".csv");
    }
  }
  return names;
}

std::string without_date(const std::string& text) {
  const size_t date = text.find("\ndate ");
  return date == std::string::npos ? text
                                   : text.substr(0, date) + text.substr(text.find('\n', date + 1));
}

std::string output_text(const fs::path& dir, const std::string& name) {
  const std::string text = read_file(dir / name);
  return name == "VIGA3.MAN" ? without_date(text) : text;
}

RunResult run_viga3(const fs::path& dir, const std::string& prefix = "") {
  return run_captured("(cd " + shell_quoted(dir.string()) + " && " + prefix +
                      shell_quoted(GRELHA_EXE) + " --csv VIGA3.DAT)");
}

// The reference: VIGA3.DAT run in a directory of its own.
fs::path reference_run() {
  fs::create_directory("reference");
  copy_example("VIGA3.DAT");
  fs::rename("VIGA3.DAT", "reference/VIGA3.DAT");
  const RunResult r = run_viga3("reference");
  EXPECT_EQ(r.status, 0) << r.errors;
  return "reference";
}

// The victim's own files, in a directory only the victim may write, and a
// shared directory (mode 0777, no sticky bit) holding the victim's data.
struct SharedDirectory {
  SharedDirectory() {
    ::chmod(".", 0755);
    fs::create_directory("home");
    write_file("home/notes.txt", "the victim's notes\n");
    write_file("home/profile.txt", "export PATH\n");
    for (const char* p : {"home", "home/notes.txt", "home/profile.txt"}) give_to(p, kVictim);
    fs::create_directory("shared");
    ::chmod("shared", 0777);
    copy_example("VIGA3.DAT");
    fs::rename("VIGA3.DAT", "shared/VIGA3.DAT");
    give_to("shared/VIGA3.DAT", kVictim);
    home_before = directory_state("home");
  }
  void expect_home_untouched(const std::string& what) const {
    EXPECT_EQ(directory_state("home"), home_before) << what;
  }
  std::string home_before;
};

// Every name a run writes, planted by another user as a symbolic link to
// the victim's files: the run ends with status 0, each link is replaced by
// the run's own file (work files made anew and gone at the end), and the
// victim's files are untouched.
TEST(SharedDirectory, LinksPlantedUnderTheNamesARunWritesAreReplacedNotFollowed) {
  if (const char* missing = two_users_missing()) GTEST_SKIP() << missing;
  ScratchDir scratch;
  const fs::path reference = reference_run();
  SharedDirectory d;
  std::string plant = "cd shared";
  for (const char* w : {"CG1.ARQ", "CAR.ARQ", "ESF.ARQ", "DES.ARQ", "VIGA3.L", "VIGA3.MAN"}) {
    plant += std::string(" && ln -s ../home/notes.txt ") + w;
  }
  for (const std::string& name : output_names()) {
    if (name != "VIGA3.L" && name != "VIGA3.MAN") plant += " && ln -s ../home/profile.txt " + name;
  }
  ASSERT_EQ(std::system((as_user(kIntruder) + "sh -c " + shell_quoted(plant)).c_str()), 0);

  const RunResult r = run_viga3("shared", as_user(kVictim));
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  d.expect_home_untouched("after a run among planted links");
  std::vector<std::string> expected = output_names();
  expected.push_back("VIGA3.DAT");
  std::sort(expected.begin(), expected.end());
  std::string names;
  for (const std::string& n : expected) names += n + " ";
  EXPECT_EQ(directory_names("shared"), names) << "work files, temporaries or the lock left";
  for (const std::string& name : output_names()) {
    EXPECT_FALSE(fs::is_symlink("shared/" + name)) << name;
    EXPECT_EQ(output_text("shared", name), output_text(reference, name)) << name;
  }
}

// A lock file that is a link, symbolic (planted by the other user) or hard
// (made by root here: the system keeps a user from hard-linking a file
// they may not write): the run is refused with one line and status 2,
// the file the link leads to keeps its bytes, and the earlier outputs stay.
TEST(SharedDirectory, ALockFileThatIsALinkIsRefused) {
  if (const char* missing = two_users_missing()) GTEST_SKIP() << missing;
  ScratchDir scratch;
  SharedDirectory d;
  ASSERT_EQ(run_viga3("shared", as_user(kVictim)).status, 0);
  const struct {
    const char* what;
    std::string plant;
    const char* reason;
  } cases[] = {
      {"a symbolic link", as_user(kIntruder) + "ln -s ../home/notes.txt shared/GRELHA.LCK",
       "the name is a symbolic link, which is not followed"},
      {"a hard link", "ln home/notes.txt shared/GRELHA.LCK",
       "the file has other names (hard links)"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(std::system(c.plant.c_str()), 0) << c.what;
    const std::string before = directory_state("shared");
    const RunResult r = run_viga3("shared", as_user(kVictim));
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.errors,
              std::string("grelha: GRELHA.LCK: cannot create the lock file: ") + c.reason + "\n")
        << c.what;
    EXPECT_EQ(directory_state("shared"), before) << c.what;
    d.expect_home_untouched(c.what);
    fs::remove("shared/GRELHA.LCK");
  }
}

// A FIFO under the run's own manifest name would hold the run at its end:
// it is refused by kind before anything is written.  One under another
// model's manifest name is passed over, never opened.
TEST(SharedDirectory, AFifoUnderAManifestNameNeverHoldsTheRun) {
  ScratchDir scratch;
  copy_example("VIGA3.DAT");
  ASSERT_EQ(run_viga3(".").status, 0);
  ASSERT_EQ(::mkfifo("OUTRO.MAN", 0644), 0);
  const RunResult passed_over =
      run_captured("timeout 60 " + shell_quoted(GRELHA_EXE) + " VIGA3.DAT");
  EXPECT_EQ(passed_over.status, 0) << passed_over.errors;

  fs::remove("VIGA3.MAN");
  ASSERT_EQ(::mkfifo("VIGA3.MAN", 0644), 0);
  const std::string before = directory_state(".");
  const RunResult refused =
      run_captured("timeout 60 " + shell_quoted(GRELHA_EXE) + " --csv VIGA3.DAT");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.errors, "grelha: VIGA3.MAN: the manifest is a FIFO, not a regular file\n");
  EXPECT_EQ(directory_state("."), before);
}

// A run killed outright (SIGKILL) cannot remove its temporaries; the next
// run in the directory, holding its lock, removes them, but never one
// whose owner still runs, nor a file that only looks like one.
TEST(SharedDirectory, TheTemporariesOfADeadRunGoWithTheNextRun) {
  ScratchDir scratch;
  fs::create_directory("run");
  copy_example("VIGA3.DAT");
  fs::rename("VIGA3.DAT", "run/VIGA3.DAT");
  ASSERT_EQ(run_viga3("run").status, 0);
  std::vector<std::string> earlier;
  for (const std::string& name : output_names()) earlier.push_back(read_file("run/" + name));
  {
    RunningProgram killed(GRELHA_EXE, {}, "run", "killed");
    killed.type("VIGA3.DAT\n\n");
    ASSERT_TRUE(killed.wait_for_console("Deseja relatorios de consistencia"));
    killed.send(SIGKILL);
    EXPECT_EQ(killed.wait().signal, SIGKILL);
  }
  for (size_t k = 0; k < earlier.size(); ++k) {
    EXPECT_EQ(read_file("run/" + output_names()[k]), earlier[k]) << output_names()[k];
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator("run")) {
    const std::string n = e.path().filename().string();
    if (n.find(".grelha-") != std::string::npos) left.push_back(n);
  }
  ASSERT_EQ(left.size(), 1u) << "the listing's temporary of the killed run";
  EXPECT_EQ(left[0].rfind("VIGA3.L.grelha-", 0), 0u) << left[0];
  const std::string live = "run/VIGA3.L.grelha-" + std::to_string(::getpid()) + "-aB3dE9";
  write_file(live, "a live run's");
  write_file("run/VIGA3.L.grelha-k3Xq9Z", "an earlier version's, or the user's");
  write_file("run/notes.grelha-draft", "no temporary's name");

  const RunResult next = run_viga3("run");
  EXPECT_EQ(next.status, 0) << next.errors;
  EXPECT_FALSE(fs::exists("run/" + left[0]));
  EXPECT_EQ(read_file("run/VIGA3.L.grelha-k3Xq9Z"), "an earlier version's, or the user's");
  EXPECT_EQ(read_file(live), "a live run's");
  EXPECT_EQ(read_file("run/notes.grelha-draft"), "no temporary's name");
  EXPECT_FALSE(fs::exists("run/GRELHA.LCK"));
}

}  // namespace
}  // namespace grelha::testing
