// The sharing of area and line loads between the bars of the cells.
#include "deck/load_sharing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "run/check.h"

namespace grelha {
namespace {

double cross(PlanXY a, PlanXY b) { return a.x * b.y - a.y * b.x; }
PlanXY minus(PlanXY a, PlanXY b) { return {a.x - b.x, a.y - b.y}; }
double dot(PlanXY a, PlanXY b) { return a.x * b.x + a.y * b.y; }

// The extent of `shape` along the unit direction u from o: [least, most].
std::pair<double, double> extent_along(const Polygon& shape, PlanXY o, PlanXY u) {
  double least = std::numeric_limits<double>::infinity(), most = -least;
  for (const PlanXY& p : shape) {
    const double s = dot(minus(p, o), u);
    least = std::min(least, s);
    most = std::max(most, s);
  }
  return {least, most};
}

}  // namespace

LoadSharing::LoadSharing(const DeckMesh& mesh) : mesh_(mesh) {
  // Across the deck: along the transverse lines.
  const double t = mesh.kind == MeshKind::kOblique ? mesh.tangent : 0.0;
  const double norm = std::hypot(t, 1.0);
  across_ = {t / norm, 1.0 / norm};
  for (const MeshCell& c : mesh.cells) {
    Polygon p;
    for (size_t n : c.corners) p.push_back(mesh.nodes[n].at);
    cells_.push_back(std::move(p));
  }
}

// The two ends of the chord through `at` in `direction`, on bars, and the
// lever-rule weight of each; false when an end lies on a free edge.
bool LoadSharing::share_point(const MeshCell& cell, PlanXY at, PlanXY direction, Share (&ends)[2],
                              double (&weights)[2]) const {
  const Polygon& corners = cells_[static_cast<size_t>(&cell - mesh_.cells.data())];
  const size_t n = corners.size();
  const double tolerance = mesh_.tolerance();
  struct Hit {
    double lambda;  // at + lambda direction
    int bar;
  };
  std::vector<Hit> hits;
  for (size_t k = 0; k < n; ++k) {
    const PlanXY v = corners[k], e = minus(corners[(k + 1) % n], v);
    const double length = std::hypot(e.x, e.y), denominator = cross(direction, e);
    if (std::fabs(denominator) <= 1e-12 * length) continue;  // a side along the chord
    const double mu = cross(minus(v, at), direction) / denominator;
    if (mu * length < -tolerance || (mu - 1.0) * length > tolerance) continue;
    hits.push_back({cross(minus(v, at), e) / denominator, cell.sides[k]});
  }
  // Each end: the farthest meeting on its side of `at`; at a corner, where
  // two sides meet, the one that is a bar.
  Hit end[2] = {{0.0, -1}, {0.0, -1}};
  bool reached[2] = {false, false};
  for (const Hit& h : hits) {
    const int k = h.lambda < 0.0 ? 0 : 1;
    if (!reached[k] || std::fabs(h.lambda) > std::fabs(end[k].lambda) + tolerance ||
        (std::fabs(h.lambda) >= std::fabs(end[k].lambda) - tolerance && end[k].bar < 0)) {
      end[k] = h;
      reached[k] = true;
    }
  }
  if (end[0].bar < 0 || end[1].bar < 0) return false;
  for (int k = 0; k < 2; ++k) {
    const MeshBar& bar = mesh_.bars[static_cast<size_t>(end[k].bar)];
    const PlanXY p = mesh_.nodes[bar.start].at, pq = minus(mesh_.nodes[bar.end].at, p);
    const PlanXY hit{at.x + end[k].lambda * direction.x, at.y + end[k].lambda * direction.y};
    ends[k] = {static_cast<size_t>(end[k].bar),
               std::clamp(dot(minus(hit, p), pq) / dot(pq, pq), 0.0, 1.0)};
  }
  const double span = end[1].lambda - end[0].lambda;
  weights[0] = end[1].lambda / span;
  weights[1] = -end[0].lambda / span;
  return true;
}

void LoadSharing::place(const MeshCell& cell, PlanXY at, double force, const Polygon& extent) {
  Share ends[2];
  double weights[2];
  if (!share_point(cell, at, across_, ends, weights) &&
      !share_point(cell, at, {1.0, 0.0}, ends, weights)) {
    GRELHA_CHECK(false, "a cell of the deck with no two bars facing each other");
  }
  for (int k = 0; k < 2; ++k) {
    if (weights[k] == 0.0) continue;
    const MeshBar& bar = mesh_.bars[ends[k].bar];
    const PlanXY p = mesh_.nodes[bar.start].at, q = mesh_.nodes[bar.end].at;
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    const PlanXY u{(q.x - p.x) / length, (q.y - p.y) / length};
    const auto [least, most] = extent_along(extent, p, u);
    const double r = ends[k].ratio;
    const double half = std::min({r, 1.0 - r, (most - least) / (2.0 * length)});
    const double spread = half * length > mesh_.tolerance() ? half : 0.0;
    add(ends[k].bar, -force * weights[k], r - spread, r + spread);
  }
}

// `force` upwards, uniform from ratio `from` to `to` of the bar (at `from`
// when they are one).
void LoadSharing::add(size_t bar, double force, double from, double to) {
  // Ratios on a grid far finer than the data file's digits, so that the
  // shares of two cells on one stretch of a bar are told as one, and a
  // stretch from a bar's end starts at 0, not at a rounding residue.
  const auto snapped = [](double r) { return std::round(std::clamp(r, 0.0, 1.0) * 1e10) / 1e10; };
  from = snapped(from);
  to = snapped(to);
  const MeshBar& b = mesh_.bars[bar];
  const PlanXY p = mesh_.nodes[b.start].at, q = mesh_.nodes[b.end].at;
  const double stretch = (to - from) * std::hypot(q.x - p.x, q.y - p.y);
  loads_.push_back({bar, stretch > 0.0 ? force / stretch : force, to - from, from});
}

double LoadSharing::add_area(const Polygon& region, double q) {
  double covered = 0.0;
  for (size_t c = 0; c < cells_.size(); ++c) {
    const Polygon piece = clip_to_convex(region, cells_[c]);
    const AreaCentroid ac = area_and_centroid(piece);
    if (!(ac.area > 1e-12 * mesh_.cells[c].area)) continue;
    covered += ac.area;
    place(mesh_.cells[c], ac.centroid, q * ac.area, piece);
  }
  return covered;
}

double LoadSharing::add_line(PlanXY a, PlanXY b, double w) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const PlanXY u{(b.x - a.x) / length, (b.y - a.y) / length};
  const double tolerance = mesh_.tolerance();
  // The stretches that run along a bar load that bar directly.
  std::vector<std::pair<double, double>> on_bars;
  for (size_t k = 0; k < mesh_.bars.size(); ++k) {
    const PlanXY p = mesh_.nodes[mesh_.bars[k].start].at, q = mesh_.nodes[mesh_.bars[k].end].at;
    if (std::fabs(cross(u, minus(p, a))) > tolerance ||
        std::fabs(cross(u, minus(q, a))) > tolerance) {
      continue;
    }
    const double sp = dot(minus(p, a), u), sq = dot(minus(q, a), u);
    const double from = std::max(std::min(sp, sq), 0.0), to = std::min(std::max(sp, sq), length);
    if (to - from <= tolerance) continue;
    const double r0 = (from - sp) / (sq - sp), r1 = (to - sp) / (sq - sp);
    add(k, -w * (to - from), std::min(r0, r1), std::max(r0, r1));
    on_bars.emplace_back(from / length, to / length);
  }
  std::sort(on_bars.begin(), on_bars.end());
  double covered = 0.0;
  // The rest, cell by cell: each piece's resultant at its middle.
  double from = 0.0;
  on_bars.emplace_back(1.0, 1.0);
  for (const auto& [bar_from, bar_to] : on_bars) {
    if (bar_from * length > from * length + tolerance) {
      const PlanXY s = lerp(a, b, from), e = lerp(a, b, bar_from);
      for (size_t c = 0; c < cells_.size(); ++c) {
        const auto part = clip_segment(s, e, cells_[c], tolerance);
        if (!part) continue;
        const PlanXY p0 = lerp(s, e, part->first), p1 = lerp(s, e, part->second);
        const double piece = (part->second - part->first) * (bar_from - from) * length;
        covered += piece;
        place(mesh_.cells[c], lerp(p0, p1, 0.5), w * piece, {p0, p1});
      }
    }
    covered += std::max(0.0, (bar_to - std::max(bar_from, from)) * length);
    from = std::max(from, bar_to);
  }
  return covered;
}

std::vector<BarLoad> LoadSharing::loads() const {
  // One record per bar and stretch (as the data file's 4-byte ratios tell
  // them): the shares of neighbouring cells on a bar between them add up.
  std::map<std::tuple<size_t, float, float>, BarLoad> summed;
  for (const BarLoad& l : loads_) {
    const auto key = std::make_tuple(l.bar, static_cast<float>(l.start_ratio),
                                     static_cast<float>(l.length_ratio));
    const auto [it, fresh] = summed.emplace(key, l);
    if (!fresh) it->second.p += l.p;
  }
  std::vector<BarLoad> out;
  for (const auto& entry : summed) out.push_back(entry.second);
  return out;
}

}  // namespace grelha
