/*
 * Checks the deck data file from two sides. A deck text is read, meshed and written, then its
 * geometry part is run through the program's own geometry code, and the resulting tables are
 * compared with the mesh that produced them. The remaining tests feed hand-made items to the
 * series finder and the node command builder, whose results can be checked number by number. The
 * tables count nodes, bars and properties from 1 while the mesh vectors count from 0, so
 * comparisons shift the index by one.
 */
#include "deck/deck_data_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "deck/record_series.h"
#include "tests/support/geometry_run.h"

namespace grelha {
namespace {

// The layout stands after MATERIAL because a SECTION line in it needs a material above it. The
// LOAD groups come last so that SELFWEIGHT and AREALOAD directly follow their LOAD lines.
DeckModel model_of(const std::string& layout) {
  std::istringstream in("MATERIAL c E 3e7 POISSON 0.2 WEIGHT 25\n" + layout +
                        "SECTION girder TBEAM 0.4 1.2 2.5 0.2\nSECTION slab SLAB 0.2\n"
                        "SECTION end RECTANGLE 0.3 1.0\n"
                        "LOAD P\nSELFWEIGHT\nLOAD Q\nAREALOAD 2 ON deck\n");
  return build_model(read_deck_input(in, "T.DECK"));
}

// The geometry sections of a data file: after its notes and its three
// headings, up to FIMG.
std::string geometry_part(const std::string& data) {
  std::istringstream in(data);
  std::string line, part;
  // A line beginning with OPTE is not counted: the && stops before ++headings. The third counted
  // line is the last heading, so copying begins on the line after it and ends with FIMG included.
  int headings = 0;
  bool in_geometry = false;
  while (std::getline(in, line)) {
    if (in_geometry) {
      part += line + "\n";
      if (line == "FIMG") break;
    } else if (line.compare(0, 4, "OPTE") != 0 && ++headings == 3) {
      in_geometry = true;
    }
  }
  return part;
}

// Decks whose data files the program's own geometry code reads back into
// the very grillage of the mesh: square, oblique, orthogonal either way,
// uneven girders with edge members, hinged ends, springs.
constexpr const char* kDiaphragm = "SECTION diaphragm RECTANGLE 0.3 1.0\n";
// The first three entries start from a std::string because two plain character pointers cannot be
// joined with +.
const std::string kLayouts[] = {
    std::string("SPANS 20 20\nWIDTH 9\nGIRDERS 3 SPACING 3\nTRANSVERSE SPACING 2.5\n"
                "BEARINGS SPRING 2e5\n") +
        kDiaphragm,
    std::string("SPANS 15 18\nWIDTH 9\nGIRDERS AT 0.7 3.1 6 8.3\nEDGES MEMBERS\nSKEW 12\n"
                "TRANSVERSE COUNT 6 7\nHINGED end\nSECTION edge RECTANGLE 0.4 0.5\n"
                "BEARINGS TWIST SPRING 1e4\n") +
        kDiaphragm,
    std::string("SPANS 25 30\nWIDTH 9\nGIRDERS 3 SPACING 3\nSKEW 35\nTRANSVERSE SPACING 2.5\n") +
        kDiaphragm,
    "SPANS 30\nWIDTH 10\nGIRDERS 4 SPACING 2.6\nSKEW -40\nTRANSVERSE SPACING 2.5\n",
};

TEST(DeckDataFile, TheProgramsGeometryReadsBackTheMeshNodesBarsSectionsAndSupports) {
  for (const std::string& layout : kLayouts) {
    SCOPED_TRACE(layout);
    const DeckModel m = model_of(layout);
    const GeometryRun g(geometry_part(deck_data_text(m, "T.DECK")), 0, true);
    ASSERT_EQ(g.state.error_count, 0) << g.report.contents();
    EXPECT_EQ(g.state.warning_count, 0);  // no node, bar or restraint given twice
    const GeometryTables& t = g.t();
    ASSERT_EQ(t.node_count, static_cast<int32_t>(m.mesh.nodes.size()));
    ASSERT_EQ(t.bar_count, static_cast<int32_t>(m.mesh.bars.size()));
    // The tolerance grows with the deck: a length of 40 and a width of 9 allow 49e-6 in each
    // coordinate.
    const double size = m.mesh.length + m.mesh.width;
    for (size_t n = 0; n < m.mesh.nodes.size(); ++n) {
      const size_t k = n + 1;
      EXPECT_NEAR(t.node_x[k], m.mesh.nodes[n].at.x, 1e-6 * size) << "node " << k;
      EXPECT_NEAR(t.node_y[k], m.mesh.nodes[n].at.y, 1e-6 * size) << "node " << k;
    }
    for (size_t b = 0; b < m.mesh.bars.size(); ++b) {
      const MeshBar& bar = m.mesh.bars[b];
      const size_t k = b + 1;
      // The sign of a bar's end carries its hinge, so node numbers are compared by magnitude and
      // both signs are then checked against the hinged flag.
      EXPECT_EQ(std::abs(t.bar_start[k]), static_cast<int32_t>(bar.start + 1)) << "bar " << k;
      EXPECT_EQ(std::abs(t.bar_end[k]), static_cast<int32_t>(bar.end + 1)) << "bar " << k;
      EXPECT_EQ(t.bar_start[k] < 0 && t.bar_end[k] < 0, bar.hinged) << "bar " << k;
      EXPECT_EQ(t.bar_prop[k], bar.property) << "bar " << k;
    }
    // A 4-byte real whose shortest text takes more than the ten columns of
    // its field is written to six significant figures.
    const auto same = [](float written, float value) {
      return std::fabs(static_cast<double>(written) - static_cast<double>(value)) <=
             5e-6 * std::fabs(static_cast<double>(value));
    };
    for (size_t p = 0; p < m.properties.size(); ++p) {
      EXPECT_TRUE(same(t.prop_area[p + 1], m.properties[p].area)) << p;
      EXPECT_TRUE(same(t.prop_bending_inertia[p + 1], m.properties[p].inertia)) << p;
      EXPECT_TRUE(same(t.prop_torsion_inertia[p + 1], m.properties[p].torsion)) << p;
      EXPECT_TRUE(same(t.prop_height[p + 1], m.properties[p].height)) << p;
    }
    // With E 3e7 and Poisson's ratio 0.2, the shear modulus is 3e7 / (2 * 1.2) = 1.25e7, which
    // must come back exactly.
    EXPECT_EQ(t.mat_shear_modulus[1], static_cast<float>(3e7 / 2.4));
    // Counting the bearing nodes ties them to the restraint list: nodes without a bearing must
    // hold no code 1, and the count must equal the number of restraints.
    size_t supported = 0;
    for (int32_t n = 1; n <= t.node_count; ++n) {
      const bool bearing = m.mesh.nodes[static_cast<size_t>(n - 1)].bearing >= 0;
      supported += bearing ? 1 : 0;
      if (!bearing) {
        for (int d = 0; d < 3; ++d) EXPECT_NE(t.node_restraint[static_cast<size_t>(n)][d], 1);
      }
    }
    EXPECT_EQ(supported, m.restraints.size());
    for (const NodeRestraint& r : m.restraints) {
      for (size_t d = 0; d < 3; ++d) {
        EXPECT_EQ(t.node_restraint[r.node + 1][d], r.codes[d]) << "node " << r.node + 1;
        // Code 2 marks a spring, and the stiffness is compared for that code alone.
        if (r.codes[d] == 2) {
          EXPECT_EQ(t.node_spring[r.node + 1][d], static_cast<float>(r.springs[d]));
        }
      }
    }
  }
}

TEST(FindSeries, TakesTheLongestSeriesFromEachItemAmongTheNextIncrements) {
  // Bars 16 to 27 of the bridge deck's cross beams: 1 to 2, 2 to 3, 4 to 5,
  // ...: two series by 2 (as the example's BARG records), not six by 1.
  std::vector<SeriesItem> items;
  for (long k = 0; k < 12; ++k) {
    // For k = 0, 1, 2, 3 the first node is 1, 2, 4, 5. Every second bar therefore advances by 3
    // nodes, while neighbouring bars advance by 1 and 2 in turn.
    const long first = 3 * (k / 2) + 1 + k % 2;
    items.push_back({16 + k, {first, first + 1}, "p2"});
  }
  const std::vector<MemberSeries> s = find_series(items);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].increment, 2);
  EXPECT_EQ(s[0].count, 6);
  EXPECT_EQ(s[1].first, 1u);
  EXPECT_EQ(s[1].count, 6);
  // A value written otherwise ends a series; an item alone stays alone.
  items[4].same = "p3";
  // Item 4 (bar 20, nodes 7 to 8) now breaks the first series. However the rest is regrouped, each
  // item must belong to exactly one series, since a bar missed or written twice would spoil the
  // data file.
  std::vector<int> covered(items.size(), 0);
  for (const MemberSeries& m : find_series(items)) {
    for (size_t k : m.members) {
      ++covered[k];
      EXPECT_TRUE(k != 4 || m.count == 1);
      EXPECT_EQ(items[k].same, items[m.first].same);
    }
  }
  EXPECT_EQ(covered, std::vector<int>(items.size(), 1));
}

