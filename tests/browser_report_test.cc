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
#include "tests/support/report_page_reader.h"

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

// Runs the program and the tool that write the page of the name (an
// example's report, a generated grid's, or the envelopes of the bridge
// deck) in the current directory: its file name, or empty when a program
// the page needs is missing (the skip says which).
std::string make_page(const std::string& name, std::string& skip) {
  const bool generated = name == "G30X30" || name == "G20X20";
  if (generated) {
    if (find_on_path("python3").empty()) {
      skip = "python3 is not installed";
      return "";
    }
    const std::string size = name.substr(1, 2);
    const std::string generate = "python3 " +
                                 quoted((fs::path(GRELHA_BENCH) / "generate_grid.py").string()) +
                                 " " + size + " " + size + " " + name + ".DAT";
    EXPECT_EQ(std::system(generate.c_str()), 0);
  }
  if (name == "PONTE-envelope") {
    copy_example("PONTE.DAT");
    copy_example("PONTE.ENV");
    const RunResult report = run_envelope("PONTE.DAT PONTE.ENV --html --units kN,m --girders auto");
    EXPECT_EQ(report.status, 0) << report.errors;
  } else {
    if (!generated) copy_example(name + ".DAT");
    EXPECT_EQ(run_grelha(answers(name + ".DAT", "", "N")).status, 0);
    const RunResult report = run_svg(name + ".DAT --html --units kN,m --girders auto");
    EXPECT_EQ(report.status, 0) << report.errors;
  }
  return name + ".html";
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
  std::string skip;
  if (make_page(name, skip).empty()) GTEST_SKIP() << skip;
  ASSERT_FALSE(::testing::Test::HasFailure());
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

// A page of the test's own that opens the report in a frame and measures
// every picture as the browser lays it out: each text's box (less the
// leading of its line) against every other text's, every symbol's (a
// support, a hinge) and every bar line's (sampled each page pixel); and
// each text's size as it prints, the picture being as wide as the text of
// an A4 sheet.  Logs "LAYOUT texts t problems p" and the first problems.
std::string layout_page(const std::string& report) {
  return "<!DOCTYPE html><html><body style='margin:0'>\n"
         "<iframe id='report' style='width:1200px;height:800px;border:0' src='" +
         report +
         "'></iframe><script>\n"
         "const kPrinted = (210 - 28) * 96 / 25.4, kSmallestPoints = 7;\n"
         "document.getElementById('report').onload = function () {\n"
         "  const doc = this.contentDocument;\n"
         "  const problems = []; let texts = 0;\n"
         "  const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom &&\n"
         "                         b.top < a.bottom;\n"
         "  for (const svg of doc.querySelectorAll('svg')) {\n"
         "    const where = (svg.closest('figure') || {id: 'svg'}).id;\n"
         "    const toPrint = kPrinted / svg.viewBox.baseVal.width;\n"
         "    const boxes = [];\n"
         "    for (const t of svg.querySelectorAll('text')) {\n"
         "      ++texts;\n"
         "      const size = parseFloat(getComputedStyle(t).fontSize);\n"
         "      const points = size * toPrint * 0.75;\n"
         "      if (points < kSmallestPoints - 0.01)\n"
         "        problems.push(where + ': ' + t.textContent + ' prints at ' + points.toFixed(2) + "
         "' pt');\n"
         "      const r = t.getBoundingClientRect(), px = r.height / 1.164;\n"
         "      boxes.push({t: t.textContent, left: r.left + 0.5, right: r.right - 0.5,\n"
         "                  top: r.top + 0.2 * px, bottom: r.bottom - 0.2 * px});\n"
         "    }\n"
         "    for (let i = 0; i < boxes.length; ++i)\n"
         "      for (let j = i + 1; j < boxes.length; ++j)\n"
         "        if (meet(boxes[i], boxes[j]))\n"
         "          problems.push(where + ': text ' + boxes[i].t + ' over text ' + boxes[j].t);\n"
         "    const symbols = [...svg.querySelectorAll('.support, circle.hinge, .extreme-mark')]\n"
         "                        .map(e => e.getBoundingClientRect());\n"
         "    for (const b of boxes)\n"
         "      for (const s of symbols)\n"
         "        if (meet(b, s)) { problems.push(where + ': text ' + b.t + ' over a symbol'); "
         "break; }\n"
         "    const points = [];\n"
         "    for (const p of svg.querySelectorAll(\n"
         "             'path.bar, path.bar-line, path.drawn-bars, path.other-bars, path.bar-set')) "
         "{\n"
         "      const m = p.getScreenCTM(), length = p.getTotalLength(), step = 1 / m.a;\n"
         "      for (let at = 0; at <= length; at += step) {\n"
         "        const q = p.getPointAtLength(at);\n"
         "        points.push([m.a * q.x + m.c * q.y + m.e, m.b * q.x + m.d * q.y + m.f]);\n"
         "      }\n"
         "    }\n"
         "    for (const b of boxes)\n"
         "      for (const [x, y] of points)\n"
         "        if (x > b.left && x < b.right && y > b.top && y < b.bottom) {\n"
         "          problems.push(where + ': text ' + b.t + ' over a bar line'); break;\n"
         "        }\n"
         "  }\n"
         "  console.log('LAYOUT texts ' + texts + ' problems ' + problems.length + ' ' +\n"
         "              problems.slice(0, 12).join(' || '));\n"
         "};\n"
         "</script></body></html>\n";
}

// The text of a PDF's pages (pdftotext keeps the layout; a form feed ends
// each page), each line's runs of blanks made one blank.
std::vector<std::string> pdf_pages(const std::string& pdf) {
  const std::string command = "pdftotext -layout " + quoted(pdf) + " pdf.txt";
  if (std::system(command.c_str()) != 0) return {};
  std::vector<std::string> pages(1);
  bool blank = false;
  for (char c : read_file("pdf.txt")) {
    if (c == '\f') {
      pages.emplace_back();
      continue;
    }
    const bool space = c == ' ';
    if (!(space && blank)) pages.back() += c;
    blank = space;
  }
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

// The report of the bridge deck printed by the browser to PDF: A4 sheets,
// each headed by the run's identity (the program and its version, the data
// file's SHA-256) and footed by its page number, and every row of every
// table of the page printed.
TEST(PrintedReport, IsA4WithTheRunOnEverySheetItsNumberAndEveryTableRow) {
  const std::string chromium = find_on_path("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (.ci/run installs it)";
  if (find_on_path("pdftotext").empty() || find_on_path("pdfinfo").empty()) {
    GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
  }
  ScratchDir dir;
  std::string skip;
  const std::string page = make_page("PONTE", skip);
  ASSERT_FALSE(page.empty()) << skip;
  const RunResult print = run_chromium(
      chromium, page, {"--no-pdf-header-footer", "--print-to-pdf=" + quoted("PONTE.pdf")},
      "profile-print");
  ASSERT_TRUE(fs::exists("PONTE.pdf")) << print.errors;
  ASSERT_EQ(std::system("pdfinfo PONTE.pdf > info.txt"), 0);
  const std::string info = read_file("info.txt");
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

  const std::vector<std::string> pages = pdf_pages("PONTE.pdf");
  ASSERT_GT(pages.size(), 3u);
  const std::string sha = read_file("PONTE.MAN").substr(read_file("PONTE.MAN").find("data ") + 5);
  const std::string hash = sha.substr(sha.find(' ') + 1, 64);
  for (size_t k = 0; k < pages.size(); ++k) {
    const std::string number =
        "PAGINA " + std::to_string(k + 1) + " DE " + std::to_string(pages.size());
    EXPECT_NE(pages[k].find(number), std::string::npos) << "sheet " << k + 1;
    EXPECT_NE(pages[k].find("GRELHA 1.0.0 | RODADA "), std::string::npos) << "sheet " << k + 1;
    EXPECT_NE(pages[k].find(hash), std::string::npos) << "sheet " << k + 1;
  }
  // Every row of every table, folded on the screen or not, with its cells
  // in order on one printed line.
  std::string all;
  for (const std::string& p : pages) all += p;
  const XmlNode root = parsed_page(page);
  size_t rows = 0;
  for (const char* table :
       {"contagens", "propriedades", "materiais", "caso-1-extremos", "caso-1-deslocamentos",
        "caso-1-extremidades", "caso-2-resultantes", "caso-3-ao-longo"}) {
    for (const std::vector<std::string>& row : table_rows(root, table)) {
      std::string line;
      for (const std::string& cell : row) {
        if (!cell.empty()) line += (line.empty() ? "" : " ") + cell;
      }
      ++rows;
      EXPECT_NE(all.find(line), std::string::npos) << table << ": " << line;
    }
  }
  EXPECT_GT(rows, 300u);
}

class LayoutInBrowser : public ::testing::TestWithParam<const char*> {};

// No text of a picture covers another text, a support or hinge symbol or a
// bar line, and none prints smaller than 7 pt, on the examples, a 20 x 20
// grid (drawn in full, under the compact form's 1000 bars) and the page of
// the envelopes.
TEST_P(LayoutInBrowser, NoTextCoversAnotherTextASymbolOrABarLineNorPrintsUnder7Points) {
  const std::string chromium = find_on_path("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (.ci/run installs it)";
  ScratchDir dir;
  std::string skip;
  const std::string page = make_page(GetParam(), skip);
  if (page.empty()) GTEST_SKIP() << skip;
  ASSERT_FALSE(::testing::Test::HasFailure());
  write_file("measure.html", layout_page(page));
  const RunResult run =
      run_chromium(chromium, "measure.html",
                   {"--allow-file-access-from-files", "--virtual-time-budget=60000", "--dump-dom"},
                   "profile-layout");
  const std::vector<std::string> messages = console_messages(run.errors);
  ASSERT_EQ(messages.size(), 1u) << run.errors;
  long texts = -1, problems = -1;
  const size_t at = messages[0].find("\"LAYOUT ");
  ASSERT_NE(at, std::string::npos) << messages[0];
  ASSERT_EQ(
      std::sscanf(messages[0].c_str() + at, "\"LAYOUT texts %ld problems %ld", &texts, &problems),
      2)
      << messages[0];
  EXPECT_GT(texts, 20) << messages[0];
  EXPECT_EQ(problems, 0) << messages[0];
  std::cout << GetParam() << ": " << texts << " texts of its pictures measured, " << problems
            << " covering another text, a symbol or a bar line or under 7 pt\n";
}

INSTANTIATE_TEST_SUITE_P(Pages, LayoutInBrowser,
                         ::testing::Values("VIGA3", "LAJE", "PONTE", "OBLIQUA", "G20X20",
                                           "PONTE-envelope"));

}  // namespace
}  // namespace grelha::testing
