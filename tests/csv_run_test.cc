// The CSV tables of a run read back as a script reads them: every value,
// rendered with the listing's own layout, gives the listing's line digit
// for digit, and equals bit for bit what the side files hold (the
// resultants of the REA file, the stations of the PLO file, the initial-end
// forces at station 0).  On the three examples and on a grid with a hinge,
// springs in Z and about X, and bar loads of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "loading/fixed_end_actions.h"
#include "loading/plo_file.h"
#include "loading/rea_file.h"
#include "results/case_csv_files.h"
#include "run/layout_writer.h"
#include "run/manifest.h"
#include "tests/run_harness.h"
#include "tests/support/results_test_files.h"
#include "tests/support/scratch_dir.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;
using Table = std::vector<std::vector<std::string>>;

// The records of one write, each ended by CR LF, as the listing has them.
std::string rendered(LayoutText layout, const std::vector<Value>& values) {
  std::string text;
  for (const std::string& r : render_layout(layout, values)) text += r + "\r\n";
  return text;
}

int32_t as_int(const std::string& field) { return static_cast<int32_t>(std::stol(field)); }

// The results of each case in the listing: from its heading to the next.
std::vector<std::pair<std::string, std::string>> case_blocks(const std::string& listing) {
  const std::string heading = "     CARREGAMENTO: ";
  std::vector<std::pair<std::string, std::string>> blocks;
  size_t at = listing.find(heading);
  while (at != std::string::npos) {
    const size_t next = listing.find(heading, at + 1);
    std::string name = listing.substr(at + heading.size(), 8);
    name = name.substr(0, name.find(' '));
    blocks.emplace_back(name, listing.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  return blocks;
}

// The nodes of the final geometry report: whether their restraint columns
// are not all 0 (fixed, or on springs, shown by their constants), and
// their coordinates as printed.
struct ListedNodes {
  std::vector<bool> supported;
  std::vector<std::pair<std::string, std::string>> coordinates;
};

ListedNodes listed_nodes(const std::string& listing) {
  const std::string title = "     COORDENADAS E RESTRICOES NODAIS\r\n";
  ListedNodes nodes;
  std::vector<bool>& supported = nodes.supported;
  size_t at = listing.find(title);
  if (at == std::string::npos) return nodes;
  at = listing.find("====\r\n\r\n", at) + 8;
  for (;;) {
    const size_t end = listing.find("\r\n", at);
    const std::string line = listing.substr(at, end - at);
    if (line.empty()) break;
    std::istringstream words(line);
    std::string node, x, y, z, rx, ry;
    words >> node >> x >> y >> z >> rx >> ry;
    supported.push_back(!(z == "0" && rx == "0" && ry == "0"));
    nodes.coordinates.emplace_back(x, y);
    at = end + 2;
  }
  return nodes;
}

// The displacements as the listing prints them, and each node's
// coordinates as the geometry report prints them.
void check_displacements(const Table& t, const std::string& block, const ListedNodes& nodes) {
  ASSERT_EQ(t[0], (std::vector<std::string>{"node", "w", "rotation_x", "rotation_y", "x", "y"}));
  ASSERT_EQ(t.size(), nodes.coordinates.size() + 1);
  std::string expected;
  for (size_t k = 1; k < t.size(); ++k) {
    ASSERT_EQ(t[k].size(), 6u);
    for (size_t c = 0; c < 2; ++c) {
      const std::string printed = rendered("(F15.3)", {csv_float(t[k][4 + c])});
      const std::string& listed =
          c == 0 ? nodes.coordinates[k - 1].first : nodes.coordinates[k - 1].second;
      EXPECT_EQ(printed.substr(printed.find_first_not_of(' ')), listed + "\r\n") << k;
    }
    expected +=
        rendered("(4X,I4,11X,F11.7,14X,F11.7,14X,F11.7)",
                 {as_int(t[k][0]), csv_float(t[k][1]), csv_float(t[k][2]), csv_float(t[k][3])});
  }
  EXPECT_NE(block.find("====\r\n\r\n" + expected + "\r\n"), std::string::npos) << expected;
}

void check_end_forces(const Table& t, const std::string& block) {
  ASSERT_EQ(t[0],
            (std::vector<std::string>{"bar", "end", "node", "shear", "bending_moment", "torque"}));
  ASSERT_EQ(t.size() % 2, 1u);
  std::string expected;
  for (size_t k = 1; k < t.size(); k += 2) {
    const std::vector<std::string>& a = t[k];
    const std::vector<std::string>& b = t[k + 1];
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], "initial");
    EXPECT_EQ(b[1], "final");
    expected +=
        rendered("(5X,I4,9X,I4,7X,F11.3,10X,F11.3,8X,F11.3,/,18X,I4,7X,F11.3,10X,F11.3,8X,F11.3,/)",
                 {as_int(a[0]), as_int(a[2]), csv_float(a[3]), csv_float(a[4]), csv_float(a[5]),
                  as_int(b[2]), csv_float(b[3]), csv_float(b[4]), csv_float(b[5])});
  }
  EXPECT_NE(block.find("====\r\n\r\n" + expected), std::string::npos) << expected;
}