TEST(NodeCommands, ABlockOfEvenRowsIsOneNogpUnevenRowsAColumnOfNoglEach) {
  // Builds a row at one x whose nodes are numbered on from the first, one for each y.
  const auto row = [](long first, double x, std::vector<double> ys) {
    NodeRow r;
    r.first = first;
    for (double y : ys) r.at.push_back({x, y});
    return r;
  };
  std::vector<NodeCommand> c =
      node_commands({row(1, 0, {0, 2.5, 5}), row(4, 4, {0, 2.5, 5}), row(7, 8, {0, 2.5, 5})}, 1e-9);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].kind, NodeCommand::Kind::kPlane);
  EXPECT_EQ(c[0].last, 3);
  EXPECT_EQ(c[0].last_row_first, 7);
  EXPECT_EQ(c[0].row_increment, 3);
  EXPECT_EQ(c[0].last_node, 9);
  // The steps 1 and 4 along the row are uneven, so nodes are joined across the rows instead: 1 to
  // 4, 2 to 5 and 3 to 6, each by increment 3.
  c = node_commands({row(1, 0, {0, 1, 5}), row(4, 4, {0, 1, 5})}, 1e-9);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[1].kind, NodeCommand::Kind::kLine);
  EXPECT_EQ(c[1].first, 2);
  EXPECT_EQ(c[1].increment, 3);
  EXPECT_EQ(c[1].last, 5);
  // A row alone: evenly spaced runs, a node left over.
  c = node_commands({row(1, 0, {0, 1, 2, 5})}, 1e-9);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].last, 3);
  EXPECT_EQ(c[1].kind, NodeCommand::Kind::kNode);
  EXPECT_EQ(c[1].first, 4);
}

}  // namespace
}  // namespace grelha
