// Finding the cells of a plan: the faces of its plane graph, walked with
// each face on the left of its edges.
#include "pictures/plan_cells.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace grelha {
namespace {

struct HalfEdge {
  int32_t from = 0, to = 0;
  double angle = 0.0;
  bool used = false;
};

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Whether the segments p1-p2 and q1-q2, which share no end node, meet.
bool segments_meet(const PlanNode& p1, const PlanNode& p2, const PlanNode& q1, const PlanNode& q2,
                   double tolerance) {
  const auto side = [](const PlanNode& a, const PlanNode& b, const PlanNode& c) {
    return cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
  };
  const double span =
      std::max({std::hypot(p2.x - p1.x, p2.y - p1.y), std::hypot(q2.x - q1.x, q2.y - q1.y)});
  const double eps = tolerance * span;
  const double d1 = side(q1, q2, p1), d2 = side(q1, q2, p2);
  const double d3 = side(p1, p2, q1), d4 = side(p1, p2, q2);
  const bool straddle_q = (d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps);
  const bool straddle_p = (d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps);
  if (straddle_p && straddle_q) return true;
  // A node of one lying on the other.
  const auto on = [&](const PlanNode& a, const PlanNode& b, const PlanNode& c, double d) {
    if (std::fabs(d) > eps) return false;
    const double t = ((c.x - a.x) * (b.x - a.x) + (c.y - a.y) * (b.y - a.y)) /
                     ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    return t > 1e-9 && t < 1.0 - 1e-9;
  };
  return on(q1, q2, p1, d1) || on(q1, q2, p2, d2) || on(p1, p2, q1, d3) || on(p1, p2, q2, d4);
}

// The first two bars that cross away from a common node, looked for among
// bars whose boxes overlap (sorted by their least x).
std::optional<std::pair<int32_t, int32_t>> first_crossing(const GridPlan& plan,
                                                          const std::vector<int32_t>& bars) {
  std::vector<int32_t> order = bars;
  const auto low_x = [&](int32_t b) {
    return std::min(plan.node(plan.bar(b).start).x, plan.node(plan.bar(b).end).x);
  };
  const auto high_x = [&](int32_t b) {
    return std::max(plan.node(plan.bar(b).start).x, plan.node(plan.bar(b).end).x);
  };
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return low_x(a) < low_x(b); });
  std::optional<std::pair<int32_t, int32_t>> found;
  for (size_t i = 0; i < order.size(); ++i) {
    const PlanBar& a = plan.bar(order[i]);
    for (size_t j = i + 1; j < order.size() && low_x(order[j]) <= high_x(order[i]); ++j) {
      const PlanBar& b = plan.bar(order[j]);
      if (a.start == b.start || a.start == b.end || a.end == b.start || a.end == b.end) continue;
      if (!segments_meet(plan.node(a.start), plan.node(a.end), plan.node(b.start), plan.node(b.end),
                         1e-9)) {
        continue;
      }
      const std::pair<int32_t, int32_t> pair{std::min(order[i], order[j]),
                                             std::max(order[i], order[j])};
      if (!found || pair < *found) found = pair;
    }
  }
  return found;
}

bool convex(const GridPlan& plan, const PlanCell& cell) {
  const size_t n = cell.nodes.size();
  for (size_t k = 0; k < n; ++k) {
    const PlanNode& a = plan.node(cell.nodes[k]);
    const PlanNode& b = plan.node(cell.nodes[(k + 1) % n]);
    const PlanNode& c = plan.node(cell.nodes[(k + 2) % n]);
    if (cross(b.x - a.x, b.y - a.y, c.x - b.x, c.y - b.y) < 0.0) return false;
  }
  return true;
}

// The ring cut into triangles by clipping ears (a corner whose triangle
// holds no other node of the ring).
void add_ears(const GridPlan& plan, size_t c, const PlanCell& cell,
              std::vector<CellTriangle>& out) {
  std::vector<int32_t> ring = cell.nodes;
  while (ring.size() > 3) {
    bool clipped = false;
    for (size_t k = 0; k < ring.size() && !clipped; ++k) {
      const size_t n = ring.size();
      const PlanNode& a = plan.node(ring[(k + n - 1) % n]);
      const PlanNode& b = plan.node(ring[k]);
      const PlanNode& d = plan.node(ring[(k + 1) % n]);
      if (cross(b.x - a.x, b.y - a.y, d.x - b.x, d.y - b.y) <= 0.0) continue;
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == k || j == (k + 1) % n || j == (k + n - 1) % n) continue;
        const PlanNode& p = plan.node(ring[j]);
        empty = !(cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y) > 0.0 &&
                  cross(d.x - b.x, d.y - b.y, p.x - b.x, p.y - b.y) > 0.0 &&
                  cross(a.x - d.x, a.y - d.y, p.x - d.x, p.y - d.y) > 0.0);
      }
      if (!empty) continue;
      out.push_back({c, {ring[(k + n - 1) % n], ring[k], ring[(k + 1) % n]}});
      ring.erase(ring.begin() + static_cast<long>(k));
      clipped = true;
    }
    if (!clipped) return;  // a ring that folds on itself: left undrawn
  }
  out.push_back({c, {ring[0], ring[1], ring[2]}});
}

}  // namespace

