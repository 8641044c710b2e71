// The kerb lines of a strip: sections, widths and the checks of the shapes.
#include "traffic/kerb_lines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "run/keyword_lines.h"

namespace grelha {
namespace {

// A kerb's offset at s: its end offsets beyond its ends, linear between
// points, and at an edge across the traffic (points of equal s) the lower
// (least) or the upper offset.
double kerb_at(const std::vector<KerbPoint>& k, double s, bool least) {
  if (s <= k.front().s) return k.front().t;
  if (s >= k.back().s) return k.back().t;
  double value = 0.0;
  bool found = false;
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    const KerbPoint &a = k[i], &b = k[i + 1];
    if (!(a.s <= s && s <= b.s)) continue;
    const double v = a.s == b.s ? (least ? std::min(a.t, b.t) : std::max(a.t, b.t))
                                : a.t + (b.t - a.t) * (s - a.s) / (b.s - a.s);
    value = !found ? v : (least ? std::min(value, v) : std::max(value, v));
    found = true;
  }
  return value;
}

// The stations where a function of the kerbs may take its extremes over s0
// to s1: the ends and every bend between them.
std::vector<double> stations(const KerbLines& k, double s0, double s1) {
  std::vector<double> s{s0, s1};
  for (double b : k.breaks()) {
    if (b > s0 && b < s1) s.push_back(b);
  }
  return s;
}

double extreme(const KerbLines& k, double s0, double s1, bool largest,
               const std::function<double(double)>& f) {
  double v = f(s0);
  for (double s : stations(k, s0, s1)) v = largest ? std::max(v, f(s)) : std::min(v, f(s));
  return v;
}

double cross(KerbPoint o, KerbPoint a, KerbPoint b) {
  return (a.s - o.s) * (b.t - o.t) - (a.t - o.t) * (b.s - o.s);
}

bool on_segment(KerbPoint p, KerbPoint a, KerbPoint b) {
  return std::min(a.s, b.s) <= p.s && p.s <= std::max(a.s, b.s) && std::min(a.t, b.t) <= p.t &&
         p.t <= std::max(a.t, b.t);
}

int sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

// Whether segments ab and cd share a point.
bool segments_meet(KerbPoint a, KerbPoint b, KerbPoint c, KerbPoint d) {
  const int d1 = sign(cross(c, d, a)), d2 = sign(cross(c, d, b));
  const int d3 = sign(cross(a, b, c)), d4 = sign(cross(a, b, d));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && on_segment(a, c, d)) || (d2 == 0 && on_segment(b, c, d)) ||
         (d3 == 0 && on_segment(c, a, b)) || (d4 == 0 && on_segment(d, a, b));
}

double signed_area(const std::vector<KerbPoint>& p) {
  double a = 0.0;
  for (size_t i = 0; i < p.size(); ++i) {
    const KerbPoint &u = p[i], &v = p[(i + 1) % p.size()];
    a += u.s * v.t - v.s * u.t;
  }
  return 0.5 * a;
}

}  // namespace

double KerbLines::right_at(double s) const { return kerb_at(right, s, true); }
double KerbLines::left_at(double s) const { return kerb_at(left, s, false); }

std::vector<double> KerbLines::breaks() const {
  std::vector<double> s;
  for (const KerbPoint& p : right) s.push_back(p.s);
  for (const KerbPoint& p : left) s.push_back(p.s);
  std::sort(s.begin(), s.end());
  s.erase(std::unique(s.begin(), s.end()), s.end());
  return s;
}

double KerbLines::narrowest(double s0, double s1) const {
  return extreme(*this, s0, s1, false, [&](double s) { return left_at(s) - right_at(s); });
}
double KerbLines::widest(double s0, double s1) const {
  return extreme(*this, s0, s1, true, [&](double s) { return left_at(s) - right_at(s); });
}
double KerbLines::least_right(double s0, double s1) const {
  return extreme(*this, s0, s1, false, [&](double s) { return right_at(s); });
}
double KerbLines::most_left(double s0, double s1) const {
  return extreme(*this, s0, s1, true, [&](double s) { return left_at(s); });
}

KerbLines straight_kerbs(double from, double to) {
  KerbLines k;
  k.right = {{0.0, from}};
  k.left = {{0.0, to}};
  return k;
}

std::string polygon_outline_fault(const std::vector<KerbPoint>& p) {
  const size_t n = p.size();
  if (n < 3) return "a polygon needs 3 vertices at least";
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (p[i].s == p[j].s && p[i].t == p[j].t) {
        return "vertex " + std::to_string(j + 1) + " repeats vertex " + std::to_string(i + 1);
      }
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const KerbPoint a = p[i], b = p[(i + 1) % n];
    for (size_t j = i + 1; j < n; ++j) {
      const KerbPoint c = p[j], d = p[(j + 1) % n];
      const bool after = j == i + 1, before = (j + 1) % n == i;
      if (after || before) {
        // Neighbours share a vertex; they cross where one folds back on
        // the other.
        const KerbPoint v = after ? b : a, u = after ? a : b, w = after ? d : c;
        if (cross(v, u, w) == 0.0 && (u.s - v.s) * (w.s - v.s) + (u.t - v.t) * (w.t - v.t) > 0.0) {
          return "edges " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " overlap";
        }
        continue;
      }
      if (segments_meet(a, b, c, d)) {
        return "edges " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " cross";
      }
    }
  }
  if (signed_area(p) == 0.0) return "the polygon holds no area";
  return "";
}

