// grelha-deck run as a user runs it, and grelha on the data file it writes,
// checked against mechanics: a single girder under its own weight against
// w L^2 / 8 and 5 w L^4 / 384 E I; the reactions of square, oblique and
// orthogonal skew decks against the total of every kind of load and its
// moments about both axes; symmetric decks under symmetric loads; skew node
// coordinates against the angle and the spacings; the band against the
// narrowest for the layout; the bridge-deck example's self weight against
// its own listing.  And its failures: one line naming the deck file's line,
// status 2, nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "deck/deck_input.h"
#include "run_files/case_results.h"
#include "run_files/grid_plan_reading.h"
#include "tests/run_harness.h"
#include "tests/support/directory_listing.h"

#ifdef GRELHA_DECK_EXE

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kMaterial = "MATERIAL concreto E 3e7 G 1.25e7 WEIGHT 25\n";
// Girders given, slab strips across, and a load over the deck.
constexpr const char* kPlainDeck =
    "SECTION girder A 1 I 0.4 J 0.05 H 1.5\nSECTION slab SLAB 0.2\nSECTION end SLAB 0.2\n"
    "LOAD P\nAREALOAD 1 ON deck\n";

// A deck file through grelha-deck, then its data file through grelha.
struct GeneratedRun {
  RunResult deck, analysis;
  GridReading grid;
  std::string listing;
};

GeneratedRun generate_and_analyse(const std::string& deck_text, const std::string& name = "DECK") {
  GeneratedRun r;
  write_file(name + ".deck", deck_text);
  r.deck = run_deck({name + ".deck"});
  EXPECT_EQ(r.deck.status, 0) << r.deck.errors;
  EXPECT_EQ(r.deck.errors, "");
  r.analysis = run_grelha_args({"--csv", "--reports", name + ".DAT"});
  EXPECT_EQ(r.analysis.status, 0) << r.analysis.errors << deck_text;
  r.grid = read_grid(name + ".DAT");
  r.listing = read_file(name + ".L");
  return r;
}

// The node at (x, y) of the grid, or 0.
int32_t node_at(const GridPlan& plan, double x, double y, double tolerance = 1e-4) {
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    if (std::hypot(plan.node(n).x - x, plan.node(n).y - y) <= tolerance) return n;
  }
  return 0;
}

// A CSV table of the run, one row of fields a line, the heading left out.
std::vector<std::vector<std::string>> csv_rows(const std::string& path) {
  std::istringstream in(read_file(path));
  std::string line;
  std::vector<std::vector<std::string>> rows;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string f;
    while (std::getline(s, f, ',')) fields.push_back(f);
    rows.push_back(fields);
  }
  return rows;
}

// w of every node of a case, by node number.
std::vector<double> deflections(const std::string& stem, const std::string& name) {
  std::vector<double> w{0.0};
  for (const auto& row : csv_rows(stem + "-" + name + "-displacements.csv")) {
    w.push_back(std::strtod(row.at(1).c_str(), nullptr));
  }
  return w;
}

std::string deck_case(const GeneratedRun& r, const std::string& name) {
  for (const std::string& c : r.grid.case_names) {
    if (c.compare(0, name.size(), name) == 0) return c;
  }
  ADD_FAILURE() << "no load case " << name;
  return name;
}

