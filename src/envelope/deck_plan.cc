// The cells of the deck and the placing of loads on its bars.
//
// Inputs: the nodes and bars of a grid read by the program's geometry code.
// Storage: the bar axes, the faces of the plane graph they form (each a
// list of half-edges, found by walking every half-edge once and turning at
// each node to the next bar clockwise from the one arriving, so that the
// face keeps to the left), and a coarse grid of buckets for the look-ups.
// Failure modes: bars crossing away from a node make the faces meaningless;
// the constructor finds the first such pair and the caller refuses to
// place loads in cells then.
#include "envelope/deck_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "envelope/plan_geometry.h"

namespace grelha {
namespace {

using plan::cross;
using plan::distance_to_segment;
using plan::dot;
using plan::minus;
using plan::nearest_ratio;

// Strictly opposite signs in both tests mean that each segment separates the other's ends.
// Otherwise the shortest distance is reached at an end, so four point distances suffice. A mere
// touch also comes out as 0 this way: with (0,0)-(2,0) and (1,0)-(1,1), d1 is 0, and the end (1,0)
// lies at distance 0.
double segment_distance(PlanPoint a, PlanPoint b, PlanPoint c, PlanPoint d) {
  const double d1 = cross(minus(b, a), minus(c, a));
  const double d2 = cross(minus(b, a), minus(d, a));
  const double d3 = cross(minus(d, c), minus(a, c));
  const double d4 = cross(minus(d, c), minus(b, c));
  if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
      ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0))) {
    return 0.0;  // a proper crossing
  }
  return std::min({distance_to_segment(a, c, d), distance_to_segment(b, c, d),
                   distance_to_segment(c, a, b), distance_to_segment(d, a, b)});
}

// Even-odd test of p against the closed polygon.
bool inside_polygon(PlanPoint p, const std::vector<PlanPoint>& polygon) {
  bool inside = false;
  // j trails i by one vertex and starts at the last, so the closing side is tested too.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const PlanPoint a = polygon[i], b = polygon[j];
    // Only sides with ends on different sides of p's height pass, which keeps the division below
    // from meeting a horizontal side and counts a vertex at exactly p's height consistently.
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

// The bucket of a coordinate, `cells` buckets from it being 0: clamped
// while it is a double, since a point far off the deck (a wheel offset of
// 1e90) lies beyond every int.
int32_t bucket_index(double cells, int32_t count) {
  const double k = std::floor(cells);
  // Written as a negation so that a NaN also ends in bucket 0. With 10 buckets, -3.2 gives 0, 2.7
  // gives 2 and 1e90 gives 9.
  if (!(k > 0.0)) return 0;
  if (k >= static_cast<double>(count - 1)) return count - 1;
  return static_cast<int32_t>(k);
}

}  // namespace

int32_t DeckPlan::Buckets::column(double x) const { return bucket_index((x - x0) / size, columns); }
int32_t DeckPlan::Buckets::row(double y) const { return bucket_index((y - y0) / size, rows); }

