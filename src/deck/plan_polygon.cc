// Plane geometry in 8-byte arithmetic.
#include "deck/plan_polygon.h"

#include <algorithm>
#include <cmath>

namespace grelha {
namespace {

// Measures polygons, clips them and segments to convex cells, and tests sides for meeting. The
// clipping and the meeting test rest on the sign of this cross product, positive when b lies left
// of the ray from o through a. A cell's corners must therefore run anticlockwise, so that left of
// a side is inside. The last corner joins the first without being repeated, and no state is kept
// between calls.
double cross(PlanXY o, PlanXY a, PlanXY b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Where the segment p q meets the line through a b (p and q on either side).
PlanXY meet(PlanXY p, PlanXY q, PlanXY a, PlanXY b) {
  const double dp = cross(a, b, p), dq = cross(a, b, q);
  // p and q lie on different sides, so the divisor is not zero: dp = 2 and dq = -6 give 2 / 8, a
  // quarter of the way from p.
  return lerp(p, q, dp / (dp - dq));
}

bool segments_meet(PlanXY a, PlanXY b, PlanXY c, PlanXY d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
    return true;
  }
  const auto on = [](PlanXY p, PlanXY q, PlanXY r, double side) {
    return side == 0.0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
           std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
  };
  return on(c, d, a, d1) || on(c, d, b, d2) || on(a, b, c, d3) || on(a, b, d, d4);
}

}  // namespace

AreaCentroid area_and_centroid(const Polygon& polygon) {
  AreaCentroid r;
  if (polygon.empty()) return r;
  // About the first corner, so that far coordinates lose no digits.
  const PlanXY o = polygon.front();
  double twice = 0.0, sx = 0.0, sy = 0.0;
  for (size_t k = 0; k < polygon.size(); ++k) {
    const PlanXY p{polygon[k].x - o.x, polygon[k].y - o.y};
    const PlanXY q{polygon[(k + 1) % polygon.size()].x - o.x,
                   polygon[(k + 1) % polygon.size()].y - o.y};
    const double c = p.x * q.y - q.x * p.y;
    twice += c;
    // The triangle from the first corner over this side has its centroid at (p + q) / 3 and weighs
    // c; the third is left to the final division. Corners (0,0), (3,0), (0,6) give c = 18, sx = 54
    // and x = 54 / 54 = 1.
    sx += (p.x + q.x) * c;
    sy += (p.y + q.y) * c;
  }
  r.area = twice / 2.0;
  if (twice != 0.0) {
    r.centroid = {o.x + sx / (3.0 * twice), o.y + sy / (3.0 * twice)};
  } else {
    for (const PlanXY& p : polygon) {
      r.centroid.x += p.x / static_cast<double>(polygon.size());
      r.centroid.y += p.y / static_cast<double>(polygon.size());
    }
  }
  return r;
}

Polygon clip_to_convex(const Polygon& subject, const Polygon& convex) {
  Polygon out = subject;
  for (size_t k = 0; k < convex.size() && !out.empty(); ++k) {
    const PlanXY a = convex[k], b = convex[(k + 1) % convex.size()];
    Polygon in;
    in.swap(out);
    for (size_t m = 0; m < in.size(); ++m) {
      const PlanXY p = in[m], q = in[(m + 1) % in.size()];
      // A corner on the side's line counts as inside and is kept. With p_in and q_in different,
      // one product is negative and the other not, as meet needs.
      const bool p_in = cross(a, b, p) >= 0.0, q_in = cross(a, b, q) >= 0.0;
      if (p_in) out.push_back(p);
      if (p_in != q_in) out.push_back(meet(p, q, a, b));
    }
  }
  return out;
}

std::optional<std::pair<double, double>> clip_segment(PlanXY a, PlanXY b, const Polygon& convex,
                                                      double tolerance) {
  double t0 = 0.0, t1 = 1.0;
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  for (size_t k = 0; k < convex.size(); ++k) {
    const PlanXY p = convex[k], q = convex[(k + 1) % convex.size()];
    const double side = std::hypot(q.x - p.x, q.y - p.y);
    // Signed distances of a and b inside the side's line (positive inside).
    const double da = cross(p, q, a) / side, db = cross(p, q, b) / side;
    if (da < -tolerance && db < -tolerance) return std::nullopt;
    if (da >= -tolerance && db >= -tolerance) continue;
    // From (-1,1) to (3,1) over a cell with x from 0 to 2, the left side has da = -1, db = 3 and
    // raises t0 to 0.25; the right side has da = 3, db = -1 and lowers t1 to 0.75.
    const double t = da / (da - db);
    if (da < -tolerance) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  // A segment that passes outside a corner ends with t0 above t1, so this one test drops it as
  // well as a mere touch.
  if ((t1 - t0) * length <= tolerance) return std::nullopt;
  return std::make_pair(t0, t1);
}

bool sides_cross(const Polygon& polygon) {
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
      if (neighbours) continue;
      if (segments_meet(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace grelha