TEST(DeckRun, ASingleGirderUnderItsOwnWeightGivesTheSimpleSpansClosedForms) {
  ScratchDir dir;
  // A girder on the deck's centre line with the slab cantilevered to either
  // edge; only the girder weighs, w = 25 x 0.5 = 12.5.
  const GeneratedRun r = generate_and_analyse(
      std::string("SPANS 12\nWIDTH 3\nGIRDERS 1\nTRANSVERSE COUNT 6\n") + kMaterial +
      "SECTION girder A 0.5 I 0.1 J 0.02 H 1.0\n"
      "SECTION slab A 0.1 I 0.001 J 0.001 H 0.2\n"
      "LOAD PESO\nSELFWEIGHT girder\n");
  const double w = 12.5, L = 12.0, E = 3e7, I = 0.1;
  const std::vector<double> deflection = deflections("DECK", "PESO");
  const int32_t middle = node_at(r.grid.plan, 6.0, 1.5);
  ASSERT_GT(middle, 0);
  EXPECT_NEAR(deflection[static_cast<size_t>(middle)], -5.0 * w * L * L * L * L / (384.0 * E * I),
              2e-5 * 1.125e-3);
  // The girder's bars come first, the third ending at midspan.
  double largest = 0.0;
  for (const auto& row : csv_rows("DECK-PESO-forces-along-bars.csv")) {
    if (std::stoi(row.at(0)) > 6) continue;
    const double x = (std::stoi(row.at(0)) - 1) * 2.0 + std::strtod(row.at(2).c_str(), nullptr);
    const double moment = std::strtod(row.at(4).c_str(), nullptr);
    EXPECT_NEAR(moment, w * x * (L - x) / 2.0, 1e-3) << x;
    largest = std::max(largest, moment);
  }
  EXPECT_NEAR(largest, w * L * L / 8.0, 1e-3);
  // The bearings hold the girder's twist: a single line of bars along the
  // deck would turn about its axis otherwise.
  const CaseResults results = read_case_results(".", deck_case(r, "PESO"), r.grid.plan);
  int bearings = 0;
  for (int32_t n = 1; n <= r.grid.plan.node_count(); ++n) {
    const PlanNode& node = r.grid.plan.node(n);
    if (!node.supported()) continue;
    ++bearings;
    EXPECT_EQ(node.support[0], Support::kFixed);
    EXPECT_EQ(node.support[1], Support::kFixed);
    EXPECT_EQ(node.support[2], Support::kFree);
    EXPECT_NEAR(results.resultants[static_cast<size_t>(n - 1)].force_z, w * L / 2.0, 1e-3);
  }
  EXPECT_EQ(bearings, 2);
}

// A deck layout and the loads every one of them takes.
struct Layout {
  const char* name;
  double width;
  std::vector<double> spans;
  double skew;
  std::string lines;  // GIRDERS, EDGES, MESH, TRANSVERSE, BEARINGS
};

const Layout kLayouts[] = {
    {"square", 9.0, {14.0, 14.0}, 0.0, "GIRDERS 3 SPACING 3\nTRANSVERSE SPACING 2.5\n"},
    {"oblique",
     9.0,
     {12.0, 16.0},
     15.0,
     "GIRDERS AT 0.8 3 5.5 8.2\nEDGES MEMBERS\nTRANSVERSE COUNT 5 6\nBEARINGS TWIST HELD\n"},
    {"orthogonal",
     9.0,
     {20.0, 24.0, 20.0},
     -35.0,
     "GIRDERS 3 SPACING 3\nMESH ORTHOGONAL\nTRANSVERSE SPACING 2.5\n"},
    {"steep",
     10.0,
     {30.0},
     45.0,
     "GIRDERS 4 SPACING 3\nEDGES MEMBERS\nTRANSVERSE SPACING 3\nBEARINGS SPRING 5e5\n"},
};

struct Expected {
  double load = 0.0;
  PlanXY centroid;
};

// The point s along the deck from the first support line at offset y.
PlanXY on_deck(const Layout& d, double s, double y) {
  return {s + (y - d.width / 2.0) * std::tan(d.skew * kPi / 180.0), y};
}

