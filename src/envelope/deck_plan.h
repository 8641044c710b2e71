// The deck in plan as the wheels meet it: the bar axes, the cells they
// bound (the faces of the plane graph of bars and nodes), where a point
// falls (on a bar, inside a cell, off the deck), and how a load at a point
// inside a cell is shared between the bars bounding it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "influence/dual.h"
#include "run_files/grid_plan.h"

namespace grelha {

struct PlanPoint {
  double x = 0.0;
  double y = 0.0;
};

// A point on a bar: ratio 0 at its initial node, 1 at its final node.
struct BarPoint {
  int32_t bar = 0;
  double ratio = 0.0;
};

// A part of a point load: where it acts and its fraction of the load.
struct PointShare {
  BarPoint at;
  double fraction = 1.0;
};

enum class Landing { kOnBar, kInCell, kOffDeck };

struct PointPlacement {
  Landing landing = Landing::kOffDeck;
  std::vector<PointShare> shares;  // fractions sum to 1; empty off the deck
};

// A piece of a straight segment between two points: along a bar (from one
// ratio to the other), or crossing a cell or the outside, from parameter
// t0 to t1 of the segment (0 at its start, 1 at its end).
struct SegmentPiece {
  double t0 = 0.0;
  double t1 = 0.0;
  std::optional<BarPoint> along_from;  // set when the piece lies on a bar
  double along_to = 0.0;               // the ratio where it leaves the bar
};

// How a load inside a cell is shared out between the bars around it.
struct Sharing {
  enum class Rule {
    kLever,  // the lever rule across a chord of the cell through the point
    kNodes,  // to the cell's corner nodes by its shape functions
  };
  Rule rule = Rule::kLever;
  // The lever rule's chord: along this direction when set; otherwise the
  // narrowest chord parallel to one of the cell's sides.
  std::optional<PlanPoint> chord;
  // Chords of equal length (a square cell): the one most nearly across
  // this direction (the direction of travel), whatever the numbering.
  PlanPoint travel{1.0, 0.0};
};

// The sharing found for one point, kept so that the same sharing can be
// evaluated at points near it: the limit from one side of a point where
// the sharing changes.
struct PointRule {
  enum class Kind : uint8_t { kOff, kBar, kNode, kLever, kNodes };
  Kind kind = Kind::kOff;
  int32_t index = 0;              // kBar: the edge; kNode: the node; kLever, kNodes: the cell
  int32_t ahead = 0, behind = 0;  // kLever: the half-edges the chord meets
  PlanPoint direction;            // kLever: the chord's direction (unit)
  bool operator==(const PointRule& o) const {
    return kind == o.kind && index == o.index && ahead == o.ahead && behind == o.behind &&
           direction.x == o.direction.x && direction.y == o.direction.y;
  }
  bool operator!=(const PointRule& o) const { return !(*this == o); }
};

// A part of a point load on a bar, with the derivatives of its place and
// fraction along the parameter the point moves with.
struct DualShare {
  int32_t bar = 0;
  Dual ratio;
  Dual fraction;
};

class DeckPlan {
 public:
  explicit DeckPlan(const GridPlan& plan);

  // Two bars that cross or touch away from a common node (a node lying on a
  // bar without being one of its ends counts too): the cells cannot be told
  // then.  Empty for a proper plane grid.
  std::optional<std::pair<int32_t, int32_t>> crossing() const { return crossing_; }

  // Where a load at p acts.  On a bar (within a millionth of the deck's
  // size): the bar and the ratio; at a node: the first bar leaving it, at
  // ratio 0, else the first bar arriving, at ratio 1.  Inside a cell: the
  // lever rule across the cell's narrowest chord through p, parallel to
  // one of its sides: two points on the bounding bars, whose fractions
  // make the parts statically equivalent to the load (the same sum and the
  // same moments about both axes).
  PointPlacement place(PlanPoint p) const;

  // The segment from a to b cut where it crosses a bar or runs onto or off
  // one, in order from a.
  std::vector<SegmentPiece> cut(PlanPoint a, PlanPoint b) const;

