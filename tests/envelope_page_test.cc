// grelha-envelope --html run as a user runs it.  On the bridge-deck
// example every extreme of the page is found again by a scan of the tool's
// listing of its own (the largest and the smallest printed value, printed
// there at the bar and station, or node, that the page names, with the
// same origin) and every row of its full tables is a line of the listing;
// on the simple span the page's largest moment is the closed form's PL/4
// under the wheel at midspan.  A wrong option or a page that cannot take
// its place leaves nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

#include "run_files/grid_plan_reading.h"
#include "tests/run_harness.h"
#include "tests/support/directory_listing.h"
#include "tests/support/report_page_reader.h"

#ifdef GRELHA_ENVELOPE_EXE

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// The largest value of a line of the listing and what gives it, then the
// smallest and what gives it.
struct ListedExtremes {
  std::string largest, largest_by, smallest, smallest_by;
};

// One combination or envelope as the listing prints it, by its heading
// ("ENVOLTORIA ELU"): (quantity 0 shear, 1 moment, 2 torque, bar, station)
// and (node, resultant 0 Z, 1 X, 2 Y).
struct ListedSet {
  std::map<std::tuple<int, int, int>, ListedExtremes> bars;
  std::map<std::pair<int, int>, ListedExtremes> nodes;
  std::map<std::pair<int, int>, ListedExtremes> displacements;  // (node, 0 Z, 1 X, 2 Y)
};

// A printed real is a number with a decimal point; an origin's words are
// names, and positions after an '@' (a distance along the lane among them).
bool is_real(const std::string& word) {
  char* end = nullptr;
  std::strtod(word.c_str(), &end);
  return word.find('.') != std::string::npos && end == word.c_str() + word.size();
}

std::string joined(const std::vector<std::string>& w, size_t from, size_t to) {
  std::string t;
  for (size_t k = from; k < to; ++k) t += (t.empty() ? "" : " ") + w[k];
  return t;
}

// The words from `from` on: a real, its origin, a real, its origin (then
// the four concurrent values).
ListedExtremes extremes_from(const std::vector<std::string>& w, size_t from) {
  size_t second = from + 1;
  while (second < w.size() && !is_real(w[second])) ++second;
  EXPECT_LT(second, w.size()) << joined(w, 0, w.size());
  if (second >= w.size()) return {};
  size_t third = second + 1;
  while (third < w.size() && !is_real(w[third])) ++third;
  EXPECT_EQ(w.size() - third, 4u) << joined(w, 0, w.size());
  return {w[from], joined(w, from + 1, second), w[second], joined(w, second + 1, third)};
}