void check_resultants(const Table& t, const std::string& block, const std::string& stem,
                      const std::vector<bool>& supported) {
  ASSERT_EQ(t[0],
            (std::vector<std::string>{"node", "force_z", "moment_x", "moment_y", "supported"}));
  const size_t nodes = t.size() - 1;
  ASSERT_EQ(supported.size(), nodes);
  SequentialFile rea(12, stem + ".REA");
  rea.open_read();
  read_real_vector(rea, 3 * nodes);
  std::string expected;
  for (size_t k = 1; k < t.size(); ++k) {
    const std::vector<std::string>& r = t[k];
    ASSERT_EQ(r.size(), 5u);
    const ResultantRecord n = read_resultant_record(rea);
    EXPECT_EQ(as_int(r[0]), n.node);
    EXPECT_EQ(float_bits(csv_float(r[1])), float_bits(n.force_z)) << r[1];
    EXPECT_EQ(float_bits(csv_float(r[2])), float_bits(n.moment_x)) << r[2];
    EXPECT_EQ(float_bits(csv_float(r[3])), float_bits(n.moment_y)) << r[3];
    EXPECT_EQ(r[4], supported[k - 1] ? "yes" : "no") << "node " << r[0];
    expected += rendered("(4X,I4,11X,F11.3,14X,F11.3,14X,F11.3)",
                         {as_int(r[0]), csv_float(r[1]), csv_float(r[2]), csv_float(r[3])});
  }
  EXPECT_NE(block.find("====\r\n\r\n" + expected), std::string::npos) << expected;
}

// Every bar's eleven stations equal its PLO record; those the listing
// prints give its lines; the initial-end forces are the values at 0/10.
void check_stations(const Table& t, const Table& ends, const std::string& block,
                    const std::string& stem) {
  ASSERT_EQ(t[0],
            (std::vector<std::string>{"bar", "x/L", "x", "shear", "bending_moment", "torque"}));
  const size_t bars = (t.size() - 1) / kStationCount;
  ASSERT_EQ(t.size(), 1 + bars * kStationCount);
  ASSERT_EQ(ends.size(), 1 + 2 * bars);
  DirectFile plo(11, stem + ".PLO");
  plo.open_read(kResultStationBytes);
  size_t printed = 0;
  for (size_t b = 1; b <= bars; ++b) {
    const ResultStations s = read_result_stations(plo, static_cast<long>(b));
    std::string lines = rendered("(' ')", {});
    for (int k = 1; k <= kStationCount; ++k) {
      const std::vector<std::string>& r = t[(b - 1) * kStationCount + static_cast<size_t>(k)];
      ASSERT_EQ(r.size(), 6u);
      const size_t ks = static_cast<size_t>(k - 1);
      EXPECT_EQ(as_int(r[0]), static_cast<int32_t>(b));
      EXPECT_EQ(csv_float(r[1]), static_cast<float>(k - 1) / 10.0f);
      EXPECT_EQ(float_bits(csv_float(r[2])), float_bits(station_x(k, s.length)));
      EXPECT_EQ(float_bits(csv_float(r[3])), float_bits(s.shear[ks])) << b << " " << k;
      EXPECT_EQ(float_bits(csv_float(r[4])), float_bits(s.moment[ks])) << b << " " << k;
      EXPECT_EQ(float_bits(csv_float(r[5])), float_bits(s.torque[ks])) << b << " " << k;
      lines += rendered("(5X,I4,9X,I2,'/10',7X,F11.3,9X,F11.3,8X,F11.3)",
                        {as_int(r[0]), k - 1, csv_float(r[3]), csv_float(r[4]), csv_float(r[5])});
    }
    const std::vector<std::string>& initial = ends[2 * b - 1];
    EXPECT_EQ(float_bits(csv_float(initial[3])), float_bits(s.shear[0])) << "bar " << b;
    EXPECT_EQ(float_bits(csv_float(initial[4])), float_bits(s.moment[0])) << "bar " << b;
    EXPECT_EQ(float_bits(csv_float(initial[5])), float_bits(s.torque[0])) << "bar " << b;
    if (block.find(lines) != std::string::npos) ++printed;
  }
  // Every station line of the listing is one of those found.
  size_t station_lines = 0;
  for (size_t at = block.find("/10   "); at != std::string::npos;
       at = block.find("/10   ", at + 1)) {
    ++station_lines;
  }
  EXPECT_EQ(printed * kStationCount, station_lines);
}

