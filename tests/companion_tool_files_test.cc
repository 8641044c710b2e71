// The companion tools' files in the cases a fault campaign ran: grelha-svg
// reading the files of a run while another run replaces them (at every
// point of its course, in a deterministic order), its outputs on a full
// disk, under a file-size limit, under each signal while it writes them
// and among links another user planted in --out; no output named like
// the tool's data file; a FIFO under the name of the manifest, a side
// file or the listing; data files whose names run past 12 characters or
// hold a blank.  Each asserts the earlier outputs byte for byte and the
// victim's files untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/disk_limits.h"
#include "tests/grid_data.h"
#include "tests/process_harness.h"
#include "tests/run_harness.h"
#include "tests/support/directory_listing.h"
#include "tests/support/open_gate.h"
#include "tests/two_users.h"

namespace grelha::testing {

namespace fs = std::filesystem;

namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

// The continuous beam of the examples, and the same beam under other
// loads: a second model of one directory, its load cases named alike.
std::string beam() { return read_file(fs::path(GRELHA_EXAMPLES) / "VIGA3.DAT"); }
std::string other_beam() {
  std::string text = beam();
  text.replace(text.find("-10.0"), 5, "-20.0");
  text.replace(text.find("-50.0"), 5, "-99.0");
  return text;
}

RunResult run_in(const fs::path& dir, const std::string& command) {
  return run_captured("(cd " + shell_quoted(dir.string()) + " && " + command + ")");
}

RunResult grelha_in(const fs::path& dir, const std::string& data) {
  return run_in(dir, shell_quoted(GRELHA_EXE) + " " + shell_quoted(data));
}

RunResult svg_in(const fs::path& dir, const std::string& arguments) {
  return run_in(dir, shell_quoted(GRELHA_SVG_EXE) + " " + arguments);
}

// The files of a directory by name, for restoring them.
std::vector<std::pair<std::string, std::string>> files_of(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    files.emplace_back(e.path().filename().string(), read_file(e.path()));
  }
  return files;
}

void put_files(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  fs::create_directories(dir);
  for (const auto& [name, text] : files) write_file(dir / name, text);
}

