// The sharing of a point load on the deck kept as a rule (on which bar,
// which node, which chord of which cell, or which cell's corners), and the
// shares of a load under a kept rule: the lever rule across a chord and
// the cell's shape functions, evaluated with derivatives so that a moving
// load's responses carry their slopes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "envelope/deck_plan.h"
#include "envelope/plan_geometry.h"

namespace grelha {
namespace {

using plan::cross;
using plan::distance_to_segment;
using plan::dot;
using plan::minus;
using plan::nearest_ratio;

// The direction as a unit vector.
PlanPoint canonical_unit(PlanPoint d) {
  // The direction must not be zero, since its length divides it.
  const double length = std::hypot(d.x, d.y);
  return {d.x / length, d.y / length};
}

// The direction turned so that its first nonzero coordinate is positive:
// "ahead" along a chord then means the same thing for every numbering.
PlanPoint canonical(PlanPoint d) {
  // For example (-3, 4) has length 5, becomes (-0.6, 0.8) and is turned to (0.6, -0.8).
  const double length = std::hypot(d.x, d.y);
  d = {d.x / length, d.y / length};
  if (d.x < 0.0 || (d.x == 0.0 && d.y < 0.0)) d = {-d.x, -d.y};
  return d;
}

struct DualPoint {
  Dual x, y;
};

// The shape functions of a polygon at q: barycentric coordinates in a
// triangle, the bilinear ones (inverse of the isoparametric map) in a
// quadrilateral, mean value coordinates in any other polygon.  Each has
// linear precision, so the parts have the load's moments.
std::vector<Dual> shape_functions(const std::vector<PlanPoint>& c, DualPoint q) {
  // The weight w[i] belongs to corner c[i], and the weights sum to 1. The point must lie off the
  // boundary of a cell with five or more corners: at a corner a radius is zero, on a side a cross
  // product is zero, and both are divisors.
  const size_t n = c.size();
  std::vector<Dual> w(n);
  if (n == 3) {
    // The area is signed, and so is each part below, so the order of the corners may run either
    // way. For corners (0, 0), (2, 0), (2, 2) and q at (1.5, 0.5) it is 4 and the weights come out
    // as 0.25, 0.5 and 0.25.
    const double area = cross(minus(c[1], c[0]), minus(c[2], c[0]));
    for (size_t i = 0; i < 3; ++i) {
      const PlanPoint a = c[(i + 1) % 3], b = c[(i + 2) % 3];
      // Twice the area of the triangle q a b, over twice the whole.
      w[i] = ((Dual(a.x) - q.x) * (Dual(b.y) - q.y) - (Dual(a.y) - q.y) * (Dual(b.x) - q.x)) / area;
    }
    return w;
  }
  if (n == 4) {
    // Newton's method from the middle of the cell, for a fixed number of steps without a
    // convergence test. The steps run on duals, so the derivatives of xi and eta settle along with
    // their values. In a parallelogram the map is affine and the first step already lands on the
    // solution.
    Dual xi(0.5), eta(0.5);
    for (int iteration = 0; iteration < 30; ++iteration) {
      const Dual n0 = (Dual(1.0) - xi) * (Dual(1.0) - eta), n1 = xi * (Dual(1.0) - eta);
      const Dual n2 = xi * eta, n3 = (Dual(1.0) - xi) * eta;
      const Dual fx = n0 * c[0].x + n1 * c[1].x + n2 * c[2].x + n3 * c[3].x - q.x;
      const Dual fy = n0 * c[0].y + n1 * c[1].y + n2 * c[2].y + n3 * c[3].y - q.y;
      // The Jacobian of the map: a and b are the derivatives of fx by xi and eta, e and f those of
      // fy.
      const Dual a = (Dual(1.0) - eta) * (c[1].x - c[0].x) + eta * (c[2].x - c[3].x);
      const Dual b = (Dual(1.0) - xi) * (c[3].x - c[0].x) + xi * (c[2].x - c[1].x);
      const Dual e = (Dual(1.0) - eta) * (c[1].y - c[0].y) + eta * (c[2].y - c[3].y);
      const Dual f = (Dual(1.0) - xi) * (c[3].y - c[0].y) + xi * (c[2].y - c[1].y);
      const Dual det = a * f - b * e;
      // Cramer's rule for the two corrections. Everything on the right, except the old xi and eta
      // themselves, was computed before either changes, so both belong to one step.
      xi = xi - (fx * f - fy * b) / det;
      eta = eta - (fy * a - fx * e) / det;
    }
    // Formed again from the final xi and eta, because n0 to n3 belong to the values before the
    // last step.
    w[0] = (Dual(1.0) - xi) * (Dual(1.0) - eta);
    w[1] = xi * (Dual(1.0) - eta);
    w[2] = xi * eta;
    w[3] = (Dual(1.0) - xi) * eta;
    return w;
  }
  // Mean value coordinates: w_i = (tan(a_(i-1)/2) + tan(a_i/2)) / |c_i - q|,
  // with tan(a/2) = (|u||v| - u.v) / (u x v) for the angle a at q between
  // the corners i and i + 1.
  std::vector<Dual> r(n), tangent(n);
  std::vector<Dual> ux(n), uy(n);
  for (size_t i = 0; i < n; ++i) {
    ux[i] = Dual(c[i].x) - q.x;
    uy[i] = Dual(c[i].y) - q.y;
    r[i] = sqrt(ux[i] * ux[i] + uy[i] * uy[i]);
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const Dual crossed = ux[i] * uy[j] - uy[i] * ux[j];
    const Dual dotted = ux[i] * ux[j] + uy[i] * uy[j];
    tangent[i] = (r[i] * r[j] - dotted) / crossed;
  }
  Dual sum;
  for (size_t i = 0; i < n; ++i) {
    // Adding n before taking the remainder keeps the unsigned index from wrapping at i = 0, where
    // the previous angle is the last one.
    w[i] = (tangent[(i + n - 1) % n] + tangent[i]) / r[i];
    sum += w[i];
  }
  for (Dual& x : w) x = x / sum;
  return w;
}

}  // namespace

double DeckPlan::bar_length(int32_t bar) const {
  // Bar numbers start at 1. A bar the deck left out holds the largest size_t, which the test
  // against the edge count catches below.
  if (bar < 1 || static_cast<size_t>(bar) >= edge_of_bar_.size()) return 0.0;
  const size_t e = edge_of_bar_[static_cast<size_t>(bar)];
  if (e >= edges_.size()) return 0.0;
  return std::hypot(edges_[e].q.x - edges_[e].p.x, edges_[e].q.y - edges_[e].p.y);
}

std::vector<DeckPlan::Axis> DeckPlan::axes() const {
  std::vector<Axis> a;
  for (const Edge& e : edges_) a.push_back({e.bar, e.p, e.q});
  return a;
}

// Tries each candidate direction by casting a ray both ways from p and keeps the shortest chord.
// The rule stays kOff when no direction meets the boundary on both sides.
PointRule DeckPlan::lever_at(size_t face_index, PlanPoint p, const Sharing& sharing) const {
  const Face& face = faces_[face_index];
  const auto hit = [&](PlanPoint d) { return first_hit(face, p, d); };
  std::vector<PlanPoint> directions;
  if (sharing.chord) {
    directions.push_back(canonical(*sharing.chord));
  } else {
    for (size_t h : face.half_edges) {
      const PlanPoint d = canonical(minus(target(h), origin(h)));
      // The cross product of unit vectors is the sine of the angle between them, so parallel sides
      // give one candidate: a rectangle yields two. The absolute value also matches nearly
      // vertical sides that rounding has turned opposite ways.
      const bool known = std::any_of(directions.begin(), directions.end(),
                                     [&](PlanPoint o) { return std::fabs(cross(o, d)) < 1e-9; });
      if (!known) directions.push_back(d);
    }
  }
  const PlanPoint travel = canonical(sharing.travel);
  PointRule best;
  double best_length = std::numeric_limits<double>::max(), best_along = 0.0;
  for (const PlanPoint& d : directions) {
    const RayHit ahead = hit(d), behind = hit({-d.x, -d.y});
    if (ahead.distance == std::numeric_limits<double>::max() ||
        behind.distance == std::numeric_limits<double>::max()) {
      continue;
    }
    // In a cell 4 long in x and 2.5 wide in y, the chord along x measures 4 and the one along y
    // 2.5, so the latter wins wherever p lies.
    const double length = ahead.distance + behind.distance;
    const double along = std::fabs(dot(d, travel));  // smaller: more nearly across the travel
    const bool shorter = length < best_length * (1.0 - 1e-9);
    const bool tie = !shorter && length <= best_length * (1.0 + 1e-9);
    // Lengths within a billionth of each other count as equal, so rounding cannot decide. In a
    // square cell with travel along x, the chord along y wins (0 against 1). With travel at 45
    // degrees both score the same, and the larger x coordinate picks the chord along x, whatever
    // order the sides come in.
    if (best.kind == PointRule::Kind::kOff || shorter ||
        (tie &&
         (along < best_along - 1e-12 ||
          (std::fabs(along - best_along) <= 1e-12 &&
           (d.x > best.direction.x || (d.x == best.direction.x && d.y > best.direction.y)))))) {
      best.kind = PointRule::Kind::kLever;
      best.index = static_cast<int32_t>(face_index);
      best.ahead = static_cast<int32_t>(ahead.half_edge);
      best.behind = static_cast<int32_t>(behind.half_edge);
      best.direction = d;
      // The minimum keeps a run of ties from letting the reference length creep upwards.
      best_length = std::min(best_length, length);
      best_along = along;
    }
  }
  return best;
}

PointRule DeckPlan::rule_at(PlanPoint p, const Sharing& sharing) const {
  PointRule r;
  double nearest = tolerance_;
  size_t found = edges_.size();
  for (size_t e : edges_near({p.x, p.y, p.x, p.y})) {
    const double d = distance_to_segment(p, edges_[e].p, edges_[e].q);
    // Of bars equally near, the lowest bar number wins, so the order in which the edges are
    // visited does not matter.
    if (d < nearest ||
        (d == nearest && found < edges_.size() && edges_[e].bar < edges_[found].bar)) {
      nearest = d;
      found = e;
    } else if (d == nearest && found == edges_.size()) {
      // Reached when a bar lies exactly at the tolerance and none has been found yet; the strict
      // comparison above would miss it.
      found = e;
    }
  }
  if (found < edges_.size()) {
    const Edge& e = edges_[found];
    const double length = std::hypot(e.q.x - e.p.x, e.q.y - e.p.y);
    const double ratio = nearest_ratio(p, e.p, e.q);
    // Compared as a length, not as a ratio, so a node reaches equally far along long and short
    // bars.
    if (ratio * length <= tolerance_) return {PointRule::Kind::kNode, e.start, 0, 0, {}};
    if ((1.0 - ratio) * length <= tolerance_) return {PointRule::Kind::kNode, e.end, 0, 0, {}};
    // This index is the place in edges_, not the bar number; shares() reads it back the same way.
    return {PointRule::Kind::kBar, static_cast<int32_t>(found), 0, 0, {}};
  }
  const Face* face = cell_of(p);
  if (face == nullptr) return r;
  // Relies on cell_of returning a pointer into faces_.
  const size_t index = static_cast<size_t>(face - faces_.data());
  if (sharing.rule == Sharing::Rule::kNodes) {
    return {PointRule::Kind::kNodes, static_cast<int32_t>(index), 0, 0, {}};
  }
  return lever_at(index, p, sharing);
}

BarPoint DeckPlan::ahead_at_node(int32_t node, PlanPoint travel) const {
  const PlanPoint t = canonical_unit(travel);
  const PlanPoint at = nodes_[static_cast<size_t>(node - 1)];
  BarPoint best;
  // Below the least dot product of two unit vectors, -1, so the first bar considered is taken.
  double best_dot = -2.0, best_cross = -2.0;
  const auto consider = [&](int32_t bar, PlanPoint other, double ratio) {
    PlanPoint d = minus(other, at);
    const double length = std::hypot(d.x, d.y);
    d = {d.x / length, d.y / length};
    const double along = dot(d, t), side = cross(t, d);
    // On equal alignment the bar further to the left of the travel wins. With travel along +x and
    // bars towards +y and -y only, both dot products are 0 and the cross products 1 and -1, so the
    // bar towards +y is chosen.
    if (along > best_dot + 1e-12 || (along >= best_dot - 1e-12 && side > best_cross + 1e-12)) {
      best = {bar, ratio};
      best_dot = along;
      best_cross = side;
    }
  };
  // A bar leaving the node points to its final node and is loaded at ratio 0; one arriving points
  // back to its initial node and is loaded at ratio 1.
  for (int32_t bar : leaving_[static_cast<size_t>(node - 1)]) {
    consider(bar, edges_[edge_of_bar_[static_cast<size_t>(bar)]].q, 0.0);
  }
  for (int32_t bar : arriving_[static_cast<size_t>(node - 1)]) {
    consider(bar, edges_[edge_of_bar_[static_cast<size_t>(bar)]].p, 1.0);
  }
  return best;
}

bool DeckPlan::polynomial(const PointRule& rule) const {
  switch (rule.kind) {
    case PointRule::Kind::kOff:
    case PointRule::Kind::kBar:
    case PointRule::Kind::kNode:
      return true;
    case PointRule::Kind::kLever: {
      const size_t a = static_cast<size_t>(rule.ahead), b = static_cast<size_t>(rule.behind);
      const PlanPoint u = canonical_unit(minus(target(a), origin(a)));
      // The chord's direction is fixed, so both distances are linear in the load's place. Between
      // parallel sides their sum is constant, and dividing by it keeps the fractions linear.
      const PlanPoint v = canonical_unit(minus(target(b), origin(b)));
      // (Parallel to the rounding of the data's 4-byte coordinates.)
      return std::fabs(cross(u, v)) <= 1e-6;
    }
    case PointRule::Kind::kNodes: {
      const Face& face = faces_[static_cast<size_t>(rule.index)];
      if (face.half_edges.size() == 3) return true;
      if (face.half_edges.size() != 4) return false;
      PlanPoint c[4];
      for (size_t k = 0; k < 4; ++k) c[k] = origin(face.half_edges[k]);
      // A parallelogram: its diagonals bisect each other.
      const double gap =
          std::hypot(c[0].x + c[2].x - c[1].x - c[3].x, c[0].y + c[2].y - c[1].y - c[3].y);
      // The gap is measured against the cell's size: for a square of side 2 it may reach 2e-6.
      return gap <= 1e-6 * std::sqrt(std::fabs(face.area));
    }
  }
  return false;
}

// Appends to out without clearing it, so a caller can gather the shares of several loads.
void DeckPlan::shares(const PointRule& rule, const Sharing& sharing, Dual x, Dual y,
                      std::vector<DualShare>& out) const {
  switch (rule.kind) {
    case PointRule::Kind::kOff:
      return;
    case PointRule::Kind::kBar: {
      const Edge& e = edges_[static_cast<size_t>(rule.index)];
      const PlanPoint ab = minus(e.q, e.p);
      // The projection onto the bar's axis, not clamped to 0 and 1, so its slope stays constant
      // past the ends too.
      const Dual ratio = ((x - e.p.x) * ab.x + (y - e.p.y) * ab.y) / dot(ab, ab);
      out.push_back({e.bar, ratio, Dual(1.0)});
      return;
    }
    case PointRule::Kind::kNode: {
      // x and y do not enter: the load stands at the bar's end, with all of it on that one bar.
      const BarPoint at = ahead_at_node(rule.index, sharing.travel);
      out.push_back({at.bar, Dual(at.ratio), Dual(1.0)});
      return;
    }
    case PointRule::Kind::kLever: {
      const PlanPoint d = rule.direction;
      Dual distance[2];
      for (int side = 0; side < 2; ++side) {
        const size_t h = static_cast<size_t>(side == 0 ? rule.ahead : rule.behind);
        const PlanPoint dir = side == 0 ? d : PlanPoint{-d.x, -d.y};
        const PlanPoint a = origin(h), ab = minus(target(h), a);
        const double denominator = cross(dir, ab);
        const Dual ax = Dual(a.x) - x, ay = Dual(a.y) - y;
        // Solves p + s dir = a + u ab for the distance s and the place u on the side. It meets the
        // side's whole line, so a kept rule also holds for points a little past the place it was
        // found for.
        distance[side] = (ax * ab.y - ay * ab.x) / denominator;
        const Dual u = (ax * dir.y - ay * dir.x) / denominator;
        // An odd half-edge runs from the bar's final node back, so its parameter is turned round
        // to count from the initial node.
        const Dual ratio = h % 2 == 0 ? u : Dual(1.0) - u;
        out.push_back({edges_[h / 2].bar, ratio, Dual(0.0)});
      }
      // With 1.5 ahead and 1 behind, the length is 2.5: the bar ahead takes 1 / 2.5 = 0.4 and the
      // one behind 0.6. The two parts are addressed from the back because out may already hold
      // others.
      const Dual length = distance[0] + distance[1];
      // Each end takes the part that the other end's distance gives it.
      out[out.size() - 2].fraction = distance[1] / length;
      out[out.size() - 1].fraction = distance[0] / length;
      return;
    }
    case PointRule::Kind::kNodes: {
      const Face& face = faces_[static_cast<size_t>(rule.index)];
      std::vector<PlanPoint> corners;
      std::vector<int32_t> nodes;
      for (size_t h : face.half_edges) {
        corners.push_back(origin(h));
        const Edge& e = edges_[h / 2];
        // The node at the half-edge's origin, in step with corners, so that weight k goes to node
        // k.
        nodes.push_back(h % 2 == 0 ? e.start : e.end);
      }
      const std::vector<Dual> w = shape_functions(corners, {x, y});
      for (size_t k = 0; k < nodes.size(); ++k) {
        const BarPoint at = ahead_at_node(nodes[k], sharing.travel);
        out.push_back({at.bar, Dual(at.ratio), w[k]});
      }
      return;
    }
  }
}

}  // namespace grelha