  // The sharing rule of a load at p (kOff off the deck), and the shares of
  // a load at (x, y) under a rule found for a point near it.  The parts are
  // statically equivalent to the load: the same sum, the same moments
  // about both axes.
  // A load at a node acts on the bar there that points most nearly along
  // the direction of travel (the one a wheel moves onto), at its end: the
  // same bar whatever the numbering.
  PointRule rule_at(PlanPoint p, const Sharing& sharing) const;
  void shares(const PointRule& rule, const Sharing& sharing, Dual x, Dual y,
              std::vector<DualShare>& out) const;
  // True when the shares under the rule are affine in the load's place
  // (on a bar, at a node, the lever rule across a chord between two
  // parallel sides, the shape functions of a triangle) or of degree two
  // (those of a parallelogram): then a load moving on a straight line
  // gives polynomial responses.  False for chords between sides that
  // converge (the lever's fractions are rational) and for other cells'
  // shape functions.
  bool polynomial(const PointRule& rule) const;

  // Every node of the deck and every bar axis, for the breakpoints of a
  // moving point (where it crosses or runs onto a bar, or passes a node).
  struct Axis {
    int32_t bar;
    PlanPoint p, q;
  };
  std::vector<Axis> axes() const;

  // The length in plan of a bar of the deck (0 for one it left out).
  double bar_length(int32_t bar) const;

  double tolerance() const { return tolerance_; }
  size_t cell_count() const { return faces_.size(); }

 private:
  struct Edge {  // a bar's axis, from its initial node
    int32_t bar = 0;
    int32_t start = 0, end = 0;
    PlanPoint p, q;
  };
  struct Box {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    bool contains(PlanPoint p, double margin) const {
      return p.x >= x0 - margin && p.x <= x1 + margin && p.y >= y0 - margin && p.y <= y1 + margin;
    }
  };
  struct Face {                      // a cell: its boundary as half-edges, counter-clockwise
    std::vector<size_t> half_edges;  // 2 e: edge e from p to q; 2 e + 1: back
    double area = 0.0;
    Box box;
  };

  // A coarse grid of buckets over the deck, each listing the edges and
  // faces whose boxes reach into it.
  struct Buckets {
    double x0 = 0.0, y0 = 0.0, size = 1.0;
    int32_t columns = 1, rows = 1;
    std::vector<std::vector<size_t>> edges, faces;
    int32_t column(double x) const;
    int32_t row(double y) const;
  };

  PlanPoint origin(size_t half_edge) const;
  PlanPoint target(size_t half_edge) const;
  void find_faces();
  void index_buckets();
  void find_crossing();
  Box edge_box(const Edge& e) const;
  std::optional<BarPoint> on_bar(PlanPoint p) const;
  BarPoint at_node(int32_t node) const;
  BarPoint ahead_at_node(int32_t node, PlanPoint travel) const;
  BarPoint bar_point(size_t edge, double ratio) const;
  const Face* cell_of(PlanPoint p) const;
  // The first point of the face's boundary that the ray from p in
  // direction d meets: the half-edge, the parameter along it, the distance
  // (the largest double when it meets none).
  struct RayHit {
    size_t half_edge = 0;
    double along = 0.0;
    double distance = 0.0;
  };
  RayHit first_hit(const Face& face, PlanPoint p, PlanPoint d) const;
  PointPlacement lever_rule(const Face& face, PlanPoint p) const;
  PointRule lever_at(size_t face, PlanPoint p, const Sharing& sharing) const;
  std::vector<size_t> edges_near(const Box& box) const;

  std::vector<PlanPoint> nodes_;
  std::vector<Edge> edges_;
  std::vector<Face> faces_;
  // Bars leaving (ratio 0) and arriving (ratio 1) at each node, lowest
  // bar number first.
  std::vector<std::vector<int32_t>> leaving_, arriving_;
  std::vector<size_t> edge_of_bar_;  // by bar number (none: the largest size_t)
  Buckets buckets_;
  double tolerance_ = 0.0;
  std::optional<std::pair<int32_t, int32_t>> crossing_;
};

}  // namespace grelha