// Builds everything the look-ups read. Only bars with two defined, distinct nodes become edges.
// They are added in rising bar number, so a lower edge index also means a lower bar.
DeckPlan::DeckPlan(const GridPlan& plan) {
  nodes_.resize(plan.nodes.size());
  leaving_.resize(plan.nodes.size());
  arriving_.resize(plan.nodes.size());
  for (size_t n = 0; n < plan.nodes.size(); ++n) nodes_[n] = {plan.nodes[n].x, plan.nodes[n].y};
  double x0 = std::numeric_limits<double>::max(), y0 = x0;
  double x1 = -x0, y1 = -x0;
  // Indexed by bar number, from 1; the largest size_t marks a bar that has no edge.
  edge_of_bar_.assign(static_cast<size_t>(plan.bar_count()) + 1,
                      std::numeric_limits<size_t>::max());
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const PlanBar& bar = plan.bar(b);
    if (bar.start < 1 || bar.end < 1 || bar.start > plan.node_count() ||
        bar.end > plan.node_count() || !plan.node(bar.start).defined ||
        !plan.node(bar.end).defined) {
      continue;
    }
    Edge e{b, bar.start, bar.end, nodes_[static_cast<size_t>(bar.start - 1)],
           nodes_[static_cast<size_t>(bar.end - 1)]};
    // A bar without length has no direction: its angle would be meaningless, and the lever rule
    // would divide by its zero length.
    if (e.p.x == e.q.x && e.p.y == e.q.y) continue;
    edges_.push_back(e);
    edge_of_bar_[static_cast<size_t>(b)] = edges_.size() - 1;
    // Filled only for the bars kept, so each end of an edge has at least one bar in one of its two
    // lists, which at_node relies on.
    leaving_[static_cast<size_t>(bar.start - 1)].push_back(b);
    arriving_[static_cast<size_t>(bar.end - 1)].push_back(b);
    for (const PlanPoint& p : {e.p, e.q}) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  // Without edges the buckets are never sized; edges_near and cell_of test for this before they
  // touch them.
  if (edges_.empty()) return;
  const double extent = std::max(x1 - x0, y1 - y0);
  tolerance_ = 1e-6 * extent;
  buckets_.x0 = x0;
  buckets_.y0 = y0;
  // The lower bound on the area keeps the bucket size above zero when all bars lie on one line. A
  // 40 by 10 deck with 100 bars gives an area of 400, buckets of 2 * sqrt(4) = 4, and so 11
  // columns and 3 rows.
  const double area = std::max((x1 - x0) * (y1 - y0), extent * extent * 1e-4);
  buckets_.size = 2.0 * std::sqrt(area / static_cast<double>(edges_.size()));
  // The extra one holds the far edge of the deck. Where the cap of 4096 cuts in, bucket_index puts
  // everything beyond into the last bucket, so nothing is lost from the look-ups.
  buckets_.columns = std::min(4096, static_cast<int32_t>((x1 - x0) / buckets_.size) + 1);
  buckets_.rows = std::min(4096, static_cast<int32_t>((y1 - y0) / buckets_.size) + 1);
  // The order matters: the buckets list the faces, and the search for crossings reads the buckets.
  find_faces();
  index_buckets();
  find_crossing();
}

// Half-edge 2e runs along edge e from start to end and 2e + 1 runs back, so h / 2 is the edge and
// h ^ 1 the same bar the other way.
PlanPoint DeckPlan::origin(size_t h) const {
  const Edge& e = edges_[h / 2];
  return h % 2 == 0 ? e.p : e.q;
}
PlanPoint DeckPlan::target(size_t h) const {
  const Edge& e = edges_[h / 2];
  return h % 2 == 0 ? e.q : e.p;
}

