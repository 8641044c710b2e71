// Area and line loads on the deck turned into the program's bar loads.  The
// part of a load inside a cell has its resultant at its centroid; the
// resultant is shared by the lever rule between the two bars that the chord
// through it meets, the chord running across the deck (parallel to the
// transverse lines) where both its ends are on bars, else along the deck
// (a cantilever's cell, whose outer side is the free edge); each share is a
// uniform load along its bar centred on the chord's end, as long as the
// part reaches along the bar and the bar allows (a concentrated load at a
// node).  Each part keeps its total and its moments about both axes, and so
// the whole load does.
#pragma once

#include <cstdint>
#include <vector>

#include "deck/deck_mesh.h"

namespace grelha {

// A CBR load of type 1 in the program's sign (upwards positive): uniform p
// from start_ratio over length_ratio of the bar, or concentrated p at
// start_ratio when length_ratio is 0.
struct BarLoad {
  size_t bar = 0;  // index (number - 1)
  double p = 0.0;
  double length_ratio = 0.0;
  double start_ratio = 0.0;
};

class LoadSharing {
 public:
  explicit LoadSharing(const DeckMesh& mesh);

  // q per unit area, downwards, over `region` (corners anticlockwise);
  // returns the area of the region that falls on the deck.
  double add_area(const Polygon& region, double q);
  // w per unit length, downwards, along the segment a b; returns the length
  // that falls on the deck.
  double add_line(PlanXY a, PlanXY b, double w);

  // The bar loads, those of one bar over one stretch summed, by bar.
  std::vector<BarLoad> loads() const;

 private:
  struct Share {
    size_t bar;
    double ratio;
  };
  bool share_point(const MeshCell& cell, PlanXY at, PlanXY direction, Share (&ends)[2],
                   double (&weights)[2]) const;
  void place(const MeshCell& cell, PlanXY at, double force, const Polygon& extent);
  void add(size_t bar, double force, double from, double to);

  const DeckMesh& mesh_;
  PlanXY across_;
  std::vector<Polygon> cells_;
  std::vector<BarLoad> loads_;
};

}  // namespace grelha