int count_lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// grelha-svg on VIGA.DAT while a run of OUTRO.DAT (the same case names)
// replaces the side files beside it, as its commit renames its own over
// them: the replacement made just before each open of grelha-svg's in the
// directory, the gate holding that open until it is done.  Every course
// ends in the pictures of VIGA.DAT byte for byte as a quiet directory
// gives them, or in one line naming a side file as OUTRO.DAT's and nothing
// written; never in the other model's forces under this one's name.
TEST(RunFilesReadOnce, ARunReplacingTheSideFilesMeanwhileNeverMixesTwoRuns) {
  if (const char* missing = OpenGate::unavailable()) GTEST_SKIP() << missing;
  ScratchDir root;
  fs::create_directory("w");
  write_file("w/VIGA.DAT", beam());
  write_file("w/OUTRO.DAT", other_beam());
  ASSERT_EQ(grelha_in("w", "VIGA.DAT").status, 0);
  const auto viga = files_of("w");
  // What a run of OUTRO.DAT beside it leaves: made apart, then renamed in.
  fs::create_directory("b");
  write_file("b/OUTRO.DAT", other_beam());
  ASSERT_EQ(grelha_in("b", "OUTRO.DAT").status, 0);
  fs::remove("b/OUTRO.DAT");
  const auto outro = files_of("b");
  const std::regex refused(
      "grelha-svg: (UNIFORME|CONCENTR)\\.(REA \\(unit 12\\)|PLO \\(unit 11\\)): written by the "
      "run of OUTRO\\.DAT \\(OUTRO\\.MAN\\), not by the run of VIGA\\.DAT; run grelha on "
      "VIGA\\.DAT again\n");

  for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"--html"}}) {
    SCOPED_TRACE(mode.empty() ? "pictures" : "report page");
    const auto arguments = [&](const char* out) {
      std::vector<std::string> a = {"VIGA.DAT", "--out", out};
      a.insert(a.end(), mode.begin(), mode.end());
      return a;
    };
    fs::remove_all("reference");
    fs::remove_all("w");
    put_files("w", viga);
    const RunResult quiet =
        svg_in("w", "VIGA.DAT --out ../reference" + std::string(mode.empty() ? "" : " --html"));
    ASSERT_EQ(quiet.status, 0) << quiet.errors;
    const std::string reference = directory_state("reference");
    int opens = 0;
    {
      const OpenGate counting("w", [](int, const std::string&) {});
      RunningProgram p(GRELHA_SVG_EXE, arguments("../counted"), "w", "log");
      p.end_input();
      ASSERT_EQ(p.wait().exit_status, 0) << p.errors();
      opens = counting.opens();
    }
    ASSERT_GE(opens, 6) << "the manifest, the data file and four side files at least";
    int drawn = 0;
    int stopped = 0;
    for (int at = 1; at <= opens; ++at) {
      SCOPED_TRACE("OUTRO.DAT's files renamed in before open " + std::to_string(at));
      fs::remove_all("w");
      put_files("w", viga);
      fs::remove_all("swap");
      put_files("swap", outro);
      fs::remove_all("out");
      const OpenGate gate("w", [&](int number, const std::string&) {
        if (number != at) return;
        for (const auto& [name, text] : outro) fs::rename("swap/" + name, "w/" + name);
      });
      RunningProgram p(GRELHA_SVG_EXE, arguments("../out"), "w", "log");
      p.end_input();
      const Ended ended = p.wait();
      if (ended.exit_status == 0) {
        ++drawn;
        EXPECT_TRUE(directory_state("out") == reference) << gate.names();
      } else {
        ++stopped;
        EXPECT_EQ(ended.exit_status, 2);
        EXPECT_TRUE(std::regex_match(p.errors(), refused)) << p.errors();
        EXPECT_FALSE(fs::exists("out/VIGA-grid.svg") || fs::exists("out/VIGA.html"));
      }
    }
    // The last side file's open found it before the files were replaced.
    EXPECT_GE(drawn, 1);
    EXPECT_GE(stopped, 1);
  }
}

namespace {

// The pictures of a 10 x 10 grid drawn into out/ and then marked, so that
// a replacement would show; the grid's model then changed.
class EarlierPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file("G.DAT", grid_data(10, 10));
    ASSERT_EQ(grelha_in(".", "G.DAT").status, 0);
  }
  void draw_and_mark(const fs::path& out) {
    const RunResult first = svg_in(".", "G.DAT --out " + shell_quoted(out.string()));
    ASSERT_EQ(first.status, 0) << first.errors;
    drawn_bytes_ = 0;
    for (const auto& e : fs::directory_iterator(out)) {
      drawn_bytes_ += fs::file_size(e.path());
      write_file(e.path(), "earlier " + e.path().filename().string() + "\n");
    }
    before_ = directory_state(out);
  }
  ScratchDir dir_;
  std::string before_;
  uint64_t drawn_bytes_ = 0;  // of the pictures drawn
};

}  // namespace

// The disk of the output folder runs full at several depths of the
// pictures: one line with the system's reason, status 2, every earlier
// picture as it was and nothing else left.
TEST_F(EarlierPictures, AFullDiskLeavesEveryEarlierPicture) {
  SmallDisk disk("out", "4m");
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here; FileSizeLimit covers it";
  draw_and_mark("out");
  write_file("G.DAT", grid_data(10, 10, "-25.0"));
  ASSERT_EQ(grelha_in(".", "G.DAT").status, 0);
  ASSERT_GT(drawn_bytes_, 512u << 10);
  for (uint64_t left : {uint64_t{4} << 10, uint64_t{64} << 10, uint64_t{256} << 10,
                        drawn_bytes_ / 2, drawn_bytes_ - (16 << 10)}) {
    SCOPED_TRACE(std::to_string(left) + " bytes left");
    const uint64_t free_now = disk.free_bytes();
    ASSERT_GT(free_now, left);
    {
      std::ofstream filler("out/FILLER", std::ios::binary);
      filler << std::string(free_now - left, 'x');
    }
    const RunResult r = svg_in(".", "G.DAT --out out");
    fs::remove("out/FILLER");
    EXPECT_EQ(r.status, 2) << r.errors;
    EXPECT_EQ(count_lines(r.errors), 1) << r.errors;
    EXPECT_NE(r.errors.find("No space left on device"), std::string::npos) << r.errors;
    EXPECT_TRUE(directory_state("out") == before_) << directory_names("out");
  }
}