std::map<std::string, ListedSet> scan_listing(const std::string& listing) {
  const std::map<std::string, int> quantities{{"ESFORCO CORTANTE AO LONGO DAS BARRAS", 0},
                                              {"MOMENTO FLETOR AO LONGO DAS BARRAS", 1},
                                              {"MOMENTO TORCOR AO LONGO DAS BARRAS", 2},
                                              {"RESULTANTES NODAIS NOS APOIOS", 3},
                                              {"DESLOCAMENTOS NODAIS", 4}};
  const std::map<std::string, int> resultants{{"FORCA Z", 0}, {"MOMENTO X", 1}, {"MOMENTO Y", 2}};
  const std::map<std::string, int> displacements{
      {"DESLOC Z", 0}, {"ROTACAO X", 1}, {"ROTACAO Y", 2}};
  std::map<std::string, ListedSet> sets;
  ListedSet* current = nullptr;
  int quantity = -1;
  for (const std::string& line : lines_of(listing)) {
    const std::vector<std::string> w = words(line);
    const size_t colon = line.find(": ");
    if ((line.rfind("     COMBINACAO ", 0) == 0 || line.rfind("     ENVOLTORIA ", 0) == 0) &&
        colon != std::string::npos && quantities.count(line.substr(colon + 2)) != 0) {
      current = &sets[line.substr(5, colon - 5)];
      quantity = quantities.at(line.substr(colon + 2));
      continue;
    }
    if (current == nullptr || w.size() < 5 ||
        w[0].find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const int item = std::atoi(w[0].c_str());
    if (quantity < 3 && w[1].size() > 3 && w[1].substr(w[1].size() - 3) == "/10") {
      current->bars[{quantity, item, std::atoi(w[1].c_str())}] = extremes_from(w, 2);
    } else if (quantity == 3 && resultants.count(w[1] + " " + w[2]) != 0) {
      current->nodes[{item, resultants.at(w[1] + " " + w[2])}] = extremes_from(w, 3);
    } else if (quantity == 4 && displacements.count(w[1] + " " + w[2]) != 0) {
      current->displacements[{item, displacements.at(w[1] + " " + w[2])}] = extremes_from(w, 3);
    }
  }
  return sets;
}

double number(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The cells of one value of a row of the extremes: value, place, station,
// origin.
struct PageExtreme {
  std::string value, place, station, by;
};
PageExtreme page_extreme(const std::vector<std::string>& row, bool largest) {
  const size_t at = largest ? 1 : 5;
  return {row[at], row[at + 1], row[at + 2], row[at + 3]};
}

class EnvelopePageTest : public ::testing::Test {
 protected:
  ScratchDir dir;
};

TEST_F(EnvelopePageTest, TheDecksExtremesAndTablesAreTheListings) {
  copy_example("PONTE.DAT");
  copy_example("PONTE.ENV");
  const RunResult r = run_envelope("PONTE.DAT PONTE.ENV --html --units kN,m --out out");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  const XmlNode root = parsed_page("out/PONTE-envelope.html");
  const std::string page_text = read_file("out/PONTE-envelope.html");
  const std::map<std::string, ListedSet> listing = scan_listing(read_file("out/PONTE-envelope.L"));
  ASSERT_EQ(listing.size(), 4u);
  const GridReading grid = read_grid("PONTE.DAT");

  for (size_t k = 1; k <= 4; ++k) {
    const std::string id = "conjunto-" + std::to_string(k);
    const XmlNode* section = with_id(root, id);
    ASSERT_NE(section, nullptr) << id;
    const std::string title = named(*section, "h2").at(0)->text;
    ASSERT_EQ(listing.count(title), 1u) << title;
    const ListedSet& listed = listing.at(title);
    ASSERT_EQ(listed.bars.size(), 3u * 27u * 11u) << title;
    ASSERT_EQ(listed.nodes.size(), 6u * 3u) << title;
    ASSERT_EQ(listed.displacements.size(), static_cast<size_t>(grid.plan.node_count()) * 3u)
        << title;

    // Shear, moment, torque; the three resultants; the three displacements.
    const auto rows = table_rows(root, id + "-extremos");
    ASSERT_EQ(rows.size(), 9u) << title;
    for (size_t q = 0; q < 9; ++q) {
      const std::vector<std::string>& row = rows[q];
      ASSERT_EQ(row.size(), 11u) << title;
      // The listed extremes that the row can be: every station of the
      // quantity, or the nodes held in the direction of the resultant.
      std::vector<std::pair<std::string, const ListedExtremes*>> candidates;
      if (q < 3) {
        for (const auto& [place, e] : listed.bars) {
          if (std::get<0>(place) == static_cast<int>(q)) {
            candidates.push_back({"BARRA " + std::to_string(std::get<1>(place)) + " " +
                                      std::to_string(std::get<2>(place)) + "/10",
                                  &e});
          }
        }
      } else if (q >= 6) {
        for (const auto& [place, e] : listed.displacements) {
          if (place.second == static_cast<int>(q - 6)) {
            candidates.push_back({"NO " + std::to_string(place.first) + " ", &e});
          }
        }
      } else {
        for (const auto& [place, e] : listed.nodes) {
          const auto direction = static_cast<size_t>(place.second);
          const bool held =
              grid.plan.nodes[static_cast<size_t>(place.first - 1)].support[direction] !=
              Support::kFree;
          if (place.second == static_cast<int>(q - 3) && held) {
            candidates.push_back({"NO " + std::to_string(place.first) + " ", &e});
          }
        }
      }
      if (candidates.empty()) {  // PONTE.DAT holds no rotation about Y
        EXPECT_EQ(row[0], "REACAO MOMENTO Y [kN\xC2\xB7m]");
        EXPECT_EQ(row[1], "-");
        EXPECT_EQ(row[5], "-");
        continue;
      }
      double magnitude = 0.0;
      for (const auto& [place, e] : candidates) {
        magnitude =
            std::max({magnitude, std::fabs(number(e->largest)), std::fabs(number(e->smallest))});
      }
      for (bool largest : {true, false}) {
        const PageExtreme p = page_extreme(row, largest);
        double best =
            number(largest ? candidates[0].second->largest : candidates[0].second->smallest);
        const ListedExtremes* named_place = nullptr;
        for (const auto& [place, e] : candidates) {
          const double v = number(largest ? e->largest : e->smallest);
          best = largest ? std::max(best, v) : std::min(best, v);
          if (place == p.place + " " + p.station) named_place = e;
        }
        const std::string what = title + " " + row[0] + (largest ? " largest" : " smallest");
        if (p.value == "-") {  // a residue under 0.1 % of the quantity's larger extreme
          EXPECT_LT(std::fabs(best), 1e-3 * magnitude) << what;
          continue;
        }
        EXPECT_EQ(number(p.value), best) << what;
        ASSERT_NE(named_place, nullptr) << what << ": " << p.place << " " << p.station;
        EXPECT_EQ(largest ? named_place->largest : named_place->smallest, p.value) << what;
        EXPECT_EQ(largest ? named_place->largest_by : named_place->smallest_by, p.by) << what;
      }
    }

    // The full tables: every line of the listing, in its order.
    const char* tables[] = {"-cortante", "-fletor", "-torcor"};
    for (int q = 0; q < 3; ++q) {
      const auto lines = table_rows(root, id + tables[q]);
      ASSERT_EQ(lines.size(), 27u * 11u) << title << tables[q];
      for (const auto& line : lines) {
        ASSERT_EQ(line.size(), 10u);  // with the four concurrent values
        const ListedExtremes& e =
            listed.bars.at({q, std::atoi(line[0].c_str()), std::atoi(line[1].c_str())});
        EXPECT_EQ((std::vector<std::string>{line[2], line[3], line[4], line[5]}),
                  (std::vector<std::string>{e.largest, e.largest_by, e.smallest, e.smallest_by}))
            << title << tables[q] << " bar " << line[0] << " " << line[1];
      }
    }
    EXPECT_EQ(table_rows(root, id + "-apoios").size(), 6u * 3u) << title;
    // The displacements of every node, as the listing prints them.
    const char* directions[] = {"DESLOC Z", "ROTACAO X", "ROTACAO Y"};
    const auto nodes = table_rows(root, id + "-deslocamentos");
    ASSERT_EQ(nodes.size(), listed.displacements.size()) << title;
    for (size_t j = 0; j < nodes.size(); ++j) {
      const auto& line = nodes[j];
      ASSERT_EQ(line.size(), 10u);
      EXPECT_EQ(line[1].rfind(directions[j % 3], 0), 0u) << line[1];
      const ListedExtremes& e =
          listed.displacements.at({std::atoi(line[0].c_str()), static_cast<int>(j % 3)});
      EXPECT_EQ((std::vector<std::string>{line[2], line[3], line[4], line[5]}),
                (std::vector<std::string>{e.largest, e.largest_by, e.smallest, e.smallest_by}))
          << title << " node " << line[0];
    }
    // The pictures of the page are the files', without the XML declaration.
    for (const char* f : {"M", "V", "T"}) {
      const XmlNode* picture = with_id(root, id + "-" + f);
      ASSERT_NE(picture, nullptr) << title << " " << f;
      EXPECT_EQ(named(*picture, "svg").size(), 1u);
      std::string svg = read_file("out/PONTE-" + title.substr(11) + "-" + f + ".svg");
      svg.erase(0, svg.find('\n') + 1);
      EXPECT_NE(page_text.find(svg), std::string::npos) << title << " " << f;
    }
  }
  // Each lane's 69 positions, the whole vehicle on the deck at each.
  for (const char* moving : {"carga-movel-1", "carga-movel-2"}) {
    const auto positions = table_rows(root, moving);
    ASSERT_EQ(positions.size(), 69u) << moving;
    for (const auto& p : positions) EXPECT_EQ(p.at(7), "465.000") << moving;
  }
}

// One wheel P = 10 over a simple span L = 10: the largest moment PL/4 under
// the wheel at midspan, the largest shear P with the wheel at the support,
// the reactions from 0 to P, and a row of dashes for the rotation about Y
// that no support holds.
TEST_F(EnvelopePageTest, TheSpansExtremesAreTheClosedForms) {
  copy_case("envelope_beam.dat", "VIGA.DAT");
  copy_case("envelope_beam.env", "VIGA.ENV");
  const RunResult r = run_envelope("VIGA.DAT VIGA.ENV --html --out out");
  ASSERT_EQ(r.status, 0) << r.errors;
  const XmlNode root = parsed_page("out/VIGA-envelope.html");
  const XmlNode* section = with_id(root, "conjunto-3");  // C, U, then E1
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(named(*section, "h2").at(0)->text, "ENVOLTORIA E1");
  const auto rows = table_rows(root, "conjunto-3-extremos");
  ASSERT_EQ(rows.size(), 9u);
  const double P = 10.0, L = 10.0;
  EXPECT_EQ(rows[1][0], "MOMENTO FLETOR");  // no unit claimed
  const PageExtreme moment = page_extreme(rows[1], true);
  EXPECT_EQ(moment.value, std::to_string(static_cast<int>(P * L / 4)) + ".000");
  EXPECT_TRUE((moment.place == "BARRA 5" && moment.station == "10/10") ||
              (moment.place == "BARRA 6" && moment.station == "0/10"))
      << moment.place << " " << moment.station;
  EXPECT_EQ(moment.by, "M1@51");  // the wheel at x = 5
  const PageExtreme shear = page_extreme(rows[0], true);
  EXPECT_NEAR(number(shear.value), P, 1e-3);
  EXPECT_EQ(shear.place + " " + shear.station, "BARRA 1 0/10");
  EXPECT_EQ(shear.by, "M1@1");
  EXPECT_NEAR(number(page_extreme(rows[3], true).value), P, 1e-3);
  EXPECT_NEAR(number(page_extreme(rows[3], false).value), 0.0, 1e-3);
  EXPECT_EQ(rows[5], (std::vector<std::string>{"REACAO MOMENTO Y", "-", "", "", "", "-", "", "", "",
                                               "", ""}));
  // The deflection at midspan under the wheel there, P L^3 / (48 E I) with
  // E I = 2.0E7 x 0.0016 (downwards), and no node ever rises.
  EXPECT_EQ(rows[6][0], "DESLOC Z");
  const PageExtreme sag = page_extreme(rows[6], false);
  EXPECT_NEAR(number(sag.value), -P * L * L * L / (48.0 * 2.0e7 * 0.0016), 1e-6);
  EXPECT_EQ(sag.place, "NO 6");
  EXPECT_EQ(sag.by, "M1@51");
  EXPECT_NEAR(number(page_extreme(rows[6], true).value), 0.0, 1e-7);
  EXPECT_NE(read_file("out/VIGA-envelope.html").find("UNIDADES: NAO INFORMADAS"),
            std::string::npos);
}

TEST_F(EnvelopePageTest, AWrongOptionOrAPageThatCannotBeWrittenLeavesNothing) {
  copy_example("PONTE.DAT");
  write_file("T.ENV", "COMBINATION C PESO\n");
  const RunResult units = run_envelope("PONTE.DAT T.ENV --html --units kN --out out");
  EXPECT_EQ(units.status, 2);
  EXPECT_EQ(units.errors,
            "grelha-envelope: --units wants a force and a length such as kN,m (letters, digits, "
            "'.', '_' or '-'), not 'kN'\nUsage: grelha-envelope [options] DATAFILE INPUT; "
            "grelha-envelope --help lists the options.\n");
  EXPECT_FALSE(fs::exists("out"));

  fs::create_directories("out/T-envelope.html");
  const RunResult blocked = run_envelope("PONTE.DAT T.ENV --html --out out");
  EXPECT_EQ(blocked.status, 2);
  EXPECT_NE(blocked.errors.find("out/T-envelope.html"), std::string::npos) << blocked.errors;
  EXPECT_EQ(directory_names("out"), "T-envelope.html ");
  EXPECT_TRUE(fs::is_empty("tmp"));
}

}  // namespace
}  // namespace grelha::testing

#endif  // GRELHA_ENVELOPE_EXE
