// Whole runs at the limits of the system and of the files: threads that
// cannot be started, a record of exactly the longest length with either
// line end, another model's manifest with an endless line.  Each compares
// the outputs byte for byte with a run that met no limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run/record_reader.h"
#include "tests/run_harness.h"
#include "tests/support/directory_listing.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// The files of a run's directory with their bytes, the manifest's date
// left out (it tells when the run ended).
std::string outputs_of(const fs::path& dir) {
  std::string state;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    std::string text = read_file(e.path());
    if (e.path().extension() == ".MAN") text = text.substr(0, text.find("\ndate "));
    state += name + "\n" + text + "\n";
  }
  return state;
}

RunResult run_in(const fs::path& dir, const std::string& command) {
  return run_captured("(cd " + shell_quoted(dir.string()) + " && " + command + ")");
}

// No thread can be started (a process limit of one for a user of its
// own): the side files are hashed by the run's own thread, and every
// output is the same, byte for byte, as a run's that had every thread.
TEST(SystemLimits, ARunThatCannotStartAThreadGivesTheSameOutputs) {
  if (::geteuid() != 0) GTEST_SKIP() << "a user of the test's own needs root (setpriv)";
  if (std::system("setpriv --version > /dev/null 2>&1 && prlimit --version > /dev/null 2>&1")) {
    GTEST_SKIP() << "no setpriv or prlimit";
  }
  for (const char* threads : {"--threads 1 ", ""}) {
    ScratchDir scratch;
    ::chmod(".", 0755);
    for (const char* d : {"free", "limited"}) {
      fs::create_directory(d);
      copy_case("G30X30.DAT", std::string(d) + "/G30X30.DAT");
    }
    ::chown("limited", 61003, 61003);
    const std::string run = shell_quoted(GRELHA_EXE) + " --csv " + threads + "G30X30.DAT";
    const RunResult free = run_in("free", run);
    // The leak checker of a sanitized build needs a thread of its own at
    // the end: none can be had here.
    const RunResult limited =
        run_in("limited",
               "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" prlimit --nproc=1 setpriv "
               "--reuid=61003 --regid=61003 --clear-groups " +
                   run);
    EXPECT_EQ(free.status, 0) << threads << free.errors;
    EXPECT_EQ(limited.status, free.status) << threads << limited.errors;
    EXPECT_EQ(limited.errors, free.errors) << threads;
    EXPECT_EQ(outputs_of("limited"), outputs_of("free")) << threads;
  }
}

// A record of exactly the longest length is read alike with LF and with
// CR LF line ends (the CR is no part of the record), and one character
// more is refused alike.
TEST(SystemLimits, ARecordOfTheLongestLengthReadsAlikeWithEitherLineEnd) {
  const std::string model = case_text("cantilever.dat");
  const size_t first_end = model.find('\n');
  const std::string title = model.substr(0, first_end);
  const std::string rest = model.substr(first_end + 1);
  const auto with_crlf = [](const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  const size_t longest = static_cast<size_t>(kLongestRecord);
  for (size_t length : {longest, longest + 1}) {
    const std::string padded = title + std::string(length - title.size(), ' ') + "\n" + rest;
    std::vector<std::string> results;
    for (const std::string& text : {padded, with_crlf(padded)}) {
      ScratchDir scratch;
      write_file("LONGEST.DAT", text);
      const RunResult r = run_grelha_args({"--reports", "LONGEST.DAT"});
      EXPECT_EQ(r.status, length == longest ? 0 : 2) << length << ": " << r.errors;
      if (length > longest) {
        EXPECT_EQ(
            r.errors,
            "grelha: LONGEST.DAT (unit 6), record 1: a record longer than 65536 characters\n");
      }
      // The data files differ, and so do the manifests that hash them.
      fs::remove("LONGEST.DAT");
      fs::remove("LONGEST.MAN");
      results.push_back(r.errors + outputs_of("."));
    }
    EXPECT_EQ(results[0], results[1]) << length;
  }
}

// Another model's manifest beside the run: the run tells when it replaces
// side files that manifest names, unless a line of it is past the longest
// a manifest holds, which makes it damaged: passed over, read no further
// than that line (memory never grows with it).
TEST(SystemLimits, AnEndlessLineInAnotherModelsManifestIsPassedOver) {
  for (const bool endless : {false, true}) {
    ScratchDir scratch;
    copy_example("VIGA3.DAT");
    write_file("OUTRO.DAT", read_file("VIGA3.DAT"));
    ASSERT_EQ(run_grelha_args({"OUTRO.DAT"}).status, 0);
    std::string manifest = read_file("OUTRO.MAN");
    const std::string note =
        "note " + std::string(endless ? 1u << 22 : 16u, 'x') + "\n";  // a keyword for other tools
    manifest.insert(manifest.find('\n') + 1, note);
    write_file("OUTRO.MAN", manifest);
    const RunResult r = run_grelha_args({"VIGA3.DAT"});
    EXPECT_EQ(r.status, 0) << r.errors;
    const bool told =
        r.errors.find("side files of the run of OUTRO.DAT (OUTRO.MAN)") != std::string::npos;
    EXPECT_EQ(told, !endless) << r.errors;
    EXPECT_EQ(read_file("OUTRO.MAN"), manifest);
  }
}

}  // namespace
}  // namespace grelha::testing