// The same under a file-size limit, SIGXFSZ ignored (the write fails with
// "File too large") or not (the signal ends the tool, its cleanup first).
TEST_F(EarlierPictures, AFileSizeLimitLeavesEveryEarlierPicture) {
  draw_and_mark("out");
  write_file("G.DAT", grid_data(10, 10, "-25.0"));
  ASSERT_EQ(grelha_in(".", "G.DAT").status, 0);
  for (rlim_t limit : {100, 20000, 150000}) {
    SCOPED_TRACE(std::to_string(limit) + " bytes a file");
    g_file_size_limit = limit;
    const Finished ignored =
        run_to_end(".", dir_.path() / "log", "", GRELHA_SVG_EXE, {"G.DAT", "--out", "out"},
                   limit_file_size_ignoring_sigxfsz);
    EXPECT_EQ(ignored.ended.exit_status, 2);
    EXPECT_EQ(ignored.errors.rfind("grelha-svg: out/", 0), 0u) << ignored.errors;
    EXPECT_NE(ignored.errors.find("File too large"), std::string::npos) << ignored.errors;
    EXPECT_EQ(count_lines(ignored.errors), 1) << ignored.errors;
    EXPECT_TRUE(directory_state("out") == before_) << directory_names("out");
    const Finished signalled = run_to_end(".", dir_.path() / "log", "", GRELHA_SVG_EXE,
                                          {"G.DAT", "--out", "out"}, limit_file_size);
    EXPECT_EQ(signalled.ended.signal, SIGXFSZ);
    EXPECT_TRUE(directory_state("out") == before_) << directory_names("out");
  }
}

// Each signal at each open grelha-svg makes in its output folder (the
// lock, each temporary made and written, each flushed): the tool ends as
// the signal ends it, and the folder holds the earlier pictures byte for
// byte, or, when the signal came during the renames (held back until
// they are done), every new picture; never a part of them.
TEST_F(EarlierPictures, EachSignalWhileThePicturesAreWrittenLeavesAllOrNone) {
  if (const char* missing = OpenGate::unavailable()) GTEST_SKIP() << missing;
  const RunResult fresh = svg_in(".", "G.DAT --out new");
  ASSERT_EQ(fresh.status, 0) << fresh.errors;
  const std::string all_new = directory_state("new");
  draw_and_mark("out");
  const auto earlier = files_of("out");
  int opens = 0;
  {
    const OpenGate counting("out", [](int, const std::string&) {});
    ASSERT_EQ(svg_in(".", "G.DAT --out out").status, 0);
    opens = counting.opens();
  }
  ASSERT_GE(opens, 1 + 3 * 7) << "the lock, and each of seven pictures made, written, flushed";
  for (int s : kSignals) {
    for (int at = 1; at <= opens; ++at) {
      SCOPED_TRACE(std::string(strsignal(s)) + " at open " + std::to_string(at));
      fs::remove_all("out");
      put_files("out", earlier);
      std::atomic<RunningProgram*> running{nullptr};
      {
        const OpenGate gate("out", [&](int number, const std::string&) {
          if (number != at) return;
          // The program waits on this open: it started, and its object is
          // made at once.
          while (running.load() == nullptr) std::this_thread::yield();
          running.load()->send(s);
        });
        RunningProgram p(GRELHA_SVG_EXE, {"G.DAT", "--out", "out"}, ".", "log");
        running = &p;
        p.end_input();
        EXPECT_EQ(p.wait().signal, s) << p.errors();
      }
      const std::string after = directory_state("out");
      EXPECT_TRUE(after == before_ || after == all_new) << directory_names("out");
    }
  }
}

