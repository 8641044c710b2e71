// A vehicle on its lane as a moving load of the influence search.
//
// Inputs: the deck's plan, the vehicle, the lane, the offset across it and
// the sharing rule.
// Storage: the wheels, the uniform loads, and the pieces of the lane's axis
// between its crossings with bars (fixed in plan: a uniform load slides
// along them).
// Algorithm: the axis of the uniform loads is cut once, in plan, into
// stretches along a bar or inside a cell under one sharing rule (each
// change of rule found by bisection between samples a thirty-second of a
// typical bar apart); a uniform load's part on a cell stretch is
// integrated exactly: under the lever rule across a chord of constant
// length it is a load varying linearly along each of the two bars, under
// any other rule it is integrated by Gauss-Legendre at four points, each
// shared as a wheel.  Breakpoints are found where a load's sharing
// changes: the crossings of every wheel's track with every bar (the edges
// of the band of a millionth of the deck's size that counts as on the bar)
// and the nodes passed along a bar, the uniform loads' ends at the ends of
// the axis' stretches, and between these and samples an eighth of a
// typical bar apart, every change of a wheel's sharing found by bisection.
// Failure modes: a change of sharing that comes and goes again between two
// samples is not seen (a sliver of a cell narrower than the samples).
#include "envelope/lane_track.h"

#include <algorithm>
#include <cmath>

#include "envelope/plan_geometry.h"
#include "envelope/vehicle_positions.h"
#include "influence/parallel_for.h"

namespace grelha {
namespace {

using plan::cross;
using plan::dot;
using plan::minus;

}  // namespace

LaneTrack::LaneTrack(const DeckPlan& deck, const Vehicle& vehicle, const Lane& lane, double offset,
                     const Sharing& sharing, int32_t threads)
    : deck_(deck),
      lane_(lane),
      wheels_(vehicle.wheels),
      offset_(offset),
      sharing_(sharing),
      threads_(std::max<int32_t>(1, threads)) {
  sharing_.travel = {lane.dx, lane.dy};
  std::vector<double> lengths;
  for (const DeckPlan::Axis& a : deck.axes())
    lengths.push_back(std::hypot(a.q.x - a.p.x, a.q.y - a.p.y));
  if (!lengths.empty()) {
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    resolution_ = lengths[lengths.size() / 2] / 8.0;
  }
  for (const UniformLoad& u : vehicle.uniforms) uniforms_.push_back({u.load, u.from, u.to});
  double lo = lane.from, hi = lane.to;
  for (const Uniform& u : uniforms_) {
    lo = std::min(lo, lane.from + u.from);
    hi = std::max(hi, lane.to + u.to);
  }
  if (!uniforms_.empty() && hi > lo) {
    const PlanPoint a = point(lo, offset_), b = point(hi, offset_);
    for (const SegmentPiece& piece : deck.cut(a, b)) {
      AxisPiece p;
      p.d0 = lo + piece.t0 * (hi - lo);
      p.d1 = lo + piece.t1 * (hi - lo);
      if (piece.along_from) {
        p.bar = piece.along_from->bar;
        p.r0 = piece.along_from->ratio;
        p.r1 = piece.along_to;
        axis_.push_back(p);
      } else {
        cut_cell_piece(p);
      }
    }
  }
}

void LaneTrack::cut_cell_piece(const AxisPiece& piece) {
  // The rule sampled along the stretch, each change found by bisection:
  // the stretches of one rule are fixed in plan, whatever the position.
  const double span = piece.d1 - piece.d0;
  const double eps = 1e-13 * std::max(1.0, std::fabs(piece.d1));
  const auto rule = [&](double d) { return deck_.rule_at(point(d, offset_), sharing_); };
  const int samples = static_cast<int>(std::min(1000.0, std::max(8.0, span / (resolution_ / 4.0))));
  std::vector<double> cuts{piece.d0};
  PointRule previous = rule(piece.d0 + 0.5 * span / samples);
  for (int k = 1; k < samples; ++k) {
    const double d = piece.d0 + span * (k + 0.5) / samples;
    PointRule next = rule(d);
    double lo = d - span / samples;
    for (int changes = 0; next != previous && changes < 64; ++changes) {
      // The first change after lo.
      double a = lo, b = d;
      while (b - a > eps) {
        const double m = 0.5 * (a + b);
        (rule(m) == previous ? a : b) = m;
      }
      cuts.push_back(b);
      previous = rule(std::min(d, b + eps));
      lo = b;
    }
    previous = next;
  }
  cuts.push_back(piece.d1);
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    AxisPiece p;
    p.d0 = cuts[k];
    p.d1 = cuts[k + 1];
    if (!(p.d1 > p.d0)) continue;
    p.rule = rule(p.middle());
    if (p.rule.kind == PointRule::Kind::kLever && deck_.polynomial(p.rule)) {
      // The lever's parts at the middle with their rates along the axis.
      const PlanPoint at = point(p.middle(), offset_);
      std::vector<DualShare> shares;
      deck_.shares(p.rule, sharing_, Dual(at.x, lane_.dx), Dual(at.y, lane_.dy), shares);
      if (shares.size() == 2) {
        p.linear = true;
        for (size_t j = 0; j < 2; ++j) {
          p.side[j] = {shares[j].bar, shares[j].ratio.v, shares[j].ratio.d, shares[j].fraction.v,
                       shares[j].fraction.d};
        }
      }
    }
    axis_.push_back(p);
  }
}

