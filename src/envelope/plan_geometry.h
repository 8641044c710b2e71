// The small vector geometry of the plan that the deck's cells and the
// sharing of loads use: cross and dot products, and the nearest point of a
// segment.
#pragma once

#include <algorithm>
#include <cmath>

#include "envelope/deck_plan.h"

namespace grelha::plan {

inline double cross(PlanPoint a, PlanPoint b) { return a.x * b.y - a.y * b.x; }
inline PlanPoint minus(PlanPoint a, PlanPoint b) { return {a.x - b.x, a.y - b.y}; }
inline double dot(PlanPoint a, PlanPoint b) { return a.x * b.x + a.y * b.y; }

// The parameter of the point of segment a-b nearest to p, 0 to 1.
inline double nearest_ratio(PlanPoint p, PlanPoint a, PlanPoint b) {
  const PlanPoint ab = minus(b, a);
  const double length2 = dot(ab, ab);
  if (length2 == 0.0) return 0.0;
  return std::clamp(dot(minus(p, a), ab) / length2, 0.0, 1.0);
}

inline double distance_to_segment(PlanPoint p, PlanPoint a, PlanPoint b) {
  const double t = nearest_ratio(p, a, b);
  return std::hypot(p.x - (a.x + t * (b.x - a.x)), p.y - (a.y + t * (b.y - a.y)));
}

}  // namespace grelha::plan