std::string deck_text(const Layout& d, std::map<std::string, Expected>& expected) {
  double length = 0.0;
  std::string spans = "SPANS";
  for (double s : d.spans) {
    spans += " " + std::to_string(s);
    length += s;
  }
  const double b = d.width, t = std::tan(d.skew * kPi / 180.0);
  const auto text = [](PlanXY p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  // A parallelogram patch from 3 to 9 along the deck and 1 to 4 across it.
  const PlanXY p0 = on_deck(d, 3, 1), p1 = on_deck(d, 9, 1), p2 = on_deck(d, 9, 4),
               p3 = on_deck(d, 3, 4);
  const PlanXY a = on_deck(d, 2.2, 0.7), e = on_deck(d, 11.3, 7.9);
  expected["DECK"] = {3.0 * b * length, {length / 2.0, b / 2.0}};
  expected["FAIXA"] = {4.0 * 5.0 * length, {length / 2.0 + (4.0 - b / 2.0) * t, 4.0}};
  expected["PATCH"] = {10.0 * 18.0, {(p0.x + p2.x) / 2.0, 2.5}};
  expected["PARAPET"] = {7.0 * length, {length / 2.0 + (0.3 - b / 2.0) * t, 0.3}};
  expected["DIAG"] = {5.0 * std::hypot(e.x - a.x, e.y - a.y), {(a.x + e.x) / 2, (a.y + e.y) / 2}};
  expected["PESO"] = {25.0 * 2.4 * length, {length / 2.0, b / 2.0}};
  return spans + "\nWIDTH " + std::to_string(b) + "\nSKEW " + std::to_string(d.skew) + "\n" +
         d.lines + kMaterial +
         "SECTION girder TBEAM 0.4 1.4 2.5 0.2\nSECTION slab SLAB 0.22\n"
         "SECTION end RECTANGLE 0.4 1.2\n" +
         (d.spans.size() > 1 ? "SECTION diaphragm RECTANGLE 0.3 1.2\n" : "") +
         (d.lines.find("MEMBERS") != std::string::npos ? "SECTION edge RECTANGLE 0.5 0.6\n" : "") +
         "CARRIAGEWAY FROM 1.5 TO 6.5\n"
         "POLYGON patch " +
         text(p0) + " " + text(p1) + " " + text(p2) + " " + text(p3) + "\n" +
         "LINE parapet AT 0.3\nLINE diag FROM " + text(a) + " TO " + text(e) + "\n" +
         "LOAD DECK\nAREALOAD 3 ON deck\nLOAD FAIXA\nAREALOAD 4 ON carriageway\n"
         "LOAD PATCH\nAREALOAD 10 ON patch\nLOAD PARAPET\nLINELOAD 7 ON parapet\n"
         "LOAD DIAG\nLINELOAD 5 ON diag\nLOAD PESO\nSELFWEIGHT CROSSSECTION 2.4\n";
}

TEST(DeckRun, EveryDecksReactionsBalanceEachLoadAndItsMomentsAboutBothAxes) {
  for (const Layout& d : kLayouts) {
    ScratchDir dir;
    std::map<std::string, Expected> expected;
    const GeneratedRun r = generate_and_analyse(deck_text(d, expected));
    ASSERT_EQ(r.grid.case_names.size(), expected.size()) << d.name;
    const GridPlan& plan = r.grid.plan;
    for (const auto& [name, e] : expected) {
      const CaseResults results = read_case_results(".", deck_case(r, name), plan);
      // The supports' forces up, and their moments about the X and Y axes,
      // against the load down at its centroid.  The free nodes' resultants
      // are the rounding residues of the bars' 4-byte end forces, which
      // grelha's own check sums too.
      double force = 0.0, about_x = 0.0, about_y = 0.0;
      for (int32_t n = 1; n <= plan.node_count(); ++n) {
        const ResultantRecord& rr = results.resultants[static_cast<size_t>(n - 1)];
        const double x = plan.node(n).x, y = plan.node(n).y;
        const double fz = static_cast<double>(rr.force_z), mx = static_cast<double>(rr.moment_x),
                     my = static_cast<double>(rr.moment_y);
        force += fz;
        about_x += y * fz + mx;
        about_y += -x * fz + my;
      }
      const double size = d.width + 64.0;
      EXPECT_NEAR(force, e.load, 2e-5 * e.load) << d.name << " " << name;
      EXPECT_NEAR(about_x, e.load * e.centroid.y, 2e-5 * e.load * size) << d.name << " " << name;
      EXPECT_NEAR(about_y, -e.load * e.centroid.x, 2e-5 * e.load * size) << d.name << " " << name;
    }
  }
}

// The deflection of every node against that of its image: mirrored about
// both centre lines of a square deck, turned half round its centre on a
// skew one.
TEST(DeckRun, ASymmetricDeckUnderASymmetricLoadDeflectsSymmetrically) {
  const struct {
    const char* layout;
    bool mirrored;
  } decks[] = {
      {"SPANS 15 15\nWIDTH 10\nGIRDERS 4 SPACING 2.6\nTRANSVERSE SPACING 2.5\n", true},
      {"SPANS 15 18 15\nWIDTH 10\nGIRDERS 4 SPACING 2.6\nSKEW 18\nTRANSVERSE SPACING 2.5\n", false},
      {"SPANS 25 25\nWIDTH 10\nGIRDERS 4 SPACING 2.6\nSKEW -40\nTRANSVERSE SPACING 2.5\n", false},
  };
  for (const auto& d : decks) {
    ScratchDir dir;
    const GeneratedRun r =
        generate_and_analyse(std::string(d.layout) + kMaterial +
                             "SECTION girder TBEAM 0.4 1.4 2.5 0.2\nSECTION slab SLAB 0.22\n"
                             "SECTION diaphragm RECTANGLE 0.3 1.2\nSECTION end RECTANGLE 0.4 1.2\n"
                             "LOAD Q\nAREALOAD 5 ON deck\nSELFWEIGHT\n");
    const GridPlan& plan = r.grid.plan;
    const std::vector<double> w = deflections("DECK", "Q");
    double length = 0.0, largest = 0.0;
    for (int32_t n = 1; n <= plan.node_count(); ++n) {
      largest = std::max(largest, std::fabs(w[static_cast<size_t>(n)]));
    }
    // The deck's centre is the middle of its first and last bearings.
    length = plan.node(plan.node_count()).x + plan.node(1).x;
    size_t matched = 0;
    for (int32_t n = 1; n <= plan.node_count(); ++n) {
      const double x = plan.node(n).x, y = plan.node(n).y;
      const int32_t image =
          d.mirrored ? node_at(plan, length - x, y) : node_at(plan, length - x, 10.0 - y);
      ASSERT_GT(image, 0) << d.layout << " node " << n;
      EXPECT_NEAR(w[static_cast<size_t>(n)], w[static_cast<size_t>(image)], 1e-5 * largest)
          << d.layout << " node " << n << " and " << image;
      if (d.mirrored) {
        const int32_t across = node_at(plan, x, 10.0 - y);
        ASSERT_GT(across, 0);
        EXPECT_NEAR(w[static_cast<size_t>(n)], w[static_cast<size_t>(across)], 1e-5 * largest);
      }
      ++matched;
    }
    EXPECT_EQ(matched, static_cast<size_t>(plan.node_count()));
  }
}

// A two-span deck of three girders 3 apart, 9 wide, with the skew and the
// mesh given, its transverse lines 2.5 apart.
GeneratedRun skew_deck(const std::string& spans, double skew, const std::string& name) {
  return generate_and_analyse("SPANS " + spans + "\nWIDTH 9\nGIRDERS 3 SPACING 3\nSKEW " +
                                  std::to_string(skew) + "\nTRANSVERSE SPACING 2.5\n" + kMaterial +
                                  "SECTION diaphragm SLAB 0.2\n" + kPlainDeck,
                              name);
}

TEST(DeckRun, SkewNodesStandOnTheSupportLinesAndTheTransverseLinesAtTheirSpacing) {
  ScratchDir dir;
  const double t = std::tan(20.0 * kPi / 180.0);
  {
    // Oblique: every node on a line parallel to the supports, 2.5 apart
    // along the centre line y = 4.5.
    const GeneratedRun r = skew_deck("15 20", 20.0, "OBL");
    const GridPlan& plan = r.grid.plan;
    const double kAcross[] = {0.0, 1.5, 4.5, 7.5, 9.0};
    EXPECT_EQ(plan.node_count(), 15 * 5);
    for (int32_t n = 1; n <= plan.node_count(); ++n) {
      const PlanNode& node = plan.node(n);
      const double along = node.x - (node.y - 4.5) * t;
      EXPECT_NEAR(along / 2.5, std::round(along / 2.5), 1e-5) << n;
      // Across the deck first: the free edges, the girders 1.5 from them
      // and 3 apart.
      EXPECT_NEAR(node.y, kAcross[(n - 1) % 5], 1e-6) << n;
      const bool bearing = (n - 1) % 5 != 0 && (n - 1) % 5 != 4 &&
                           (std::fabs(along) < 1e-4 || std::fabs(along - 15.0) < 1e-4 ||
                            std::fabs(along - 35.0) < 1e-4);
      EXPECT_EQ(node.supported(), bearing) << n;
    }
  }
  {
    // Orthogonal: the bearings on the support lines, every other node on a
    // square line through a node of a support line or through a position
    // 2.5 apart along the centre line.
    const double s = std::tan(35.0 * kPi / 180.0);
    const GeneratedRun r = skew_deck("20 20", 35.0, "ORT");
    const GridPlan& plan = r.grid.plan;
    int bearings = 0;
    for (int32_t n = 1; n <= plan.node_count(); ++n) {
      const PlanNode& node = plan.node(n);
      bool on_support_square = false;
      for (double support : {0.0, 20.0, 40.0}) {
        if (node.supported() && std::fabs(node.x - (support + (node.y - 4.5) * s)) < 1e-4) {
          ++bearings;
        }
        for (double y : {0.0, 1.5, 4.5, 7.5, 9.0}) {
          on_support_square =
              on_support_square || std::fabs(node.x - (support + (y - 4.5) * s)) < 1e-4;
        }
      }
      const bool regular = std::fabs(node.x / 2.5 - std::round(node.x / 2.5)) < 1e-5;
      EXPECT_TRUE(on_support_square || regular) << n << " at " << node.x;
    }
    EXPECT_EQ(bearings, 9);
  }
}

// The band grelha computes against the narrowest the layout allows.
TEST(DeckRun, TheBandIsTheNarrowestForTheLayout) {
  const struct {
    const char* layout;
    int band;
  } decks[] = {
      // Oblique or square: 3 (N + 1), N nodes across (girders, edges).
      {"SPANS 20\nWIDTH 9\nGIRDERS 3 SPACING 3\nTRANSVERSE SPACING 2.5\n", 3 * (5 + 1)},
      {"SPANS 20 20\nWIDTH 9.6\nGIRDERS 4 SPACING 3.2\nSKEW 12\nTRANSVERSE SPACING 2.5\n"
       "SECTION diaphragm SLAB 0.2\n",
       3 * (4 + 1)},
      // Wider than long: numbered along, 3 (M + 1) for M transverse lines.
      {"SPANS 5\nWIDTH 30\nGIRDERS 11 SPACING 3\nTRANSVERSE COUNT 3\n", 3 * (4 + 1)},
      // Orthogonal, skew either way, over one span or several: 3 (N + 1)
      // too, the support lines' bars no longer than the girders' in the
      // numbering.
      {"SPANS 30\nWIDTH 9\nGIRDERS 3 SPACING 3\nSKEW 40\nTRANSVERSE SPACING 2.5\n", 3 * (5 + 1)},
      {"SPANS 20 25\nWIDTH 9\nGIRDERS 3 SPACING 3\nSKEW -30\nTRANSVERSE SPACING 2.5\n"
       "SECTION diaphragm SLAB 0.2\n",
       3 * (5 + 1)},
      {"SPANS 20 25 20\nWIDTH 10\nGIRDERS 4 SPACING 2.6\nEDGES MEMBERS\nSKEW 35\n"
       "TRANSVERSE SPACING 2.5\nSECTION diaphragm SLAB 0.2\nSECTION edge RECTANGLE 0.4 0.5\n",
       3 * (6 + 1)},
  };
  for (const auto& d : decks) {
    ScratchDir dir;
    const GeneratedRun r = generate_and_analyse(std::string(kMaterial) + d.layout + kPlainDeck);
    const std::string mark = "LARGURA DE BANDA DA MATRIZ DE RIGIDEZ.";
    const size_t at = r.listing.find(mark);
    ASSERT_NE(at, std::string::npos) << d.layout;
    const std::string line = r.listing.substr(at, r.listing.find('\r', at) - at);
    EXPECT_EQ(std::stoi(line.substr(line.find_last_of('.') + 1)), d.band) << d.layout;
  }
}

// The results of a case in a listing: from its heading to the next case's.
std::string case_block(const std::string& listing, const std::string& name) {
  const std::string heading = "     CARREGAMENTO: ";
  const size_t at = listing.find(heading + name);
  if (at == std::string::npos) return "";
  const size_t next = listing.find(heading, at + 1);
  std::string block = listing.substr(at, next == std::string::npos ? std::string::npos : next - at);
  // Without what opens the next case or ends the listing.
  block = block.substr(0, block.find("     - Analise completa"));
  const size_t last = block.find_last_not_of(" =\r\n");
  return block.substr(0, block.find('\n', last) + 1);
}

TEST(DeckRun, TheBridgeDeckExampleAsADeckFileGivesItsOwnSelfWeightCase) {
  ScratchDir dir;
  copy_example("PONTE.DAT");
  ASSERT_EQ(run_grelha_args({"--reports", "PONTE.DAT"}).status, 0);
  const std::string example = read_file("PONTE.L");
  fs::create_directory("deck");
  fs::current_path("deck");
  const GeneratedRun r = generate_and_analyse(case_text("deck_ponte.deck"), "PONTE");
  // The same nodes, bars, sections, bearings and hinges in the same order:
  // the geometry reports and the self weight's results digit for digit.
  const std::string geometry = "COORDENADAS E RESTRICOES NODAIS";
  const std::string loading = "GERACAO DO CARREGAMENTO: PESO";
  const size_t a = example.find(geometry), b = example.find(loading);
  ASSERT_NE(a, std::string::npos);
  EXPECT_EQ(r.listing.substr(r.listing.find(geometry), b - a), example.substr(a, b - a));
  const std::string own = case_block(example, "PESO");
  ASSERT_GT(own.size(), 1000u);
  EXPECT_EQ(case_block(r.listing, "PESO"), own);
  // 30 kN/m on 60 m of girders, 10 kN/m on 30 m of cross beams.
  const std::string total =
      "SOMATORIO DAS FORCAS TRANSVERSAIS ATUANTES ...................    -2100.000";
  EXPECT_NE(own.find(total), std::string::npos);
  fs::current_path("..");
}

TEST(DeckRun, TheExampleDataFileIsWhatItsDeckFileGenerates) {
  ScratchDir dir;
  write_file("OBLIQUA.DECK", read_file(fs::path(GRELHA_EXAMPLES) / "OBLIQUA.DECK"));
  const RunResult run = run_deck({"OBLIQUA.DECK"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(read_file("OBLIQUA.DAT"), read_file(fs::path(GRELHA_EXAMPLES) / "OBLIQUA.DAT"));
}

TEST(DeckRun, BadInputIsOneLineNamingTheLineStatusTwoAndNothingWritten) {
  const std::string deck = std::string("SPANS 20\nWIDTH 9\nGIRDERS 3 SPACING 3\n") + kMaterial +
                           "TRANSVERSE SPACING 2.5\nSECTION girder A 1 I 0.4 J 0.05 H 1.5\n"
                           "SECTION slab SLAB 0.2\nSECTION end SLAB 0.2\n";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"SPANS 20 0\n", "T.deck, line 1: SPANS: a span must be greater than 0"},
      {"SPANS 20\nWIDTH 9\nGIRDERS 4 SPACING 3.5\n",
       "T.deck, line 3: GIRDERS: a girder at -0.75 lies outside the width 0 to 9"},
      {"SPANS 20\nWIDTH 9\nGIRDERS AT 1 5 9.5\n",
       "T.deck, line 3: GIRDERS: a girder at 9.5 lies outside the width 0 to 9"},
      {"SKEW 90\n", "T.deck, line 1: SKEW: the angle must lie between -90 and 90 degrees"},
      {"WIDTH 1e12\n", "T.deck, line 1: WIDTH: the width 1e+12 is beyond 1e+09"},
      {"SPANS 20 1e-9\nWIDTH 9\nGIRDERS 1\n",
       "T.deck, line 1: SPANS: a span of 1e-09 is shorter than a millionth of the deck's"},
      {"SPANS 20\nWIDTH 9\nGIRDERS 1\nTRANSVERSE SPACING 1e-4\n" + std::string(kMaterial),
       "T.deck, line 4: TRANSVERSE: more than 99999 transverse lines"},
      {deck + "SKEW 30\nMESH OBLIQUE\nLOAD P\nAREALOAD 1 ON deck\n",
       "T.deck, line 10: MESH: an oblique mesh is refused beyond 20 degrees of skew"},
      {deck + "HINGED girder\n", "T.deck, line 9: HINGED: girder runs along the deck"},
      {deck + "SECTION beam SLAB 0.2\n",
       "T.deck, line 9: SECTION: 'beam' is no member group (girder, edge, slab, diaphragm or end)"},
      {deck + "LOAD P\nAREALOAD 1 ON ramp\n",
       "T.deck, line 10: AREALOAD: no region ramp (deck, carriageway, a FOOTWAY or a POLYGON)"},
      {deck + "SECTION edge SLAB 0.2\nLOAD P\nAREALOAD 1 ON deck\n",
       "T.deck, line 9: SECTION: the deck has no bars of the group edge"},
      {deck + "POLYGON p 5 1 30 1 30 4\nLOAD P\nAREALOAD 1 ON p\n",
       "T.deck, line 9: p: the region reaches outside the deck"},
      {deck + "LINE l FROM 5 1 TO 25 1\nLOAD P\nLINELOAD 1 ON l\n",
       "T.deck, line 9: LINE l: the line leaves the deck"},
      {deck + "LOAD P\nSELFWEIGHT girder edge\n",
       "T.deck, line 10: SELFWEIGHT: the deck has no bars of the group edge"},
      {deck + "LOAD P\nAREALOAD 1 ON deck\nLOAD p\nAREALOAD 2 ON deck\n",
       "T.deck, line 11: LOAD: the load case P of line 9 has the same side files"},
      {deck + "AREALOAD 1 ON deck\n", "T.deck, line 9: AREALOAD: belongs under a LOAD line"},
      {"SPANS 20\nSPANS 30\n", "T.deck, line 2: SPANS: given already on line 1"},
      {"SPANS 20\nWIDTH 9\n", "T.deck: no GIRDERS line"},
      {"WIDE 9\n", "T.deck, line 1: unknown keyword 'WIDE'"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    write_file("T.deck", c.text);
    write_file("T.DAT", "old data file");
    const RunResult r = run_deck({"T.deck"});
    EXPECT_EQ(r.status, 2) << c.text;
    EXPECT_EQ(r.errors.compare(0, 13 + c.message.size(), "grelha-deck: " + c.message), 0)
        << c.text << "\ngot: " << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_EQ(read_file("T.DAT"), "old data file");
    EXPECT_EQ(directory_names("."), "T.DAT T.deck ");
  }
}

// The kit's messages and usage hint (tests/tool_kit_run_test.cc holds the
// spellings common to every tool); the deck file is never its own output.
TEST(DeckRun, TheCommandLineAndItsFiles) {
  ScratchDir dir;
  const RunResult help = run_deck({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.console.rfind("Usage: grelha-deck [options] DECK\n", 0), 0u) << help.console;
  const std::string hint =
      "Usage: grelha-deck [options] DECK; grelha-deck --help lists the options.\n";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } refusals[] = {
      {{}, "grelha-deck: no deck file given\n" + hint},
      {{"A.deck", "B.deck"},
       "grelha-deck: more than one deck file: 'A.deck' and 'B.deck'\n" + hint},
      {{"NONE.deck"}, "grelha-deck: NONE.deck: cannot open the file: No such file or directory\n"},
  };
  for (const auto& c : refusals) {
    const RunResult r = run_deck(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, c.message);
  }
  write_file("P.DAT",
             std::string("SPANS 20\nWIDTH 9\nGIRDERS 3 SPACING 3\nTRANSVERSE SPACING 4\n") +
                 kMaterial + kPlainDeck);
  const std::string deck = read_file("P.DAT");
  // The deck file named like its default output: not overwritten.
  RunResult r = run_deck({"P.DAT"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.errors, "grelha-deck: P.DAT: the output would overwrite the input file P.DAT\n");
  EXPECT_EQ(read_file("P.DAT"), deck);
  r = run_deck({"--out", "X.DAT", "P.DAT"});
  EXPECT_EQ(r.status, 0) << r.errors;
  r = run_deck({"--out=sub/Y.DAT", "P.DAT"});
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(directory_names("."), "P.DAT X.DAT sub sub/Y.DAT ");
  EXPECT_EQ(read_file("X.DAT"), read_file("sub/Y.DAT"));
  EXPECT_EQ(read_grid("X.DAT").error_count, 0);
}

}  // namespace
}  // namespace grelha::testing

#endif  // GRELHA_DECK_EXE
