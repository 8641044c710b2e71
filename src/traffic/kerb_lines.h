// The plan shape of a strip open to traffic or to pedestrians: its two kerb
// lines as offsets t across the traffic, each piecewise linear in the
// distance s along it, from two polylines or a polygon.  This owns the
// section of a strip at a station, its narrowest and widest width, and the
// checks of the shapes (kerbs that cross, a polygon that crosses itself or
// whose section is not one interval, strips that overlap).
#pragma once

#include <string>
#include <vector>

namespace grelha {

struct KerbPoint {
  double s = 0.0, t = 0.0;
};

// The right-hand kerb (lower t) and the left-hand one, their s never
// decreasing (a polygon's edge across the traffic: two points of equal s,
// where the section takes the wider).  Beyond its first and last point a
// kerb keeps its end offset: the approach roads continue the deck's
// carriageway.  A straight strip has one point on each kerb.
struct KerbLines {
  std::vector<KerbPoint> right, left;

  double right_at(double s) const;
  double left_at(double s) const;
  // Every s where a kerb bends, in order.
  std::vector<double> breaks() const;
  // The least and the largest width, and the least right and largest left
  // offsets, over the stations from s0 to s1.
  double narrowest(double s0, double s1) const;
  double widest(double s0, double s1) const;
  double least_right(double s0, double s1) const;
  double most_left(double s0, double s1) const;
};

// A straight strip from the offset `from` to `to`.
KerbLines straight_kerbs(double from, double to);

// The kerbs of a polygon given by its vertices in plan (x, y), the traffic
// along the unit direction (dx, dy): its section at every station is one
// interval, from the lower chain of its boundary to the upper.  An empty
// text when it is one; otherwise what is wrong, and `kerbs` is untouched.
std::string polygon_kerbs(const std::vector<KerbPoint>& xy, double dx, double dy, KerbLines& kerbs);

// What is wrong with a polygon's outline in plan, whatever the direction of
// traffic: fewer than 3 vertices, a vertex repeated, edges that cross or
// touch, no area.  Empty when nothing is.
std::string polygon_outline_fault(const std::vector<KerbPoint>& xy);

// Where the left kerb does not lie beyond the right one (they meet or
// cross): the first such s, or none (false).
bool kerbs_cross(const KerbLines& k, double& at_s);

// Whether two strips share an area (more than touching along a kerb): the
// first s where they do.
bool strips_overlap(const KerbLines& a, const KerbLines& b, double& at_s);

}  // namespace grelha
