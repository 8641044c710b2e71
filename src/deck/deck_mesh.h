// The grillage of a deck: its longitudinal lines (girders, edge members, the
// free edges that cantilevers reach), its transverse lines (parallel to the
// supports on an oblique mesh, square to the girders on an orthogonal one,
// whose skew ends take a line through every bearing), the nodes where they
// cross, numbered the way that gives the narrowest band, the bars and their
// member groups, and the cells the bars close, which share out the loads.
#pragma once

#include <cstdint>
#include <vector>

#include "deck/deck_input.h"
#include "deck/plan_polygon.h"

namespace grelha {

struct MeshLine {
  enum class Kind { kGirder, kEdge, kOpen };  // kOpen: a free edge, no member along it
  double y = 0.0;
  Kind kind = Kind::kGirder;
  int girder = 0;  // counted from 1 at the edge y = 0; 0 for the others
  bool member() const { return kind != Kind::kOpen; }
};

// A transverse line: x = at + (y - width / 2) tan(skew) on an oblique mesh,
// x = at on an orthogonal one.
struct MeshStation {
  double at = 0.0;
  int support = -1;    // the support line it is (oblique) or whose bearing it passes (orthogonal)
  int zone_line = -1;  // orthogonal: the line whose bearing it passes
  bool diaphragm = false;  // a named diaphragm
};

struct MeshNode {
  PlanXY at;
  size_t line = 0;
  size_t station = 0;
  int bearing = -1;  // the support line of a bearing (a girder on a support line)
};

struct MeshBar {
  size_t start = 0, end = 0;  // node indices (number - 1)
  Group group = Group::kGirder;
  bool cantilever = false;  // reaches a free edge
  bool hinged = false;      // bending released at both ends
  bool diagram = false;
  double strip_width = 0.0;  // of deck it stands for, square to it
  int32_t property = 0;      // from 1
};

// A cell: its corners anticlockwise and, side by side, the bar along each
// side (-1 along a free edge); the first and the last bar across the strip
// of the cell are `rungs`.
struct MeshCell {
  std::vector<size_t> corners;
  std::vector<int> sides;
  int rungs[2] = {-1, -1};
  double area = 0.0;
};

struct DeckMesh {
  MeshKind kind = MeshKind::kOblique;
  double width = 0.0, length = 0.0, tangent = 0.0;  // tangent of the skew
  std::vector<double> supports;                     // positions along the centre line
  std::vector<MeshLine> lines;
  std::vector<MeshStation> stations;
  std::vector<MeshNode> nodes;  // by number
  std::vector<MeshBar> bars;    // by number
  std::vector<MeshCell> cells;
  bool numbered_along = false;     // line by line, not transverse line by line
  int32_t largest_difference = 0;  // between the node numbers of a bar

  // The support line's x at offset y.
  double support_x(size_t support, double y) const;
  // The deck's outline, anticlockwise.
  Polygon outline() const;
  double tolerance() const { return 1e-9 * (length + width); }
};

// The mesh of the deck; a layout the mesh cannot take (a mesh beyond its
// limits, a diaphragm off the transverse lines, too many nodes) throws
// InputError naming the line.
DeckMesh build_mesh(const DeckInput& deck);

}  // namespace grelha