void check_run(const std::string& data, const std::vector<std::string>& expected_cases) {
  SCOPED_TRACE(data);
  const RunResult r = run_grelha_args({"--csv", data});
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string stem = fs::path(data).stem().string();
  const std::string listing = read_file(fs::path(data).replace_extension(".L"));
  const ListedNodes nodes = listed_nodes(listing);
  std::vector<std::string> cases;
  for (const auto& [name, block] : case_blocks(listing)) {
    SCOPED_TRACE(name);
    cases.push_back(name);
    const std::string prefix = stem + "-" + name + "-";
    const Table ends = read_csv(prefix + "end-forces.csv");
    ASSERT_FALSE(ends.empty());
    check_displacements(read_csv(prefix + "displacements.csv"), block, nodes);
    check_end_forces(ends, block);
    check_resultants(read_csv(prefix + "resultants.csv"), block, name, nodes.supported);
    check_stations(read_csv(prefix + "forces-along-bars.csv"), ends, block, name);
  }
  EXPECT_EQ(cases, expected_cases);
}

TEST(CsvRun, TablesOfTheExamplesGiveTheListingAndTheSideFiles) {
  const struct {
    const char* data;
    std::vector<std::string> cases;
  } runs[] = {{"VIGA3.DAT", {"UNIFORME", "CONCENTR"}},
              {"LAJE.DAT", {"PESOLAJE", "PARCIAL"}},
              {"PONTE.DAT", {"PESO", "TREM", "TEMP"}}};
  for (const auto& run : runs) {
    ScratchDir dir;
    copy_example(run.data);
    check_run(run.data, run.cases);
  }
}

// A beam clamped at node 1 and hinged at node 2 to a span that ends on a
// Z spring, with a cross bar to a node on Z and X springs.
TEST(CsvRun, TablesOfAHingedGridOnSpringsGiveTheListingAndTheSideFiles) {
  ScratchDir dir;
  copy_case("hinged_springs.dat", "MOLAS.DAT");
  check_run("MOLAS.DAT", {"CARGAS", "PESO"});
  // The hinge holds no moment: bar 2 starts at 0 in both cases.
  for (const char* c : {"CARGAS", "PESO"}) {
    const Table ends = read_csv(std::string("MOLAS-") + c + "-end-forces.csv");
    ASSERT_GT(ends.size(), 3u);
    EXPECT_EQ(ends[3][4], "0") << c;
  }
  // The reactions balance the loads: 5 x 4 + 20 + 10 = 50 of CARGAS.
  const Table r = read_csv("MOLAS-CARGAS-resultants.csv");
  float sum = 0.0f;
  for (size_t k = 1; k < r.size(); ++k) sum += csv_float(r[k][1]);
  EXPECT_NEAR(sum, 50.0f, 1e-4f);
}

// The tables are outputs of the run: the manifest names each with its size
// and hash under its case, and a run that fails leaves those of the
// earlier run as they were, with no temporary left.
TEST(CsvRun, TablesAreNamedInTheManifestAndReplacedWithTheOtherOutputs) {
  ScratchDir dir;
  copy_example("VIGA3.DAT");
  ASSERT_EQ(run_grelha_args({"--csv", "VIGA3.DAT"}).status, 0);
  std::ifstream in("VIGA3.MAN", std::ios::binary);
  const Manifest m = read_manifest(in, "VIGA3.MAN");
  ASSERT_EQ(m.cases.size(), 2u);
  std::vector<std::string> earlier;
  for (const ManifestCase& c : m.cases) {
    ASSERT_EQ(c.tables.size(), 4u) << c.name;
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(c.tables[k].name, "VIGA3-" + c.name + "-" + kCaseCsvTables[k].name + ".csv");
      EXPECT_EQ(digest_file(c.tables[k].name), c.tables[k].digest) << c.tables[k].name;
      earlier.push_back(read_file(c.tables[k].name));
    }
  }
  // Without --csv the manifest names no table, and the old tables stay.
  ASSERT_EQ(run_grelha_args({"VIGA3.DAT"}).status, 0);
  std::ifstream again("VIGA3.MAN", std::ios::binary);
  for (const ManifestCase& c : read_manifest(again, "VIGA3.MAN").cases) {
    EXPECT_TRUE(c.tables.empty()) << c.name;
  }

  // Another load, and a directory where the last table of the last case
  // goes: the run fails and every table is still the first run's.
  std::string data = read_file("VIGA3.DAT");
  data.replace(data.find("     -10.0"), 10, "     -12.0");
  write_file("VIGA3.DAT", data);
  fs::remove("VIGA3-CONCENTR-forces-along-bars.csv");
  fs::create_directory("VIGA3-CONCENTR-forces-along-bars.csv");
  const RunResult failed = run_grelha_args({"--csv", "VIGA3.DAT"});
  EXPECT_EQ(failed.status, 2) << failed.errors;
  size_t k = 0;
  for (const ManifestCase& c : m.cases) {
    for (const ManifestFile& t : c.tables) {
      if (t.name != "VIGA3-CONCENTR-forces-along-bars.csv") {
        EXPECT_EQ(read_file(t.name), earlier[k]) << t.name;
      }
      ++k;
    }
  }
  for (const auto& e : fs::directory_iterator(".")) {
    EXPECT_EQ(e.path().filename().string().find(".grelha-"), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace grelha::testing
