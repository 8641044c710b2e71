// grelha-svg --html run as a user runs it, after grelha in the same
// directory: on each example, with the forces along every bar asked for so
// that the listing prints every station, the extremes of the report are
// found again by a scan of the listing of its own (the same value, node, bar
// and station), the equilibrium lines and the full tables are the
// listing's; the page loads nothing; and a listing that is missing, on the
// screen or of another run stops the report with one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "run_files/grid_plan_reading.h"
#include "tests/run_harness.h"
#include "tests/support/report_page_reader.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// The data file with the forces along every bar asked for: the diagram
// option of every BAR record (columns 25-29) and BARG record (45-49) set.
std::string every_bar_printed(const std::string& data) {
  std::istringstream in(data);
  std::string out, line, keyword;
  while (std::getline(in, line)) {
    if (line.size() >= 4 && line.compare(0, 4, "    ") != 0) {
      keyword = line.substr(0, 4);
    } else if (keyword == "BAR " || keyword == "BAR" || keyword == "BARG") {
      const size_t end = keyword == "BARG" ? 49 : 29;
      if (line.size() < end) line.resize(end, ' ');
      line.replace(end - 5, 5, "    1");
    }
    out += line + "\n";
  }
  return out;
}

bool is_integer(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the listing prints for one load case, found by its words and
// columns of blank-separated texts, without the program's layouts.
struct ScannedCase {
  std::vector<std::vector<std::string>> displacements;               // node n at n - 1: Z, X, Y
  std::vector<std::vector<std::string>> resultants;                  // node n at n - 1: Fz, Mx, My
  std::map<std::pair<int, int>, std::vector<std::string>> stations;  // (bar, k): V, M, T
  std::vector<std::string> equilibrium;  // reactions, loads, percent error
};

std::vector<ScannedCase> scan_listing(const std::string& listing) {
  std::vector<ScannedCase> cases;
  std::string section;
  for (const std::string& line : lines_of(listing)) {
    const std::vector<std::string> t = words(line);
    if (line.find("CARREGAMENTO: ") != std::string::npos &&
        line.find("(GRELHA: ") != std::string::npos && line.find("GERACAO") == std::string::npos) {
      cases.emplace_back();
      section.clear();
      continue;
    }
    if (cases.empty()) continue;
    for (const char* s : {"DESLOCAMENTOS NODAIS", "ESFORCOS NAS EXTREMIDADES DAS BARRAS",
                          "RESULTANTES NODAIS", "ESFORCOS AO LONGO DAS BARRAS"}) {
      if (line == std::string("     ") + s) section = s;
    }
    ScannedCase& c = cases.back();
    if (section == "DESLOCAMENTOS NODAIS" && t.size() == 4 && is_integer(t[0])) {
      c.displacements.push_back({t[1], t[2], t[3]});
    } else if (section == "RESULTANTES NODAIS" && t.size() == 4 && is_integer(t[0])) {
      c.resultants.push_back({t[1], t[2], t[3]});
    } else if (section == "RESULTANTES NODAIS" && line.find("SOMATORIO DAS") != std::string::npos) {
      c.equilibrium.push_back(t.back());
    } else if (section == "RESULTANTES NODAIS" &&
               line.find("ERRO PERCENTUAL") != std::string::npos) {
      c.equilibrium.push_back(t[t.size() - 2]);
    } else if (section == "ESFORCOS AO LONGO DAS BARRAS" && t.size() == 5 && is_integer(t[0])) {
      c.stations[{std::atoi(t[0].c_str()), std::atoi(t[1].c_str())}] = {t[2], t[3], t[4]};
    }
  }
  return cases;
}

double number(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

struct Scanned {
  double largest = 0.0, smallest = 0.0;
};

// The largest and the smallest printed value of the texts.
template <typename Texts>
Scanned extremes_of(const Texts& texts) {
  Scanned s;
  bool first = true;
  for (const std::string& t : texts) {
    const double v = number(t);
    if (first || v > s.largest) s.largest = v;
    if (first || v < s.smallest) s.smallest = v;
    first = false;
  }
  return s;
}

class ReportOfExample : public ::testing::TestWithParam<const char*> {};

// Each extreme of the report's table equals the largest (smallest) value
// the scan finds in the listing, and the listing prints that very text at
// the node, or the bar and station, the table names.
TEST_P(ReportOfExample, EveryExtremeIsTheListingsWithItsNodeBarAndStation) {
  ScratchDir dir;
  const std::string name = GetParam();
  write_file(name + ".DAT",
             every_bar_printed(read_file(fs::path(GRELHA_EXAMPLES) / (name + ".DAT"))));
  ASSERT_EQ(run_grelha(answers(name + ".DAT", "", "N")).status, 0);
  const RunResult r = run_svg(name + ".DAT --html --units kN,m --out report");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  const XmlNode root = parsed_page("report/" + name + ".html");
  const std::vector<ScannedCase> listing = scan_listing(read_file(name + ".L"));
  const GridReading grid = read_grid(name + ".DAT");
  ASSERT_EQ(listing.size(), grid.case_names.size());
  const auto bars = static_cast<size_t>(grid.plan.bar_count());

  for (size_t k = 0; k < listing.size(); ++k) {
    const ScannedCase& c = listing[k];
    const std::string id = "caso-" + std::to_string(k + 1);
    ASSERT_EQ(c.stations.size(), 11 * bars) << id;
    const auto rows = table_rows(root, id + "-extremos");
    ASSERT_EQ(rows.size(), 7u) << id;
    for (const std::vector<std::string>& row : rows) {
      ASSERT_EQ(row.size(), 7u);
      // The printed text at a place the table names: "NO n" or "BARRA b"
      // with "k/10".
      const auto printed_at = [&](const std::string& where, const std::string& station,
                                  size_t column) -> std::string {
        const int item = std::atoi(where.substr(where.find(' ') + 1).c_str());
        if (station.empty()) {
          const auto& table = row[0].rfind("REACAO", 0) == 0 ? c.resultants : c.displacements;
          return table.at(static_cast<size_t>(item - 1)).at(column);
        }
        return c.stations.at({item, std::atoi(station.c_str())}).at(column);
      };
      std::vector<std::string> texts;
      size_t column = 0;
      bool by_node = true;
      const std::string q = row[0].substr(0, row[0].find(" ["));
      const std::map<std::string, size_t> node_columns{
          {"DESLOC Z", 0}, {"ROTACAO X", 1}, {"ROTACAO Y", 2}, {"REACAO Z", 0}};
      const std::map<std::string, size_t> bar_columns{
          {"CORTANTE", 0}, {"M FLETOR", 1}, {"M TORCOR", 2}};
      if (node_columns.count(q) != 0) {
        column = node_columns.at(q);
        const auto& table = q == "REACAO Z" ? c.resultants : c.displacements;
        for (size_t n = 0; n < table.size(); ++n) {
          const bool held_z = grid.plan.nodes[n].support[0] != Support::kFree;
          if (q != "REACAO Z" || held_z) texts.push_back(table[n][column]);
        }
      } else {
        ASSERT_EQ(bar_columns.count(q), 1u) << q;
        column = bar_columns.at(q);
        by_node = false;
        for (const auto& [place, values] : c.stations) texts.push_back(values[column]);
      }
      const Scanned s = extremes_of(texts);
      // A value under 0.1 % of the largest of its kind is no extreme: "-".
      const double magnitude = std::max(std::fabs(s.largest), std::fabs(s.smallest));
      const double entries[] = {s.largest, s.smallest};
      for (size_t e = 0; e < 2; ++e) {
        const size_t at = 1 + 3 * e;
        if (std::fabs(entries[e]) < 0.001 * magnitude) {
          EXPECT_EQ(row[at], "-") << id << " " << q;
          continue;
        }
        EXPECT_EQ(number(row[at]), entries[e]) << id << " " << q;
        EXPECT_EQ(row[at + 1].rfind(by_node ? "NO " : "BARRA ", 0), 0u) << id << " " << q;
        EXPECT_EQ(printed_at(row[at + 1], row[at + 2], column), row[at]) << id << " " << q;
      }
    }

    // The equilibrium lines as the listing prints them.
    const auto equilibrium = table_rows(root, id + "-equilibrio");
    ASSERT_EQ(equilibrium.size(), c.equilibrium.empty() ? 1u : 3u) << id;
    for (size_t j = 0; j < c.equilibrium.size(); ++j) {
      EXPECT_EQ(equilibrium[j][1], c.equilibrium[j]) << id;
    }
    // The full tables: every value of the listing, in its order.
    const auto displacements = table_rows(root, id + "-deslocamentos");
    ASSERT_EQ(displacements.size(), c.displacements.size()) << id;
    for (size_t n = 0; n < displacements.size(); ++n) {
      EXPECT_EQ(std::vector<std::string>(displacements[n].begin() + 1, displacements[n].end()),
                c.displacements[n])
          << id << " node " << n + 1;
    }
    const auto stations = table_rows(root, id + "-ao-longo");
    ASSERT_EQ(stations.size(), 11 * bars) << id;
    for (const auto& row : stations) {
      const std::pair<int, int> place{std::atoi(row[0].c_str()), std::atoi(row[1].c_str())};
      EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.end()), c.stations.at(place)) << id;
    }
    EXPECT_EQ(table_rows(root, id + "-extremidades").size(), 2 * bars) << id;
    EXPECT_EQ(table_rows(root, id + "-resultantes").size(), c.resultants.size()) << id;
    // The three diagrams of the case.
    for (const char* f : {"M", "V", "T"}) EXPECT_NE(with_id(root, id + "-" + f), nullptr) << f;
    // The deflected shape: its largest ordinate, ringed, at the node the
    // table names for the larger displacement in size (the first in node
    // order of equal ones), whose |w| no node drawn passes.
    const XmlNode* shape = with_id(root, id + "-W");
    ASSERT_NE(shape, nullptr) << id;
    const std::vector<std::string>& z = rows[0];
    ASSERT_EQ(z[0].rfind("DESLOC Z", 0), 0u);
    const double high = std::fabs(number(z[1])), low = std::fabs(number(z[4]));
    const auto node_of = [](const std::string& where) {
      return where.size() > 3 ? std::atoi(where.c_str() + 3) : 0;  // "NO n"
    };
    const int high_node = node_of(z[2]), low_node = node_of(z[5]);
    const bool high_wins =
        z[4] == "-" || (z[1] != "-" && (high > low || (high == low && high_node < low_node)));
    const int node = high_wins ? high_node : low_node;
    const auto ring = with_class(*shape, "largest");
    ASSERT_EQ(ring.size(), 1u) << id;
    EXPECT_EQ(ring[0]->attribute("data-node"), std::to_string(node)) << id;
    const double largest = std::max(z[4] == "-" ? 0.0 : low, z[1] == "-" ? 0.0 : high);
    for (const XmlNode* circle : with_class(*shape, "node")) {
      EXPECT_LE(std::fabs(circle->number("data-w")), largest) << id;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ReportOfExample, ::testing::Values("VIGA3", "LAJE", "PONTE"));

// One file that needs nothing else: no script, no link, no address.
TEST(ReportPage, StandsAloneAndClaimsNoUnitUnlessGiven) {
  ScratchDir dir;
  copy_example("PONTE.DAT");
  ASSERT_EQ(run_grelha(answers("PONTE.DAT")).status, 0);
  ASSERT_EQ(run_svg("PONTE.DAT --html").status, 0);
  std::string text = read_file("PONTE.html");
  // The pictures' namespace is a name, not an address to load.
  const std::string svg_namespace = "xmlns=\"http://www.w3.org/2000/svg\"";
  for (size_t p = text.find(svg_namespace); p != std::string::npos; p = text.find(svg_namespace)) {
    text.erase(p, svg_namespace.size());
  }
  for (const char* outside : {"<script", "<link", "<img", "<iframe", "src=", "url(",
                              "http:", "https:", "@import", "//"}) {
    EXPECT_EQ(text.find(outside), std::string::npos) << outside;
  }
  EXPECT_NE(text.find("UNIDADES: NAO INFORMADAS"), std::string::npos);
  // The run it shows, as its manifest records it: the program and its
  // version, the date, the data file's name, size and SHA-256.
  const std::string manifest = read_file("PONTE.MAN");
  const auto field = [&](const std::string& key) {
    const size_t at = manifest.find("\n" + key + " ") + key.size() + 2;
    return manifest.substr(at, manifest.find('\n', at) - at);
  };
  const std::string data = field("data");  // "SIZE HASH NAME"
  const std::string size = data.substr(0, data.find(' '));
  const std::string hash = data.substr(size.size() + 1, 64);
  EXPECT_EQ(field("program"), "grelha 1.0.0");
  EXPECT_NE(text.find("GRELHA 1.0.0 | RODADA " + field("date") + " | DADOS PONTE.DAT, " + size +
                      " BYTES"),
            std::string::npos);
  EXPECT_NE(text.find("SHA-256 DADOS " + hash), std::string::npos);
  EXPECT_EQ(text.find(" kN"), std::string::npos);
  EXPECT_EQ(text.find("[m]"), std::string::npos);
  ASSERT_EQ(run_svg("PONTE.DAT --html --units kN,m").status, 0);
  const std::string with_units = read_file("PONTE.html");
  EXPECT_NE(with_units.find("M FLETOR [kN\xC2\xB7m]"), std::string::npos);
  EXPECT_NE(with_units.find("DESLOC Z [m]"), std::string::npos);
  EXPECT_NE(with_units.find("AREA [m\xC2\xB2]"), std::string::npos);
}

TEST(ReportFailures, ListingMissingOnTheScreenOrOfAnotherRun) {
  // Each told by the manifest of the run, and by the report's own checks
  // where there is no manifest (a run of an earlier grelha).
  struct Row {
    const char* what;
    bool manifest;
    const char* message;
  };
  const Row rows[] = {
      {"missing", true,
       "VIGA.L (unit 3): missing, though VIGA.MAN names it; run grelha on "
       "VIGA.DAT again"},
      {"screen", true,
       "VIGA.L (unit 3): not written by the run that VIGA.MAN records: its "
       "listing went to the screen; run grelha on VIGA.DAT with the listing to "
       "its file"},
      {"another run", true,
       "UNIFORME.REA (unit 12): changed since the run that VIGA.MAN "
       "records; run grelha on VIGA.DAT again"},
      {"missing", false, "VIGA.L (unit 3): the listing is missing"},
      {"screen", false, "VIGA.L (unit 3): holds no results of load case UNIFORME"},
      {"another run", false, "the listing and the side files are not of one run of grelha"},
  };
  for (const Row& row : rows) {
    ScratchDir dir;
    copy_case("svg_simple_beam.dat", "VIGA.DAT");
    const std::string what = row.what;
    ASSERT_EQ(run_grelha(answers("VIGA.DAT", what == "screen" ? "1" : "")).status, 0);
    if (what == "missing") fs::remove("VIGA.L");
    if (what == "another run") {
      // The listing of a run with a heavier load, the side files of this one.
      const std::string side_rea = read_file("UNIFORME.REA");
      const std::string side_plo = read_file("UNIFORME.PLO");
      std::string data = read_file("VIGA.DAT");
      const size_t p = data.find("-10.0");
      ASSERT_NE(p, std::string::npos);
      data.replace(p, 5, "-12.0");
      write_file("VIGA.DAT", data);
      ASSERT_EQ(run_grelha(answers("VIGA.DAT")).status, 0);
      write_file("UNIFORME.REA", side_rea);
      write_file("UNIFORME.PLO", side_plo);
    }
    if (!row.manifest) fs::remove("VIGA.MAN");
    const RunResult r = run_svg("VIGA.DAT --html");
    EXPECT_EQ(r.status, 2) << row.what;
    EXPECT_NE(r.errors.find(row.message), std::string::npos) << row.what << ": " << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_FALSE(fs::exists("VIGA.html")) << row.what;
  }
}

}  // namespace
}  // namespace grelha::testing