void LaneTrack::cell_forces(const AxisPiece& piece, double q, Dual c0, Dual c1,
                            std::vector<BarForce8>& out) const {
  // (A stretch that is only beginning, c1 = c0, still carries the rate at
  // which its load grows: the search takes the slopes at a piece's ends.)
  if (piece.rule.kind == PointRule::Kind::kOff) return;
  if (piece.rule.kind == PointRule::Kind::kLever) {
    if (piece.linear) {
      for (const AxisPiece::Side& side : piece.side) {
        const auto along = [&](double base, double rate, Dual c) {
          return Dual(base) + (c - piece.middle()) * rate;
        };
        lever_part(side.bar, side.dr, along(side.r, side.dr, c0), along(side.r, side.dr, c1),
                   along(side.f, side.df, c0), along(side.f, side.df, c1), q, c0, c1, out);
      }
      return;
    }
    // Sides that converge: the fractions are rational in d; each bar's
    // load is taken as linear between the exact fractions at the ends of
    // four parts of the stretch (the ratios stay linear).
    constexpr int kParts = 4;
    std::vector<DualShare> ends[kParts + 1];
    Dual at[kParts + 1];
    for (int k = 0; k <= kParts; ++k) {
      at[k] = c0 + (c1 - c0) * (static_cast<double>(k) / kParts);
      const PlanPoint p = point(at[k].v, offset_);
      deck_.shares(piece.rule, sharing_, Dual(p.x, at[k].d * lane_.dx),
                   Dual(p.y, at[k].d * lane_.dy), ends[k]);
      if (ends[k].size() != 2) return;
    }
    for (int k = 0; k < kParts; ++k) {
      for (size_t j = 0; j < 2; ++j) {
        const DualShare& a = ends[k][j];
        const DualShare& b = ends[k + 1][j];
        // The ratio's rate along the axis (constant): from the chain rule
        // of the share at any point, its derivative over that of d.
        const double dr = (b.ratio.v - a.ratio.v) / (at[k + 1].v - at[k].v);
        lever_part(a.bar, dr, a.ratio, b.ratio, a.fraction, b.fraction, q, at[k], at[k + 1], out);
      }
    }
    return;
  }
  // The shape functions: Gauss-Legendre at four points, each part acting
  // at its node as a wheel at a node does (exact for triangles and
  // parallelograms, whose shape functions are quadratic along the axis).
  static const double kPoint[4] = {0.0694318442029737, 0.3300094782075719, 0.6699905217924281,
                                   0.9305681557970263};
  static const double kWeight[4] = {0.1739274225687269, 0.3260725774312731, 0.3260725774312731,
                                    0.1739274225687269};
  std::vector<DualShare> shares;
  for (int k = 0; k < 4; ++k) {
    const Dual d = c0 + (c1 - c0) * kPoint[k];
    const Dual load = Dual(q) * (c1 - c0) * kWeight[k];
    const PlanPoint at = point(d.v, offset_);
    shares.clear();
    deck_.shares(piece.rule, sharing_, Dual(at.x, d.d * lane_.dx), Dual(at.y, d.d * lane_.dy),
                 shares);
    for (const DualShare& sh : shares) {
      out.push_back({sh.bar, -(load * sh.fraction), sh.ratio, Dual(0.0)});
    }
  }
}

void LaneTrack::lever_part(int32_t bar, double dr, Dual r0, Dual r1, Dual f0, Dual f1, double q,
                           Dual c0, Dual c1, std::vector<BarForce8>& out) const {
  // The bar takes q f(d) per unit length of the axis, f linear between
  // the part's ends: along the bar, a load varying linearly over the
  // stretch its hit points cover.
  const double length = deck_.bar_length(bar);
  const double rate = std::fabs(dr) * length;  // bar length per unit of d
  const bool rising = dr > 0.0;
  const Dual start = rising ? r0 : r1, end = rising ? r1 : r0;
  if (!(rate > 1e-9) || !(length > 0.0) || !(end.v > start.v)) {
    // The axis along the chord (the stretch meets the bar at a point), or
    // a stretch only beginning: its resultant, concentrated.
    out.push_back({bar, -(Dual(q) * (c1 - c0) * (f0 + f1) / 2.0), start, Dual(0.0)});
    return;
  }
  // Per unit length of the bar: q f / rate at the stretch's start, and
  // the fraction's change over the bar length the part covers.
  const Dual p = (rising ? f0 : f1) * (q / rate);
  const Dual slope = (f1 - f0) / (c1 - c0) * (q / (dr * length * rate));
  out.push_back({bar, -p, start, end - start, -slope});
}

