#include "deck/deck_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace grelha {
namespace {

constexpr double kPi = 3.14159265358979323846;

DeckInput deck_of(const std::string& layout) {
  std::istringstream in(layout +
                        "MATERIAL c E 3e7 G 1.25e7 WEIGHT 25\n"
                        "LOAD P\nAREALOAD 1 ON deck\n");
  return read_deck_input(in, "T.DECK");
}

std::string problem_of(const std::string& layout) {
  try {
    build_mesh(deck_of(layout));
  } catch (const InputError& e) {
    return e.what();
  }
  return "";
}

double cross(PlanXY o, PlanXY a, PlanXY b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Two bars without a common node that meet, or a node lying on a bar it
// is no end of: the grid would not be a plane grillage.
bool bars_cross(const DeckMesh& m) {
  for (size_t a = 0; a < m.bars.size(); ++a) {
    for (size_t b = a + 1; b < m.bars.size(); ++b) {
      const MeshBar &p = m.bars[a], &q = m.bars[b];
      if (p.start == q.start || p.start == q.end || p.end == q.start || p.end == q.end) continue;
      const PlanXY p0 = m.nodes[p.start].at, p1 = m.nodes[p.end].at;
      const PlanXY q0 = m.nodes[q.start].at, q1 = m.nodes[q.end].at;
      const double d1 = cross(q0, q1, p0), d2 = cross(q0, q1, p1);
      const double d3 = cross(p0, p1, q0), d4 = cross(p0, p1, q1);
      if (d1 == 0.0 && d2 == 0.0) {
        // In line: they meet where their stretches overlap.
        const PlanXY u{p1.x - p0.x, p1.y - p0.y};
        const auto along = [&](PlanXY r) { return (r.x - p0.x) * u.x + (r.y - p0.y) * u.y; };
        const double a0 = std::min(along(q0), along(q1)), a1 = std::max(along(q0), along(q1));
        if (a1 >= 0.0 && a0 <= u.x * u.x + u.y * u.y) return true;
        continue;
      }
      if (d1 * d2 <= 0.0 && d3 * d4 <= 0.0) return true;
    }
  }
  return false;
}

double cell_area(const DeckMesh& m) {
  double sum = 0.0;
  for (const MeshCell& c : m.cells) sum += c.area;
  return sum;
}

size_t count_group(const DeckMesh& m, Group g) {
  size_t n = 0;
  for (const MeshBar& b : m.bars) n += b.group == g ? 1 : 0;
  return n;
}

double bar_length(const DeckMesh& m, const MeshBar& b) {
  return std::hypot(m.nodes[b.end].at.x - m.nodes[b.start].at.x,
                    m.nodes[b.end].at.y - m.nodes[b.start].at.y);
}

TEST(DeckMesh, ObliqueNodesLieOnLinesParallelToTheSupports) {
  const DeckMesh m = build_mesh(
      deck_of("SPANS 12 12\nWIDTH 7.5\nGIRDERS 4 SPACING 2.5\nSKEW 15\nTRANSVERSE COUNT 4\n"));
  const double t = std::tan(15.0 * kPi / 180.0);
  EXPECT_EQ(m.kind, MeshKind::kOblique);
  ASSERT_EQ(m.lines.size(), 4u);  // the girders stand at the edges
  ASSERT_EQ(m.nodes.size(), 36u);
  EXPECT_FALSE(m.numbered_along);
  for (size_t n = 0; n < m.nodes.size(); ++n) {
    const PlanXY p = m.nodes[n].at;
    // Across the deck first: node n is on transverse line n / 4, girder n % 4.
    EXPECT_DOUBLE_EQ(p.y, 2.5 * static_cast<double>(n % 4)) << n;
    EXPECT_NEAR(p.x - (p.y - 3.75) * t, 3.0 * static_cast<double>(n / 4), 1e-12) << n;
    const bool on_support = n / 4 == 0 || n / 4 == 4 || n / 4 == 8;
    EXPECT_EQ(m.nodes[n].bearing >= 0, on_support) << n;
  }
  EXPECT_EQ(m.bars.size(), 4u * 8u + 9u * 3u);
  EXPECT_EQ(count_group(m, Group::kEnd), 6u);
  EXPECT_EQ(count_group(m, Group::kDiaphragm), 3u);
  EXPECT_EQ(count_group(m, Group::kSlab), 18u);
  EXPECT_EQ(m.largest_difference, 4);
  EXPECT_EQ(m.cells.size(), 24u);
  EXPECT_NEAR(cell_area(m), 24.0 * 7.5, 1e-9);
  EXPECT_FALSE(bars_cross(m));
  // The strip a bar across stands for, square to it: the spacing along the
  // girders times the cosine of the skew, half that on the end lines; a
  // girder: half the spacing on either side that has a girder.
  for (const MeshBar& b : m.bars) {
    const double expected =
        b.group == Group::kGirder
            ? (m.nodes[b.start].at.y == 0.0 || m.nodes[b.start].at.y == 7.5 ? 1.25 : 2.5)
            : (b.group == Group::kEnd ? 1.5 : 3.0) * std::cos(15.0 * kPi / 180.0);
    EXPECT_NEAR(b.strip_width, expected, 1e-5 * expected);
  }
}

TEST(DeckMesh, OrthogonalSkewEndsHaveASquareLineThroughEveryNodeOfTheSupportLine) {
  const DeckMesh m =
      build_mesh(deck_of("SPANS 20 20\nWIDTH 9\nGIRDERS 3 SPACING 3\nSKEW 30\nMESH ORTHOGONAL\n"
                         "TRANSVERSE SPACING 2.5\n"));
  const double t = std::tan(30.0 * kPi / 180.0);
  ASSERT_EQ(m.lines.size(), 5u);  // free edges at 0 and 9, girders at 1.5, 4.5, 7.5
  EXPECT_EQ(m.lines[0].kind, MeshLine::Kind::kOpen);
  std::set<double> square_lines;
  for (const MeshNode& n : m.nodes) square_lines.insert(n.at.x);
  size_t bearings = 0;
  for (const MeshNode& n : m.nodes) {
    if (n.bearing < 0) continue;
    ++bearings;
    EXPECT_NEAR(n.at.x, 20.0 * n.bearing + (n.at.y - 4.5) * t, 1e-9);
  }
  EXPECT_EQ(bearings, 9u);
  // Every node of a support line (its corners at the edges too) has its
  // square line: at the middle support it crosses the whole deck.
  for (double y : {0.0, 1.5, 4.5, 7.5, 9.0}) {
    const double x = 20.0 + (y - 4.5) * t;
    size_t on_line = 0;
    for (const MeshNode& n : m.nodes) on_line += std::fabs(n.at.x - x) < 1e-9 ? 1 : 0;
    EXPECT_EQ(on_line, 5u) << y;
  }
  EXPECT_FALSE(bars_cross(m));
  EXPECT_NEAR(cell_area(m), 40.0 * 9.0, 1e-9);
  // The support lines' bars between girders are diaphragms (the end ones
  // at the end supports); out to the free edges, cantilevered slab.
  EXPECT_EQ(count_group(m, Group::kEnd), 4u);
  for (const MeshBar& b : m.bars) {
    if (b.group == Group::kDiaphragm || b.group == Group::kEnd) {
      EXPECT_NEAR(bar_length(m, b), 3.0 / std::cos(30.0 * kPi / 180.0), 1e-9);
    }
    EXPECT_EQ(b.cantilever,
              !m.lines[m.nodes[b.start].line].member() || !m.lines[m.nodes[b.end].line].member());
  }
  // Across, from the far edge on this positive skew: the support lines'
  // bars skip no more nodes than the girders' (from the near edge, those
  // over the middle support would skip one more).
  EXPECT_FALSE(m.numbered_along);
  EXPECT_EQ(m.largest_difference, 5);
  // Node 1 the deck's corner at y = 0; then the line through the first
  // bearing, from the cantilever's tip at y = 1.5 back to the edge.
  EXPECT_EQ(m.nodes[0].at.y, 0.0);
  EXPECT_EQ(m.nodes[1].at.y, 1.5);
  EXPECT_EQ(m.nodes[2].at.y, 0.0);
}

TEST(DeckMesh, ADeckWiderThanLongIsNumberedAlongItsLines) {
  const DeckMesh m =
      build_mesh(deck_of("SPANS 6\nWIDTH 30\nGIRDERS 13 SPACING 2.5\nTRANSVERSE COUNT 2\n"));
  EXPECT_TRUE(m.numbered_along);
  EXPECT_EQ(m.largest_difference, 3);
  for (size_t n = 1; n < 3; ++n) EXPECT_EQ(m.nodes[n].line, m.nodes[0].line);
}

TEST(DeckMesh, LayoutsTheMeshCannotTakeNameTheirLine) {
  const std::string base = "SPANS 20\nWIDTH 9\nGIRDERS 3 SPACING 3\n";
  const struct {
    std::string layout;
    std::string message;
  } cases[] = {
      {base + "SKEW 25\nTRANSVERSE SPACING 2\nMESH OBLIQUE\n",
       "T.DECK, line 6: MESH: an oblique mesh is refused beyond 20 degrees of skew"},
      {"SPANS 20 4\nWIDTH 9\nGIRDERS 3 SPACING 3\nSKEW 40\nTRANSVERSE SPACING 2\n",
       "T.DECK, line 4: SKEW: an orthogonal mesh needs every span longer than the width times "
       "the tangent of the skew (7.55"},
      {base + "SKEW 0.2\nMESH ORTHOGONAL\nTRANSVERSE SPACING 2\n",
       "T.DECK, line 5: MESH: the square lines through the support lines' nodes of an orthogonal "
       "mesh would stand 0.0052"},
      {base + "SKEW 30\nTRANSVERSE SPACING 2\nDIAPHRAGMS AT 1\n",
       "T.DECK, line 6: DIAPHRAGMS: 1 lies in the skew end of a support line"},
      {base + "TRANSVERSE COUNT 4\nDIAPHRAGMS AT 7.5\n",
       "T.DECK, line 5: DIAPHRAGMS: 7.5 lies on no transverse line of TRANSVERSE COUNT (line 4)"},
      {"SPANS 20 20\nWIDTH 9\nGIRDERS 3 SPACING 3\nTRANSVERSE COUNT 4\nDIAPHRAGMS AT 20\n",
       "T.DECK, line 5: DIAPHRAGMS: 20 is a support line"},
      {base + "TRANSVERSE COUNT 4\nDIAPHRAGMS AT 25\n",
       "T.DECK, line 5: DIAPHRAGMS: 25 lies outside the deck"},
      {base + "TRANSVERSE COUNT 50000\n",
       "T.DECK, line 4: TRANSVERSE: the mesh would have 250005 nodes"},
      {base + "TRANSVERSE COUNT 4\nDIAGRAMS GIRDERS 4\n",
       "T.DECK, line 5: DIAGRAMS: girder 4 of a deck of 3 girders"},
  };
  for (const auto& c : cases) {
    const std::string got = problem_of(c.layout);
    EXPECT_EQ(got.compare(0, c.message.size(), c.message), 0) << c.layout << "\ngot: " << got;
  }
}

}  // namespace
}  // namespace grelha
