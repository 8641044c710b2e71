// The report in a real browser: headless Chromium opens the report page of
// each example and of a generated 30 x 30 grid, and the page of the
// envelopes of the bridge-deck example (PONTE.ENV), writes no console message
// (the page has no script, and a load its security policy refuses is
// reported there), and its screenshot, kept in the build tree, shows drawn
// content, not a blank page.  Skipped, with a message, on a machine without
// chromium (and, for the grid, without python3); .ci/run installs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "tests/run_harness.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// The program of the name on the PATH, or empty.
std::string find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) {
      return candidate.string();
    }
  }
  return "";
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One headless run of chromium on the page with a fresh profile; its
// standard error, where the console messages are logged.
RunResult run_chromium(const std::string& chromium, const std::string& page,
                       const std::vector<std::string>& extra, const fs::path& profile) {
  std::string command = "timeout 120 " + quoted(chromium) +
                        " --headless --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update"
                        " --disable-sync --enable-logging=stderr --v=0 --user-data-dir=" +
                        quoted(profile.string());
  if (geteuid() == 0) command += " --no-sandbox";  // chromium will not start its sandbox as root
  for (const std::string& e : extra) command += " " + e;
  command += " " + quoted("file://" + fs::absolute(page).string()) +
             " > chromium-out.txt 2> chromium-err.txt";
  const int raw = std::system(command.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.console = read_file("chromium-out.txt");
  r.errors = read_file("chromium-err.txt");
  return r;
}

std::vector<std::string> console_messages(const std::string& log) {
  std::vector<std::string> messages;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find(":CONSOLE") != std::string::npos) messages.push_back(line);
  }
  return messages;
}

// A page of the test's own that counts the pixels of the screenshot that
// are not white, and logs "INK n of total".
std::string ink_page(const std::string& image) {
  return "<!DOCTYPE html><html><body><script>\n"
         "const img = new Image();\n"
         "img.onload = () => {\n"
         "  const c = document.createElement('canvas');\n"
         "  c.width = img.width; c.height = img.height;\n"
         "  const g = c.getContext('2d');\n"
         "  g.drawImage(img, 0, 0);\n"
         "  const d = g.getImageData(0, 0, c.width, c.height).data;\n"
         "  let ink = 0;\n"
         "  for (let i = 0; i < d.length; i += 4) {\n"
         "    if (Math.min(d[i], d[i + 1], d[i + 2]) < 240) ++ink;\n"
         "  }\n"
         "  console.log('INK ' + ink + ' of ' + c.width * c.height);\n"
         "};\n"
         "img.onerror = () => console.log('INK none');\n"
         "img.src = '" +
         image +
         "';\n"
         "</script></body></html>\n";
}

class ReportInBrowser : public ::testing::TestWithParam<const char*> {};

TEST_P(ReportInBrowser, OpensWithoutAConsoleMessageAndShowsDrawnContent) {
  const std::string chromium = find_on_path("chromium");
  if (chromium.empty()) {
    GTEST_SKIP() << "chromium is not installed: the report is not opened in a browser here "
                    "(.ci/run installs it)";
  }
  const std::string name = GetParam();
  ScratchDir dir;
  if (name == "G30X30") {
    if (find_on_path("python3").empty()) GTEST_SKIP() << "python3 is not installed";
    const std::string generate = "python3 " +
                                 quoted((fs::path(GRELHA_BENCH) / "generate_grid.py").string()) +
                                 " 30 30 G30X30.DAT";
    ASSERT_EQ(std::system(generate.c_str()), 0);
  }
  if (name == "PONTE-envelope") {
    copy_example("PONTE.DAT");
    copy_example("PONTE.ENV");
    const RunResult report = run_envelope("PONTE.DAT PONTE.ENV --html --units kN,m");
    ASSERT_EQ(report.status, 0) << report.errors;
  } else {
    if (name != "G30X30") copy_example(name + ".DAT");
    ASSERT_EQ(run_grelha(answers(name + ".DAT", "", "N")).status, 0);
    const RunResult report = run_svg(name + ".DAT --html --units kN,m");
    ASSERT_EQ(report.status, 0) << report.errors;
  }

  const fs::path shots(GRELHA_BROWSER_SHOTS);
  fs::create_directories(shots);
  const fs::path shot = shots / (name + ".png");
  fs::remove(shot);
  const RunResult page = run_chromium(
      chromium, name + ".html",
      {"--hide-scrollbars", "--window-size=1280,2400", "--screenshot=" + quoted(shot.string())},
      "profile-page");
  EXPECT_EQ(page.status, 0) << page.errors;
  for (const std::string& m : console_messages(page.errors)) ADD_FAILURE() << m;
  ASSERT_TRUE(fs::exists(shot)) << page.errors;
  std::cout << "screenshot of " << name << ".html: " << shot.string() << "\n";

  const fs::path counter = shots / (name + "-ink.html");
  write_file(counter, ink_page(shot.filename().string()));
  const RunResult count = run_chromium(
      chromium, counter.string(), {"--allow-file-access-from-files", "--dump-dom"}, "profile-ink");
  const std::vector<std::string> messages = console_messages(count.errors);
  ASSERT_EQ(messages.size(), 1u) << count.errors;
  long ink = 0, total = 0;
  const size_t at = messages[0].find("\"INK ");
  ASSERT_NE(at, std::string::npos) << messages[0];
  ASSERT_EQ(std::sscanf(messages[0].c_str() + at, "\"INK %ld of %ld", &ink, &total), 2)
      << messages[0];
  // Headings, tables and pictures: a blank page would have no ink at all.
  EXPECT_GT(ink, total / 50) << name << ": " << ink << " of " << total << " pixels drawn";
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportInBrowser,
                         ::testing::Values("VIGA3", "LAJE", "PONTE", "G30X30", "PONTE-envelope"));

}  // namespace
}  // namespace grelha::testing