std::string polygon_kerbs(const std::vector<KerbPoint>& xy, double dx, double dy,
                          KerbLines& kerbs) {
  std::vector<KerbPoint> p;
  for (const KerbPoint& v : xy) p.push_back({v.s * dx + v.t * dy, -v.s * dy + v.t * dx});
  for (const KerbPoint& v : p) {
    if (!std::isfinite(v.s) || !std::isfinite(v.t)) return "its coordinates are too large";
  }
  const double area = signed_area(p);
  if (!std::isfinite(area)) return "its coordinates are too large";
  if (area < 0.0) std::reverse(p.begin(), p.end());
  const auto before = [](KerbPoint a, KerbPoint b) {
    return a.s < b.s || (a.s == b.s && a.t < b.t);
  };
  size_t first = 0, last = 0;
  for (size_t i = 1; i < p.size(); ++i) {
    if (before(p[i], p[first])) first = i;
    if (before(p[last], p[i])) last = i;
  }
  // Counter-clockwise, the boundary runs from the first point along the
  // lower chain to the last and back along the upper one.
  std::vector<KerbPoint> lower, upper;
  for (size_t i = first;; i = (i + 1) % p.size()) {
    lower.push_back(p[i]);
    if (i == last) break;
  }
  for (size_t i = last;; i = (i + 1) % p.size()) {
    upper.push_back(p[i]);
    if (i == first) break;
  }
  std::reverse(upper.begin(), upper.end());
  for (const std::vector<KerbPoint>* chain : {&lower, &upper}) {
    for (size_t i = 1; i < chain->size(); ++i) {
      if ((*chain)[i].s < (*chain)[i - 1].s) {
        return "its section across the traffic is not one interval (near s = " +
               number_text((*chain)[i - 1].s) + ")";
      }
    }
  }
  // The edges across the traffic at the two ends belong to the section
  // there, not to the kerbs beyond.
  while (lower.size() > 1 && lower[lower.size() - 2].s == lower.back().s) lower.pop_back();
  while (upper.size() > 1 && upper[1].s == upper.front().s) upper.erase(upper.begin());
  kerbs.right = lower;
  kerbs.left = upper;
  return "";
}

bool kerbs_cross(const KerbLines& k, double& at_s) {
  const std::vector<double> b = k.breaks();
  std::vector<double> s = b;
  for (size_t i = 0; i + 1 < b.size(); ++i) s.push_back(0.5 * (b[i] + b[i + 1]));
  std::sort(s.begin(), s.end());
  for (double x : s) {
    const double lo = k.right_at(x), hi = k.left_at(x);
    if (!(hi > lo)) {
      at_s = x;
      return true;
    }
  }
  return false;
}

bool strips_overlap(const KerbLines& a, const KerbLines& b, double& at_s) {
  std::vector<double> br = a.breaks();
  const std::vector<double> more = b.breaks();
  br.insert(br.end(), more.begin(), more.end());
  std::sort(br.begin(), br.end());
  br.erase(std::unique(br.begin(), br.end()), br.end());
  const auto shared = [&](double s) {
    return std::min(a.left_at(s), b.left_at(s)) - std::max(a.right_at(s), b.right_at(s));
  };
  const auto scale = [&](double s) {
    return 1e-9 * (1.0 + std::fabs(a.left_at(s)) + std::fabs(b.left_at(s)) +
                   std::fabs(a.right_at(s)) + std::fabs(b.right_at(s)));
  };
  // Between two bends every kerb is linear and the shared width concave:
  // its largest value is at an end or where two kerbs of a side cross.
  std::vector<double> candidates = br;
  for (size_t i = 0; i + 1 < br.size(); ++i) {
    const double s0 = br[i], s1 = br[i + 1], e = 1e-9 * (s1 - s0);
    candidates.push_back(s0 + e);
    candidates.push_back(s1 - e);
    for (int side = 0; side < 2; ++side) {
      const auto gap = [&](double s) {
        return side == 0 ? a.left_at(s) - b.left_at(s) : a.right_at(s) - b.right_at(s);
      };
      const double g0 = gap(s0 + e), g1 = gap(s1 - e);
      if (g0 * g1 < 0.0) candidates.push_back(s0 + e + (s1 - s0 - 2.0 * e) * g0 / (g0 - g1));
    }
  }
  // The bends first: a station there reads better in a message.
  std::sort(candidates.begin() + static_cast<std::ptrdiff_t>(br.size()), candidates.end());
  for (double s : candidates) {
    if (shared(s) > scale(s)) {
      at_s = s;
      return true;
    }
  }
  return false;
}

}  // namespace grelha