bool LaneTrack::polynomial(double inside) const {
  const Signature sig = signature(inside);
  if (!std::all_of(sig.rules.begin(), sig.rules.end(),
                   [&](const PointRule& r) { return deck_.polynomial(r); })) {
    return false;
  }
  for (size_t k = 0; k < uniforms_.size(); ++k) {
    const int32_t first = sig.stretches[2 * k], last = sig.stretches[2 * k + 1];
    for (int32_t j = first; j <= last && j >= 0; ++j) {
      const AxisPiece& piece = axis_[static_cast<size_t>(j)];
      if (piece.bar == 0 && !piece.linear && !deck_.polynomial(piece.rule)) return false;
    }
  }
  return true;
}

PlanPoint LaneTrack::point(double along, double across) const {
  return {lane_.x + along * lane_.dx - across * lane_.dy,
          lane_.y + along * lane_.dy + across * lane_.dx};
}

std::pair<int32_t, int32_t> LaneTrack::covered(const Uniform& u, double s) const {
  int32_t first = -1, last = -2;
  for (size_t j = 0; j < axis_.size(); ++j) {
    if (axis_[j].d1 > s + u.from && axis_[j].d0 < s + u.to) {
      if (first < 0) first = static_cast<int32_t>(j);
      last = static_cast<int32_t>(j);
    }
  }
  return {first, last};
}

LaneTrack::Signature LaneTrack::signature(double s) const {
  Signature sig;
  for (const Wheel& w : wheels_) {
    sig.rules.push_back(deck_.rule_at(point(s + w.along, w.across + offset_), sharing_));
  }
  for (const Uniform& u : uniforms_) {
    const auto [first, last] = covered(u, s);
    sig.stretches.push_back(first);
    sig.stretches.push_back(last);
  }
  return sig;
}

// The sharing of the piece last asked for by one caller.
struct LaneTrack::SignatureMemo : MovingForces::Memo {
  bool held = false;
  double inside = 0.0;
  Signature kept;
};

std::unique_ptr<MovingForces::Memo> LaneTrack::memo() const {
  return std::make_unique<SignatureMemo>();
}

void LaneTrack::forces(double s, double inside, std::vector<BarForce8>& out, Memo* memo) const {
  out.clear();
  SignatureMemo* own = static_cast<SignatureMemo*>(memo);
  SignatureMemo alone;
  if (own == nullptr) own = &alone;
  if (!own->held || own->inside != inside) {
    own->kept = signature(inside);
    own->held = true;
    own->inside = inside;
  }
  const Signature& sig = own->kept;
  std::vector<DualShare> shares;
  size_t rule = 0;
  const auto put = [&](Dual along, double across, Dual load) {
    const PlanPoint p = point(along.v, across);
    const Dual x(p.x, along.d * lane_.dx), y(p.y, along.d * lane_.dy);
    shares.clear();
    deck_.shares(sig.rules[rule++], sharing_, x, y, shares);
    for (const DualShare& sh : shares)
      out.push_back({sh.bar, -(load * sh.fraction), sh.ratio, Dual(0.0)});
  };
  for (const Wheel& w : wheels_) put(Dual(s + w.along, 1.0), w.across + offset_, Dual(w.load));
  for (size_t k = 0; k < uniforms_.size(); ++k) {
    const Uniform& u = uniforms_[k];
    const int32_t first = sig.stretches[2 * k], last = sig.stretches[2 * k + 1];
    for (int32_t j = first; j <= last && j >= 0; ++j) {
      const AxisPiece& piece = axis_[static_cast<size_t>(j)];
      const Dual c0 = j == first ? Dual(s + u.from, 1.0) : Dual(piece.d0);
      const Dual c1 = j == last ? Dual(s + u.to, 1.0) : Dual(piece.d1);
      if (piece.bar != 0) {
        // Along a bar: a uniform force over the stretch's ratios.
        const double rate = (piece.r1 - piece.r0) / (piece.d1 - piece.d0);
        const Dual a = (c0 - piece.d0) * rate + piece.r0, b = (c1 - piece.d0) * rate + piece.r0;
        const Dual start = rate >= 0.0 ? a : b, end = rate >= 0.0 ? b : a;
        if (end.v > start.v) {
          // Per unit length of the bar, the stretch's whole load on it
          // (a sliver at a node with the lane askew spans less of the bar).
          const double spanned = std::fabs(piece.r1 - piece.r0) * deck_.bar_length(piece.bar);
          const double along = piece.d1 - piece.d0;
          const double p = spanned > 0.0 ? u.load * (along / spanned) : u.load;
          out.push_back({piece.bar, Dual(-p), start, end - start});
        } else {
          // Too short for the bar's ratios: its resultant, concentrated.
          out.push_back({piece.bar, -(Dual(u.load) * (c1 - c0)), start, Dual(0.0)});
        }
        continue;
      }
      cell_forces(piece, u.load, c0, c1, out);
    }
  }
}