// Another user plants, in a folder both may write, links under every name
// grelha-svg writes there: to the victim's files, symbolic or hard (made
// by root: the system keeps a user from hard-linking a file they may not
// write).  The victim's run ends cleanly, each link replaced by its
// picture, the victim's files untouched.  An --out that is itself a link
// to a folder is followed, as users make them.
TEST(PicturesAmongLinks, LinksPlantedInTheOutputFolderAreReplacedNotFollowed) {
  if (const char* missing = two_users_missing()) GTEST_SKIP() << missing;
  ScratchDir root;
  ::chmod(".", 0755);
  copy_example("VIGA3.DAT");
  ASSERT_EQ(grelha_in(".", "VIGA3.DAT").status, 0);
  ASSERT_EQ(svg_in(".", "VIGA3.DAT --out reference").status, 0);
  const std::string reference = directory_state("reference");
  fs::create_directory("home");
  write_file("home/notes.txt", "the victim's notes\n");
  write_file("home/profile.txt", "export PATH\n");
  for (const char* p : {"home", "home/notes.txt", "home/profile.txt"}) give_to(p, kVictim);
  const std::string home = directory_state("home");
  fs::create_directory("shared");
  ::chmod("shared", 0777);

  std::string plant = "cd shared";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("reference")) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (size_t k = 1; k < names.size(); ++k) {
    plant += " && ln -s ../home/" + std::string(k % 2 ? "notes.txt " : "profile.txt ") + names[k];
  }
  ASSERT_EQ(std::system((as_user(kIntruder) + "sh -c " + shell_quoted(plant)).c_str()), 0);
  fs::create_hard_link("home/notes.txt", "shared/" + names[0]);

  const RunResult r =
      run_captured(as_user(kVictim) + shell_quoted(GRELHA_SVG_EXE) + " VIGA3.DAT --out shared");
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(directory_state("home"), home);
  EXPECT_TRUE(directory_state("shared") == reference) << directory_names("shared");

  fs::create_directory("elsewhere");
  fs::create_directory_symlink("elsewhere", "linked");
  const RunResult followed = svg_in(".", "VIGA3.DAT --out linked");
  EXPECT_EQ(followed.status, 0) << followed.errors;
  EXPECT_TRUE(fs::is_symlink("linked"));
  EXPECT_TRUE(directory_state("elsewhere") == reference) << directory_names("elsewhere");
}