// Walks the faces by following `next` from half-edge to half-edge, keeping those with a positive
// area. Each half-edge belongs to exactly one walk.
void DeckPlan::find_faces() {
  // The half-edges leaving each node, by angle.
  std::vector<std::vector<size_t>> out(nodes_.size());
  for (size_t e = 0; e < edges_.size(); ++e) {
    out[static_cast<size_t>(edges_[e].start - 1)].push_back(2 * e);
    out[static_cast<size_t>(edges_[e].end - 1)].push_back(2 * e + 1);
  }
  std::vector<double> angle(2 * edges_.size());
  for (size_t h = 0; h < angle.size(); ++h) {
    const PlanPoint d = minus(target(h), origin(h));
    angle[h] = std::atan2(d.y, d.x);
  }
  std::vector<size_t> place(angle.size());
  for (std::vector<size_t>& list : out) {
    std::sort(list.begin(), list.end(), [&](size_t a, size_t b) {
      return angle[a] < angle[b] || (angle[a] == angle[b] && a < b);
    });
    // The position of each half-edge in its node's list, so that `next` finds its reverse without
    // a search.
    for (size_t k = 0; k < list.size(); ++k) place[list[k]] = k;
  }
  // The entry before the reverse half-edge, in rising angle, is the next one clockwise. Arriving
  // eastwards at a node with bars at -90, 0, 90 and 180 degrees, the way back is 180 and the walk
  // goes on at 90, a left turn. At a dead end the list has one entry and the walk returns along
  // the same bar.
  const auto next = [&](size_t h) {
    const Edge& e = edges_[h / 2];
    const std::vector<size_t>& list = out[static_cast<size_t>((h % 2 == 0 ? e.end : e.start) - 1)];
    const size_t back = place[h ^ 1];
    return list[(back + list.size() - 1) % list.size()];
  };
  // The tolerance is a millionth of the extent, so this is 1e-12 of the extent squared: 1e-8 for a
  // deck 100 long.
  const double smallest = 1e-12 * std::pow(tolerance_ * 1e6, 2);
  std::vector<bool> seen(angle.size(), false);
  for (size_t first = 0; first < angle.size(); ++first) {
    if (seen[first]) continue;
    Face f;
    for (size_t h = first; !seen[h]; h = next(h)) {
      seen[h] = true;
      f.half_edges.push_back(h);
      // The shoelace sum: positive for a walk counterclockwise, negative for one around the
      // outside, and nothing in total for a bar walked both ways.
      f.area += 0.5 * cross(origin(h), target(h));
    }
    if (f.area <= smallest) continue;  // an outer boundary, or a sliver
    f.box = {origin(first).x, origin(first).y, origin(first).x, origin(first).y};
    for (size_t h : f.half_edges) {
      const PlanPoint p = origin(h);
      f.box = {std::min(f.box.x0, p.x), std::min(f.box.y0, p.y), std::max(f.box.x1, p.x),
               std::max(f.box.y1, p.y)};
    }
    faces_.push_back(std::move(f));
  }
}

DeckPlan::Box DeckPlan::edge_box(const Edge& e) const {
  return {std::min(e.p.x, e.q.x), std::min(e.p.y, e.q.y), std::max(e.p.x, e.q.x),
          std::max(e.p.y, e.q.y)};
}

void DeckPlan::index_buckets() {
  const size_t count = static_cast<size_t>(buckets_.columns) * static_cast<size_t>(buckets_.rows);
  buckets_.edges.assign(count, {});
  buckets_.faces.assign(count, {});
  // Lists an item in every bucket that its box, widened by the tolerance, touches. One bucket is
  // therefore enough to find the faces around a point.
  const auto add = [&](std::vector<std::vector<size_t>>& lists, const Box& b, size_t item) {
    const double m = tolerance_;
    for (int32_t r = buckets_.row(b.y0 - m); r <= buckets_.row(b.y1 + m); ++r) {
      for (int32_t c = buckets_.column(b.x0 - m); c <= buckets_.column(b.x1 + m); ++c) {
        lists[static_cast<size_t>(r) * static_cast<size_t>(buckets_.columns) +
              static_cast<size_t>(c)]
            .push_back(item);
      }
    }
  };
  for (size_t e = 0; e < edges_.size(); ++e) add(buckets_.edges, edge_box(edges_[e]), e);
  for (size_t f = 0; f < faces_.size(); ++f) add(buckets_.faces, faces_[f].box, f);
}