std::vector<double> LaneTrack::breakpoints(double from, double to) const {
  std::vector<double> candidates{from, to};
  const double tolerance = deck_.tolerance();
  const PlanPoint u{lane_.dx, lane_.dy};
  const std::vector<DeckPlan::Axis> axes = deck_.axes();
  for (const Wheel& w : wheels_) {
    const PlanPoint p0 = point(w.along, w.across + offset_);
    for (const DeckPlan::Axis& a : axes) {
      const PlanPoint e = minus(a.q, a.p);
      const double length = std::hypot(e.x, e.y);
      const PlanPoint unit{e.x / length, e.y / length};
      const double c0 = cross(unit, minus(p0, a.p)), c1 = cross(unit, u);
      if (std::fabs(c1) > 1e-12) {
        const double s = -c0 / c1;
        const double along = dot(minus({p0.x + s * u.x, p0.y + s * u.y}, a.p), unit);
        if (along < -2.0 * tolerance || along > length + 2.0 * tolerance) continue;
        candidates.push_back(s - tolerance / std::fabs(c1));
        candidates.push_back(s + tolerance / std::fabs(c1));
      } else if (std::fabs(c0) <= tolerance) {
        // Along the bar: onto it, past its nodes, off it.
        const double a0 = dot(minus(p0, a.p), unit), a1 = dot(u, unit);
        for (double at : {-tolerance, tolerance, length - tolerance, length + tolerance}) {
          candidates.push_back((at - a0) / a1);
        }
      }
    }
  }
  for (const Uniform& un : uniforms_) {
    for (const AxisPiece& p : axis_) {
      for (double d : {p.d0, p.d1}) {
        candidates.push_back(d - un.from);
        candidates.push_back(d - un.to);
      }
    }
  }
  const double span = to - from;
  const int64_t samples = std::min<int64_t>(200000, static_cast<int64_t>(span / resolution_) + 1);
  for (int64_t k = 1; k < samples; ++k) {
    candidates.push_back(from + span * static_cast<double>(k) / static_cast<double>(samples));
  }
  std::sort(candidates.begin(), candidates.end());
  std::vector<double> points;
  const double merge = 1e-12 * std::max(1.0, std::fabs(span));
  for (double c : candidates) {
    if (c < from || c > to) continue;
    if (!points.empty() && c - points.back() <= merge) continue;
    points.push_back(c);
  }
  std::vector<double> found;
  if (points.size() < 2) return found;
  const double eps = 1e-13 * std::max(1.0, std::fabs(span));
  std::vector<double> middle;
  for (size_t k = 0; k + 1 < points.size(); ++k)
    middle.push_back(0.5 * (points[k] + points[k + 1]));
  // The sharing at every middle, on the threads (the look-ups are the
  // work), then the changes between them in order.
  std::vector<Signature> at(middle.size());
  parallel_for((middle.size() + 63) / 64, threads_, [&](size_t b) {
    for (size_t k = 64 * b; k < std::min(middle.size(), 64 * (b + 1)); ++k) {
      at[k] = signature(middle[k]);
    }
  });
  Signature previous = at[0];
  for (size_t k = 1; k < middle.size(); ++k) {
    const Signature& next = at[k];
    if (next == previous) continue;
    // The analytic candidate between the two middles is the change when
    // the sharing on either side of it is that of its middle.
    const double c = points[k];
    const double gap = std::max(eps, 1e-9 * (middle[k] - middle[k - 1]));
    if (signature(c - gap) == previous && signature(c + gap) == next) {
      found.push_back(c);
    } else {
      double a = middle[k - 1];
      Signature sa = previous;
      while (sa != next && a < middle[k]) {
        double lo = a, hi = middle[k];
        while (hi - lo > eps) {
          const double mid = 0.5 * (lo + hi);
          (signature(mid) == sa ? lo : hi) = mid;
        }
        found.push_back(hi);
        a = hi;
        sa = signature(hi);
      }
    }
    previous = next;
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace grelha
