// Polygons and segments in plan as the deck's loads need them: the area and
// centroid of a polygon, a polygon or a segment clipped to a convex cell,
// and whether a polygon's sides cross.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "deck/deck_input.h"

namespace grelha {

using Polygon = std::vector<PlanXY>;

struct AreaCentroid {
  double area = 0.0;  // positive for corners anticlockwise
  PlanXY centroid;
};

// By the shoelace sums; a polygon of no area has its corners' mean as the
// centroid.
AreaCentroid area_and_centroid(const Polygon& polygon);

// The part of `subject` (any simple polygon) inside `convex` (corners
// anticlockwise), by Sutherland and Hodgman: a concave subject may come
// out with sides that run back along the cell's boundary, which add
// nothing to its area and its centroid.
Polygon clip_to_convex(const Polygon& subject, const Polygon& convex);

// The parameters [t0, t1] (0 at a, 1 at b) of the part of the segment a b
// inside `convex`, by Cyrus and Beck; none when it misses it (or only
// touches it over less than `tolerance` of its length).
std::optional<std::pair<double, double>> clip_segment(PlanXY a, PlanXY b, const Polygon& convex,
                                                      double tolerance);

// True when two sides of the polygon that do not follow each other meet.
bool sides_cross(const Polygon& polygon);

inline PlanXY lerp(PlanXY a, PlanXY b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

}  // namespace grelha