// No output of a tool may be its data file or its input, whatever the
// data file is named: refused with one line and status 2, the data file
// and every other file as they were.  Into another folder the output is
// no input, and is written.
TEST(OutputsNamedLikeTheData, NeverReplaceTheToolsOwnInput) {
  ScratchDir root;
  copy_example("VIGA3.DAT");
  fs::rename("VIGA3.DAT", "R.html");
  ASSERT_EQ(grelha_in(".", "R.html").status, 0);
  copy_example("PONTE.DAT");
  fs::rename("PONTE.DAT", "P-positions.csv");
  copy_example("PONTE.ENV");
  fs::rename("PONTE.ENV", "P.ENV");
  fs::create_directory("tmp");  // grelha-envelope's private directory goes there
  const struct {
    const char* what;
    RunResult (*run)(const std::string& arguments);
    const char* arguments;
    const char* message;
  } rows[] = {
      {"the report page of R.html", run_svg, "--html R.html",
       "grelha-svg: R.html: the output would overwrite the input file R.html\n"},
      {"the same through another spelling", run_svg, "--html ./R.html",
       "grelha-svg: R.html: the output would overwrite the input file ./R.html\n"},
      {"the positions of P.ENV", run_envelope, "P-positions.csv P.ENV",
       "grelha-envelope: P-positions.csv: the output would overwrite the input file "
       "P-positions.csv\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string before = directory_state(".");
    const RunResult r = row.run(row.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, row.message);
    EXPECT_TRUE(directory_state(".") == before) << directory_names(".");
  }
  const RunResult elsewhere = svg_in(".", "--html R.html --out pages");
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.errors;
  EXPECT_TRUE(fs::is_regular_file("pages/R.html"));
}

// A FIFO under the name of the manifest, of a side file or of the listing
// would hold a reader until a writer came: grelha-svg refuses it by its
// kind, with one line and status 2, before it opens it.
TEST(FifosBesideTheRun, AreRefusedWithoutWaiting) {
  const struct {
    const char* fifo;
    const char* arguments;
    const char* message;
  } rows[] = {
      {"VIGA3.MAN", "VIGA3.DAT",
       "grelha-svg: VIGA3.MAN: the manifest is a FIFO, not a regular file\n"},
      {"CONCENTR.PLO", "VIGA3.DAT",
       "grelha-svg: CONCENTR.PLO (unit 11): the side file is a FIFO, not a regular file\n"},
      {"VIGA3.L", "--html VIGA3.DAT",
       "grelha-svg: VIGA3.L (unit 3): the listing is a FIFO, not a regular file\n"},
  };
  for (const bool with_manifest : {true, false}) {
    for (const auto& row : rows) {
      if (!with_manifest && std::string(row.fifo) == "VIGA3.MAN") continue;
      SCOPED_TRACE(std::string(row.fifo) + (with_manifest ? "" : ", no manifest"));
      ScratchDir root;
      copy_example("VIGA3.DAT");
      ASSERT_EQ(grelha_in(".", "VIGA3.DAT").status, 0);
      if (!with_manifest) fs::remove("VIGA3.MAN");
      fs::remove(row.fifo);
      ASSERT_EQ(::mkfifo(row.fifo, 0644), 0);
      const std::string before = directory_state(".");
      const RunResult r = run_captured("timeout 60 " + shell_quoted(GRELHA_SVG_EXE) + " " +
                                       row.arguments + " --out out");
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.errors, row.message);
      EXPECT_TRUE(directory_state(".") == before) << directory_names(".");
    }
  }
}

// The names grelha gives a data file's listing and manifest, by its rule
// on the first 12 characters of the name, are the ones the tools look
// for: a name in a folder and longer than 12 characters, a name with a
// blank, a short one; the page of each is the page of the short name's
// run but for the names it shows.
TEST(NamesOfTheRun, TheToolsFindTheListingAndManifestGrelhaWrote) {
  ScratchDir root;
  const struct {
    const char* data;
    const char* listing;
    const char* manifest;
  } rows[] = {
      {"VIGA3.DAT", "VIGA3.L", "VIGA3.MAN"},
      {"obras/ponte/tabuleiro_v2.dat", "obras/ponte/tabuleir.L", "obras/ponte/tabuleir.MAN"},
      {"with space.DAT", "with.L  ce.D", "with.MAN"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.data);
    const fs::path data(row.data);
    const fs::path dir = fs::path("runs") / data.stem();
    fs::create_directories(dir / data.parent_path());
    write_file(dir / data, beam());
    ASSERT_EQ(grelha_in(dir, row.data).status, 0);
    ASSERT_TRUE(fs::is_regular_file(dir / row.listing));
    ASSERT_TRUE(fs::is_regular_file(dir / row.manifest));
    for (const char* mode : {"--html", ""}) {
      const RunResult r =
          svg_in(dir, std::string(mode) + " " + shell_quoted(row.data) + " --out out");
      EXPECT_EQ(r.status, 0) << mode << ": " << r.errors;
      EXPECT_EQ(r.errors, "");
    }
    const std::string page = read_file(dir / "out" / (data.stem().string() + ".html"));
    EXPECT_NE(page.find(fs::path(row.listing).filename().string()), std::string::npos);
    // The report's figures come from that listing: its displacement of
    // node 11 (midspan of the middle span) is on the page.
    const std::string listing = read_file(dir / row.listing);
    std::smatch node;
    ASSERT_TRUE(std::regex_search(listing, node, std::regex("\r\n +11 +(-?[0-9.]+) ")));
    EXPECT_NE(page.find(node[1].str()), std::string::npos) << node[1].str();
  }
}

}  // namespace grelha::testing
