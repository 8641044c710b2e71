#include "deck/load_sharing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace grelha {
namespace {

DeckMesh mesh_of(const std::string& layout) {
  std::istringstream in(layout +
                        "MATERIAL c E 3e7 G 1.25e7 WEIGHT 25\n"
                        "LOAD P\nAREALOAD 1 ON deck\n");
  return build_mesh(read_deck_input(in, "T.DECK"));
}

// The resultant of the bar loads, downwards, and its moments F x and F y
// about the axes (forces downwards positive).
struct Resultant {
  double force = 0.0, fx = 0.0, fy = 0.0;
};

Resultant resultant(const DeckMesh& m, const std::vector<BarLoad>& loads) {
  Resultant r;
  for (const BarLoad& l : loads) {
    const MeshBar& b = m.bars[l.bar];
    const PlanXY p = m.nodes[b.start].at, q = m.nodes[b.end].at;
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    const double f = -(l.length_ratio > 0.0 ? l.p * l.length_ratio * length : l.p);
    const PlanXY at = lerp(p, q, l.start_ratio + l.length_ratio / 2.0);
    r.force += f;
    r.fx += f * at.x;
    r.fy += f * at.y;
  }
  return r;
}

void expect_equivalent(const Resultant& r, double force, PlanXY centroid, double size,
                       const std::string& what) {
  EXPECT_NEAR(r.force, force, 1e-9 * std::fabs(force)) << what;
  EXPECT_NEAR(r.fx, force * centroid.x, 1e-9 * std::fabs(force) * size) << what;
  EXPECT_NEAR(r.fy, force * centroid.y, 1e-9 * std::fabs(force) * size) << what;
}

const char* const kDecks[] = {
    "SPANS 12 15\nWIDTH 9\nGIRDERS 3 SPACING 3\nTRANSVERSE SPACING 2.5\n",
    "SPANS 12 15\nWIDTH 9\nGIRDERS AT 1 3 7.5\nEDGES MEMBERS\nSKEW -18\nTRANSVERSE COUNT 5 6\n",
    "SPANS 20 25 20\nWIDTH 9\nGIRDERS 3 SPACING 3\nSKEW 35\nTRANSVERSE SPACING 2.5\n",
    "SPANS 30\nWIDTH 11\nGIRDERS 4 SPACING 3\nEDGES MEMBERS\nSKEW -45\nTRANSVERSE COUNT 10\n",
    "SPANS 16\nWIDTH 6\nGIRDERS 1\nTRANSVERSE COUNT 8\n",
};

TEST(LoadSharing, EveryLoadKeepsItsTotalAndItsMomentsAboutBothAxes) {
  for (const char* layout : kDecks) {
    const DeckMesh m = mesh_of(layout);
    const double size = m.length + m.width;
    // A point s along the deck from the first support line, at offset y.
    const auto on_deck = [&](double s, double y) { return PlanXY{m.support_x(0, y) + s, y}; };
    const Polygon outline = m.outline();
    const AreaCentroid deck = area_and_centroid(outline);
    {
      LoadSharing s(m);
      EXPECT_NEAR(s.add_area(outline, 2.5), deck.area, 1e-9 * deck.area);
      expect_equivalent(resultant(m, s.loads()), 2.5 * deck.area, deck.centroid, size, layout);
    }
    {
      // A concave patch across cells and lines.
      const Polygon patch{on_deck(4, 1.2),   on_deck(11, 1.2),  on_deck(11, 2.2),
                          on_deck(7.3, 2.2), on_deck(7.3, 5.1), on_deck(4, 5.1)};
      LoadSharing s(m);
      const AreaCentroid a = area_and_centroid(patch);
      EXPECT_NEAR(s.add_area(patch, -4.0), a.area, 1e-9 * a.area) << layout;
      expect_equivalent(resultant(m, s.loads()), -4.0 * a.area, a.centroid, size, layout);
    }
    const std::pair<PlanXY, PlanXY> lines[] = {
        {on_deck(3.1, 0.4), on_deck(10.7, 5.9)},  // across cells
        {on_deck(2.0, 3.0), on_deck(9.0, 3.0)},   // along a girder or a line of cells
        {on_deck(5.0, 0.0), on_deck(5.0, 6.0)},   // across the deck
        {on_deck(0.0, 0.0), on_deck(11.0, 0.0)},  // along the edge from the corner
    };
    for (const auto& [a, b] : lines) {
      LoadSharing s(m);
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      EXPECT_NEAR(s.add_line(a, b, 6.0), length, 1e-9 * length) << layout;
      expect_equivalent(resultant(m, s.loads()), 6.0 * length, lerp(a, b, 0.5), size, layout);
    }
    // Off the deck: the part that falls outside is not put on it.
    LoadSharing s(m);
    EXPECT_NEAR(s.add_line(on_deck(-2.0, 1.0), on_deck(2.0, 1.0), 6.0), 2.0, 1e-9) << layout;
  }
}

TEST(LoadSharing, AUniformLoadOnASquareDeckIsTheGirdersTributaryStripsAndTheCantilevers) {
  // Girders at 1.5, 4.5, 7.5 of a width 9: cantilevers of 1.5 to either
  // edge; bays of 3 along the span.
  const DeckMesh m = mesh_of("SPANS 12\nWIDTH 9\nGIRDERS 3 SPACING 3\nTRANSVERSE SPACING 3\n");
  LoadSharing s(m);
  s.add_area(m.outline(), 2.0);
  const std::vector<BarLoad> loads = s.loads();
  double on_girders = 0.0;
  for (const BarLoad& l : loads) {
    const MeshBar& b = m.bars[l.bar];
    if (b.group == Group::kGirder) {
      // The whole bar; the two cells beside an inner girder give 2 x 3 / 2
      // of width, an outer girder's give 3 / 2.
      EXPECT_DOUBLE_EQ(l.start_ratio, 0.0);
      EXPECT_DOUBLE_EQ(l.length_ratio, 1.0);
      const bool inner = m.nodes[b.start].at.y == 4.5;
      EXPECT_NEAR(l.p, inner ? -6.0 : -3.0, 1e-12);
      on_girders += -l.p * 3.0;
    } else {
      // A cantilever's cell, 3 x 1.5, shared along the deck between the
      // two cantilevers beside it, on each as far out as the cell reaches.
      EXPECT_TRUE(b.cantilever);
      EXPECT_DOUBLE_EQ(l.length_ratio, 1.0);
    }
  }
  EXPECT_NEAR(on_girders, 2.0 * 6.0 * 12.0, 1e-9);
}

}  // namespace
}  // namespace grelha