// Two edges within the tolerance of each other share a bucket, because their boxes were widened,
// so only pairs within a bucket are compared.
void DeckPlan::find_crossing() {
  for (const std::vector<size_t>& list : buckets_.edges) {
    for (size_t i = 0; i < list.size(); ++i) {
      for (size_t j = i + 1; j < list.size(); ++j) {
        const Edge& a = edges_[list[i]];
        const Edge& b = edges_[list[j]];
        // Bars that share a node are at distance 0 there by design and would all be reported.
        if (a.start == b.start || a.start == b.end || a.end == b.start || a.end == b.end) continue;
        if (segment_distance(a.p, a.q, b.p, b.q) <= tolerance_) {
          const std::pair<int32_t, int32_t> pair{std::min(a.bar, b.bar), std::max(a.bar, b.bar)};
          // Keeping the lowest pair makes the result independent of the bucket order and of pairs
          // met in several buckets.
          if (!crossing_ || pair < *crossing_) crossing_ = pair;
        }
      }
    }
  }
}

// Gives candidates only, which the callers still measure. An edge listed in several buckets
// appears once, and the rising order lets `cut` take the lowest bar first.
std::vector<size_t> DeckPlan::edges_near(const Box& b) const {
  std::vector<size_t> found;
  if (edges_.empty()) return found;
  const double m = tolerance_;
  for (int32_t r = buckets_.row(b.y0 - m); r <= buckets_.row(b.y1 + m); ++r) {
    for (int32_t c = buckets_.column(b.x0 - m); c <= buckets_.column(b.x1 + m); ++c) {
      const auto& list =
          buckets_.edges[static_cast<size_t>(r) * static_cast<size_t>(buckets_.columns) +
                         static_cast<size_t>(c)];
      found.insert(found.end(), list.begin(), list.end());
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// Names a node by one fixed bar, the first leaving it or else the first arriving, so that loads
// reaching the node from different bars get the same bar and ratio. The node must have an edge.
BarPoint DeckPlan::at_node(int32_t node) const {
  const auto& leaving = leaving_[static_cast<size_t>(node - 1)];
  if (!leaving.empty()) return {leaving.front(), 0.0};
  return {arriving_[static_cast<size_t>(node - 1)].front(), 1.0};
}

BarPoint DeckPlan::bar_point(size_t edge, double ratio) const {
  const Edge& e = edges_[edge];
  const double length = std::hypot(e.q.x - e.p.x, e.q.y - e.p.y);
  ratio = std::clamp(ratio, 0.0, 1.0);
  // Compared as a length, not a ratio, so the snap to a node reaches equally far on short and long
  // bars.
  if (ratio * length <= tolerance_) return at_node(e.start);
  if ((1.0 - ratio) * length <= tolerance_) return at_node(e.end);
  return {e.bar, ratio};
}

std::optional<BarPoint> DeckPlan::on_bar(PlanPoint p) const {
  std::optional<BarPoint> best;
  // Starting at the tolerance rejects farther bars with the same test that picks the nearest one.
  double nearest = tolerance_;
  for (size_t e : edges_near({p.x, p.y, p.x, p.y})) {
    const double d = distance_to_segment(p, edges_[e].p, edges_[e].q);
    if (d <= nearest) {
      // Of bars at the same distance (meeting at a node), the lowest.
      if (best && d == nearest && edges_[e].bar > best->bar) continue;
      nearest = d;
      best = bar_point(e, nearest_ratio(p, edges_[e].p, edges_[e].q));
    }
  }
  return best;
}

// Points off the deck are clamped into a border bucket, and the box test then drops them.
const DeckPlan::Face* DeckPlan::cell_of(PlanPoint p) const {
  if (edges_.empty()) return nullptr;
  const auto& list =
      buckets_
          .faces[static_cast<size_t>(buckets_.row(p.y)) * static_cast<size_t>(buckets_.columns) +
                 static_cast<size_t>(buckets_.column(p.x))];
  const Face* found = nullptr;
  for (size_t f : list) {
    const Face& face = faces_[f];
    if (!face.box.contains(p, 0.0)) continue;
    // When one cell lies within another, as with a separate group of bars inside a larger cell,
    // both contain p and the smaller one is wanted.
    if (found != nullptr && found->area <= face.area) continue;
    std::vector<PlanPoint> polygon;
    for (size_t h : face.half_edges) polygon.push_back(origin(h));
    if (inside_polygon(p, polygon)) found = &face;
  }
  return found;
}

// Solves p + t d = a + u ab by cross products. As d has length 1, t is a distance. From (1,1)
// along (1,0) to the side (4,0)-(4,2), the denominator is 2, t = 6 / 2 = 3 and u = 0.5. With no
// hit, the distance stays at the largest double.
DeckPlan::RayHit DeckPlan::first_hit(const Face& face, PlanPoint p, PlanPoint d) const {
  RayHit best{0, 0.0, std::numeric_limits<double>::max()};
  for (size_t h : face.half_edges) {
    const PlanPoint a = origin(h), ab = minus(target(h), a);
    const double denominator = cross(d, ab);
    if (std::fabs(denominator) <= 1e-12 * std::hypot(ab.x, ab.y)) continue;  // parallel
    const double t = cross(minus(a, p), ab) / denominator;
    const double u = cross(minus(a, p), d) / denominator;
    // The slack on u keeps a ray through a corner from slipping between the two sides that meet
    // there.
    if (t > 0.0 && u >= -1e-12 && u <= 1.0 + 1e-12 && t < best.distance) best = {h, u, t};
  }
  return best;
}

// Tries the chords through p parallel to the cell's sides and carries the load along the shortest.
// p must lie inside the cell, off its bars.
PointPlacement DeckPlan::lever_rule(const Face& face, PlanPoint p) const {
  using Hit = RayHit;
  const auto hit = [&](PlanPoint d) { return first_hit(face, p, d); };
  std::vector<PlanPoint> directions;
  for (size_t h : face.half_edges) {
    PlanPoint d = minus(target(h), origin(h));
    const double length = std::hypot(d.x, d.y);
    d = {d.x / length, d.y / length};
    // The cross product also vanishes for opposite directions, so parallel sides are tried once;
    // both ways along the line are cast below.
    const bool known = std::any_of(directions.begin(), directions.end(),
                                   [&](PlanPoint o) { return std::fabs(cross(o, d)) < 1e-9; });
    if (!known) directions.push_back(d);
  }
  std::optional<std::pair<Hit, Hit>> chord;
  for (const PlanPoint& d : directions) {
    const Hit ahead = hit(d);
    const Hit behind = hit({-d.x, -d.y});
    if (ahead.distance == std::numeric_limits<double>::max() ||
        behind.distance == std::numeric_limits<double>::max()) {
      continue;
    }
    const double length = ahead.distance + behind.distance;
    // A later chord must be shorter by more than rounding, so that in a near tie, such as the
    // middle of a square cell, the first direction stays.
    if (!chord || length < (chord->first.distance + chord->second.distance) * (1.0 - 1e-9)) {
      chord = {ahead, behind};
    }
  }
  if (!chord) throw std::logic_error("no chord of a cell through a point inside it");
  const auto point_of = [&](const Hit& h) {
    // An odd half-edge runs against its bar, so 0.25 along it is 0.75 along the bar.
    const double ratio = h.half_edge % 2 == 0 ? h.along : 1.0 - h.along;
    return bar_point(h.half_edge / 2, ratio);
  };
  // With p at 1 from the end ahead and 3 from the one behind, the shares are 3/4 and 1/4; they add
  // up to 1.
  const double length = chord->first.distance + chord->second.distance;
  PointPlacement placement;
  placement.landing = Landing::kInCell;
  // The lever rule: each end takes the part of the load that the other
  // end's distance from p gives it.
  placement.shares.push_back({point_of(chord->first), chord->second.distance / length});
  placement.shares.push_back({point_of(chord->second), chord->first.distance / length});
  return placement;
}

// Bars go first: a point within the tolerance of one gives it the whole load, and the lever rule
// sees only points clear of the sides. A point on no bar and in no cell gets no shares.
PointPlacement DeckPlan::place(PlanPoint p) const {
  PointPlacement placement;
  if (const std::optional<BarPoint> at = on_bar(p)) {
    placement.landing = Landing::kOnBar;
    placement.shares.push_back({*at, 1.0});
    return placement;
  }
  if (const Face* face = cell_of(p)) return lever_rule(*face, p);
  return placement;
}

// Splits a-b wherever it meets a bar, into pieces that cover 0 to 1 without gaps, and marks those
// that run along a bar.
std::vector<SegmentPiece> DeckPlan::cut(PlanPoint a, PlanPoint b) const {
  const PlanPoint ab = minus(b, a);
  const double length = std::hypot(ab.x, ab.y);
  // A segment that is a point has nothing to cut (every edge would lie
  // along it, at 0 / 0).
  if (!(length > 0.0)) return {};
  std::vector<double> cuts{0.0, 1.0};
  const Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  const std::vector<size_t> near = edges_near(box);
  // The cross product is the distance from the line times the length, hence the length on the
  // right as well.
  const auto on_line = [&](PlanPoint p) {
    return std::fabs(cross(ab, minus(p, a))) <= tolerance_ * length;
  };
  for (size_t e : near) {
    const Edge& edge = edges_[e];
    if (on_line(edge.p) && on_line(edge.q)) {  // along the segment's line
      for (const PlanPoint& p : {edge.p, edge.q})
        cuts.push_back(dot(minus(p, a), ab) / length / length);  // no square to underflow
      continue;
    }
    const PlanPoint pq = minus(edge.q, edge.p);
    const double denominator = cross(ab, pq);
    if (denominator == 0.0) continue;
    // t is the place along a-b and u the place along the bar. A t outside 0 to 1 may be added
    // here, since the filter below drops it.
    const double t = cross(minus(edge.p, a), pq) / denominator;
    const double u = cross(minus(edge.p, a), ab) / denominator;
    if (u >= -1e-12 && u <= 1.0 + 1e-12) cuts.push_back(t);
  }
  const double merge = length > 0.0 ? tolerance_ / length : 1.0;
  std::sort(cuts.begin(), cuts.end());
  std::vector<double> kept;
  // 0 always passes, so `kept` is never empty. With merge 1e-6, the cuts 0, 0.5, 0.9999999 and 1
  // keep the first three, and the last of them is then moved to 1.
  for (double t : cuts) {
    if (t < 0.0 || t > 1.0) continue;
    if (!kept.empty() && t - kept.back() <= merge) continue;
    kept.push_back(t);
  }
  if (kept.size() == 1) kept.insert(kept.begin(), 0.0);  // shorter than the tolerance: whole
  if (kept.back() < 1.0) kept.back() = 1.0;              // the last cut merged into the end
  std::vector<SegmentPiece> pieces;
  for (size_t k = 0; k + 1 < kept.size(); ++k) {
    SegmentPiece piece{kept[k], kept[k + 1], std::nullopt, 0.0};
    const PlanPoint p0{a.x + piece.t0 * ab.x, a.y + piece.t0 * ab.y};
    const PlanPoint p1{a.x + piece.t1 * ab.x, a.y + piece.t1 * ab.y};
    for (size_t e : near) {
      const Edge& edge = edges_[e];
      // Piece and bar are both straight, so two ends within the tolerance put the whole piece
      // there.
      if (distance_to_segment(p0, edge.p, edge.q) <= tolerance_ &&
          distance_to_segment(p1, edge.p, edge.q) <= tolerance_) {
        // Both ratios refer to this same bar, so the ends are not passed through bar_point, which
        // could name another bar at a node. They fall from one to the other when a-b runs against
        // the bar.
        piece.along_from = BarPoint{edge.bar, nearest_ratio(p0, edge.p, edge.q)};
        piece.along_to = nearest_ratio(p1, edge.p, edge.q);
        break;
      }
    }
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace grelha