std::pair<double, double> cell_centre(const GridPlan& plan, const PlanCell& cell) {
  double x = 0.0, y = 0.0;
  for (int32_t n : cell.nodes) {
    x += plan.node(n).x;
    y += plan.node(n).y;
  }
  const auto count = static_cast<double>(cell.nodes.size());
  return {x / count, y / count};
}

namespace {

// The bars that join two defined nodes at two places, each pair of nodes
// once.
std::vector<int32_t> distinct_bars(const GridPlan& plan) {
  std::map<std::pair<int32_t, int32_t>, int32_t> joined;
  std::vector<int32_t> bars;
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const PlanBar& bar = plan.bar(b);
    if (bar.start == bar.end || !plan.node(bar.start).defined || !plan.node(bar.end).defined) {
      continue;
    }
    const PlanNode& p = plan.node(bar.start);
    const PlanNode& q = plan.node(bar.end);
    if (p.x == q.x && p.y == q.y) continue;
    const std::pair<int32_t, int32_t> key{std::min(bar.start, bar.end),
                                          std::max(bar.start, bar.end)};
    if (joined.emplace(key, b).second) bars.push_back(b);
  }
  return bars;
}

// The bounded faces of the plane graph: each half-edge walked with its
// face on the left, the faces that wind anticlockwise round some area and
// visit each node once kept (the outer face winds clockwise).
std::vector<PlanCell> faces(const GridPlan& plan, const std::vector<int32_t>& bars) {
  std::vector<HalfEdge> edges;
  std::vector<std::vector<size_t>> leaving(plan.nodes.size() + 1);
  for (int32_t b : bars) {
    const PlanBar& bar = plan.bar(b);
    for (const auto& [from, to] : {std::pair{bar.start, bar.end}, std::pair{bar.end, bar.start}}) {
      const PlanNode& p = plan.node(from);
      const PlanNode& q = plan.node(to);
      leaving[static_cast<size_t>(from)].push_back(edges.size());
      edges.push_back({from, to, std::atan2(q.y - p.y, q.x - p.x), false});
    }
  }
  for (std::vector<size_t>& out : leaving) {
    std::sort(out.begin(), out.end(),
              [&](size_t a, size_t b) { return edges[a].angle < edges[b].angle; });
  }
  // From u -> v, the face on the left goes on along the edge leaving v
  // next clockwise after v -> u.
  const auto next_edge = [&](const HalfEdge& e) {
    const std::vector<size_t>& out = leaving[static_cast<size_t>(e.to)];
    size_t back = 0;
    while (edges[out[back]].to != e.from) ++back;
    return out[(back + out.size() - 1) % out.size()];
  };
  std::vector<PlanCell> cells;
  for (size_t start = 0; start < edges.size(); ++start) {
    if (edges[start].used) continue;
    PlanCell cell;
    double area = 0.0;
    for (size_t e = start; !edges[e].used; e = next_edge(edges[e])) {
      edges[e].used = true;
      cell.nodes.push_back(edges[e].from);
      const PlanNode& p = plan.node(edges[e].from);
      const PlanNode& q = plan.node(edges[e].to);
      area += cross(p.x, p.y, q.x, q.y);
    }
    std::vector<int32_t> sorted = cell.nodes;
    std::sort(sorted.begin(), sorted.end());
    const bool simple = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    if (area > 0.0 && cell.nodes.size() >= 3 && simple) cells.push_back(std::move(cell));
  }
  return cells;
}

}  // namespace

PlanCells find_plan_cells(const GridPlan& plan) {
  PlanCells result;
  const std::vector<int32_t> bars = distinct_bars(plan);
  result.crossing = first_crossing(plan, bars);
  if (result.crossing) return result;
  result.cells = faces(plan, bars);
  for (size_t c = 0; c < result.cells.size(); ++c) {
    const PlanCell& cell = result.cells[c];
    if (!convex(plan, cell)) {
      add_ears(plan, c, cell, result.triangles);
      continue;
    }
    const size_t n = cell.nodes.size();
    for (size_t k = 0; k < n; ++k) {
      result.triangles.push_back({c, {cell.nodes[k], cell.nodes[(k + 1) % n], 0}});
    }
  }
  return result;
}

}  // namespace grelha
