// The worst placement of each code model on one influence surface.
//
// Inputs: the lattice, the model in lattice steps, the surface at every
// lattice point (0 off the deck) and the sign of the extreme sought.
// Storage: per call, the adverse part of the surface summed over the
// halves of the carriageway's cells (by column, and by row for the TB
// vehicle's footprint), and per column the best position along of each
// vehicle.
// Algorithm: a vehicle's axle at column c is the sum of its two wheels'
// values; along a column the best position of each vehicle is a scan of
// every row (the truck's variable spacing a sliding maximum); across, the
// lanes are laid out by dynamic programming over the columns (every lane
// on the lattice, each lane's number and load chosen there), and the
// uniform loads cover the adverse points of their regions.
// Failure modes: none; a surface that is nowhere adverse gives 0 and an
// empty placement.
#include "envelope/code_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace grelha {
namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

// A length in whole steps (the lattice's points bound the step, the
// models' values their lengths: far inside an int32_t).
int32_t steps(double length, double step) {
  return static_cast<int32_t>(
      std::clamp<long long>(std::llround(length / step), -(1LL << 30), 1LL << 30));
}

// The surface with the sign applied, read at any row (0 off the lattice).
struct Signed {
  const CodeLattice& lattice;
  const double* surface;
  double sign;
  double noise;

  // Off the lattice's rows (off the deck) or the carriageway's columns: 0.
  double at(int32_t k, int32_t j) const {
    if (k < 0 || k >= lattice.rows() || j < 0 || j >= lattice.carriageway_columns()) return 0.0;
    return sign * surface[lattice.index(k, j)];
  }
  double adverse(int32_t k, int32_t j) const {
    const double v = at(k, j);
    return v > noise ? v : 0.0;
  }
  // The adverse part over half m of a column's cell, for every row.
  double half_area(int32_t k, int32_t m) const {
    const int32_t j = m / 2;
    const size_t i = lattice.index(k, j);
    return lattice.along_weight(i) * (m % 2 == 0 ? lattice.below(i) : lattice.above(i)) *
           adverse(k, j);
  }
};

// The adverse part summed down every column of halves of the carriageway
// (halves[m] for m from 0 to 2 J - 1), and over the footways.
struct AdverseSums {
  std::vector<double> halves;  // prefix sums: halves[m] is the sum of halves before m
  double footways = 0.0;
  double over(int32_t m0, int32_t m1) const {  // halves m0 to m1 inclusive
    return m1 < m0 ? 0.0 : halves[static_cast<size_t>(m1 + 1)] - halves[static_cast<size_t>(m0)];
  }
};

AdverseSums adverse_sums(const Signed& e) {
  const CodeLattice& l = e.lattice;
  const int32_t jc = l.carriageway_columns();
  AdverseSums a;
  a.halves.assign(static_cast<size_t>(2 * jc + 1), 0.0);
  std::vector<double> column(static_cast<size_t>(2 * jc), 0.0);
  for (int32_t k = 0; k < l.rows(); ++k) {
    const size_t row = l.index(k, 0);
    for (int32_t j = 0; j < l.columns(); ++j) {
      const size_t i = row + static_cast<size_t>(j);
      const double v = e.sign * e.surface[i];
      if (!(v > e.noise)) continue;
      const double part = l.along_weight(i) * v;
      if (j < jc) {
        column[static_cast<size_t>(2 * j)] += part * l.below(i);
        column[static_cast<size_t>(2 * j + 1)] += part * l.above(i);
      } else {
        a.footways += part * (l.below(i) + l.above(i));
      }
    }
  }
  for (int32_t m = 0; m < 2 * jc; ++m) {
    a.halves[static_cast<size_t>(m + 1)] =
        a.halves[static_cast<size_t>(m)] + column[static_cast<size_t>(m)];
  }
  return a;
}

void footway_pressure(const CodeLattice& l, double pressure, Placement& p) {
  for (int32_t j = l.carriageway_columns(); j < l.columns(); ++j) {
    p.halves[static_cast<size_t>(2 * j)] = pressure;
    p.halves[static_cast<size_t>(2 * j + 1)] = pressure;
  }
}

void pressure_over(int32_t m0, int32_t m1, double pressure, Placement& p) {
  for (int32_t m = m0; m <= m1; ++m) p.halves[static_cast<size_t>(m)] = pressure;
}

// A column offset c lies `width` steps beyond column c0 on the lattice of
// the carriageway (the left kerb may stand off the steps).
bool spans(const CodeLattice& l, int32_t c0, int32_t c1, double width) {
  if (c0 < 0 || c1 >= l.carriageway_columns()) return false;
  return std::fabs(l.column(c1).t - l.column(c0).t - width) <= 1e-6 * l.step();
}

// The best position found so far (the first on a tie).
struct BestPosition {
  double value;
  int32_t k = 0, c = -1;  // c -1: none
  void offer(double v, int32_t at_k, int32_t at_c) {
    if (v > value) {
      value = v;
      k = at_k;
      c = at_c;
    }
  }
};

// A placement without loads yet: every half cell without pressure.
Placement empty_placement(const CodeLattice& l) {
  Placement p;
  p.halves.assign(static_cast<size_t>(2 * l.columns()), 0.0);
  return p;
}

PlacedVehicle placed(PlacedVehicle::Kind kind, int32_t lane, double s, double t) {
  PlacedVehicle v;
  v.kind = kind;
  v.lane = lane;
  v.s = s;
  v.t = t;
  return v;
}

void add_axle(std::vector<PlacedWheel>& w, int32_t k, int32_t c, int32_t gauge, double load) {
  w.push_back({k, c - gauge, load});
  w.push_back({k, c + gauge, load});
}

// Whether an axle centred at column c of row k has both wheels within the
// kerbs (always on a straight carriageway).
bool axle_fits(const CodeLattice& l, int32_t k, int32_t c, int32_t gauge) {
  return !l.shaped() || (l.open(k, c - gauge) && l.open(k, c + gauge));
}

bool footprint_fits(const CodeLattice& l, const PreparedModel& pm, int32_t k, int32_t c) {
  if (!l.shaped()) return true;
  const int32_t r = k - pm.footprint_first;
  if (r < 0 || static_cast<size_t>(r) >= pm.footprint_from.size()) return false;
  return c - pm.half_width >= pm.footprint_from[static_cast<size_t>(r)] &&
         c + pm.half_width <= pm.footprint_to[static_cast<size_t>(r)];
}

// ---- NBR 7188: one vehicle anywhere, p around it ----

// Sums of the adverse parts over rectangles of rows and halves.
class RectSums {
 public:
  explicit RectSums(const Signed& e)
      : rows_(e.lattice.rows()), halves_(2 * e.lattice.carriageway_columns()) {
    sums_.assign(static_cast<size_t>(rows_ + 1) * static_cast<size_t>(halves_ + 1), 0.0);
    for (int32_t k = 0; k < rows_; ++k) {
      double row = 0.0;
      for (int32_t m = 0; m < halves_; ++m) {
        row += e.half_area(k, m);
        at(k + 1, m + 1) = at(k, m + 1) + row;
      }
    }
  }
  // Rows k0 to k1 and halves m0 to m1, inclusive; rows off the lattice
  // hold nothing.
  double over(int32_t k0, int32_t k1, int32_t m0, int32_t m1) const {
    k0 = std::max(k0, 0);
    k1 = std::min(k1, rows_ - 1);
    if (k1 < k0 || m1 < m0) return 0.0;
    return at(k1 + 1, m1 + 1) - at(k0, m1 + 1) - at(k1 + 1, m0) + at(k0, m0);
  }

 private:
  double& at(int32_t k, int32_t m) {
    return sums_[static_cast<size_t>(k) * static_cast<size_t>(halves_ + 1) +
                 static_cast<size_t>(m)];
  }
  double at(int32_t k, int32_t m) const {
    return sums_[static_cast<size_t>(k) * static_cast<size_t>(halves_ + 1) +
                 static_cast<size_t>(m)];
  }
  int32_t rows_, halves_;
  std::vector<double> sums_;
};

Placement place_nbr(const CodeLattice& l, const PreparedModel& pm, const Signed& e, double factor) {
  const LoadModel& m = *pm.model;
  const AdverseSums sums = adverse_sums(e);
  const RectSums rect(e);
  const double all = sums.over(0, 2 * l.carriageway_columns() - 1);
  const double wheel = m[nbr::kWheel], p = m[nbr::kPressure];
  const int32_t lh = pm.half_length, wh = pm.half_width;
  const double width = 2.0 * wh * l.step();
  std::vector<int32_t> axle_rows;  // offsets of the axles from the vehicle's middle
  for (int32_t a = 0; a < pm.axles; ++a)
    axle_rows.push_back((2 * a - (pm.axles - 1)) * pm.axle_spacing / 2);
  BestPosition best{kNone};
  for (int32_t c = wh; c + wh < l.carriageway_columns(); ++c) {
    if (!spans(l, c - wh, c + wh, width)) continue;
    const int32_t m0 = 2 * (c - wh) + 1, m1 = 2 * (c + wh);
    for (int32_t k = -lh - 1; k <= l.rows() + lh; ++k) {
      if (!footprint_fits(l, pm, k, c)) continue;
      double wheels = 0.0;
      for (int32_t a : axle_rows) wheels += e.at(k + a, c - pm.gauge) + e.at(k + a, c + pm.gauge);
      double under = rect.over(k - lh, k + lh, m0, m1);
      if (lh > 0) {
        under -= 0.5 * (rect.over(k - lh, k - lh, m0, m1) + rect.over(k + lh, k + lh, m0, m1));
      }
      best.offer(wheel * wheels + p * (all - under), k, c);
    }
  }
  Placement out = empty_placement(l);
  footway_pressure(l, m[nbr::kFootway], out);
  out.summary.factor = factor;
  if (best.c < 0) return out;  // a carriageway narrower than the vehicle: refused before
  pressure_over(0, 2 * l.carriageway_columns() - 1, factor * p, out);
  for (int32_t a : axle_rows) add_axle(out.wheels, best.k + a, best.c, pm.gauge, factor * wheel);
  out.excluded = true;
  out.k0 = best.k - lh;
  out.k1 = best.k + lh;
  out.m0 = 2 * (best.c - wh) + 1;
  out.m1 = 2 * (best.c + wh);
  out.end_fraction = lh > 0 ? 0.5 : 1.0;
  out.summary.vehicles.push_back(
      placed(PlacedVehicle::Kind::kTbVehicle, 0, l.s(best.k), l.column(best.c).t));
  return out;
}

// ---- EN 1991-2 LM2: one axle anywhere ----

Placement place_lm2(const CodeLattice& l, const PreparedModel& pm, const Signed& e) {
  const LoadModel& m = *pm.model;
  BestPosition best{0.0};  // the axle off the deck
  const double gauge = 2.0 * pm.gauge * l.step();
  for (int32_t c = pm.gauge; c + pm.gauge < l.carriageway_columns(); ++c) {
    if (!spans(l, c - pm.gauge, c + pm.gauge, gauge)) continue;
    for (int32_t k = 0; k < l.rows(); ++k) {
      if (!axle_fits(l, k, c, pm.gauge)) continue;
      best.offer(e.at(k, c - pm.gauge) + e.at(k, c + pm.gauge), k, c);
    }
  }
  Placement out = empty_placement(l);
  if (best.c < 0) return out;
  add_axle(out.wheels, best.k, best.c, pm.gauge, m[lm2::kAxle] * m[lm2::kBeta] / 2.0);
  out.summary.vehicles.push_back(
      placed(PlacedVehicle::Kind::kAxle, 0, l.s(best.k), l.column(best.c).t));
  return out;
}

// An axle's value along column c (its two wheels), rows `from` to `to`.
std::vector<double> axle_line(const Signed& e, int32_t c, int32_t gauge, int32_t from, int32_t to) {
  std::vector<double> a(static_cast<size_t>(to - from + 1));
  for (int32_t k = from; k <= to; ++k) {
    a[static_cast<size_t>(k - from)] = e.at(k, c - gauge) + e.at(k, c + gauge);
  }
  return a;
}

// ---- EN 1991-2 LM1: notional lanes, tandems and UDL ----

struct BestAlong {
  double value = kNone;
  int32_t k = 0;
};

// The tandem (two axles `spacing` apart, each of unit load) at its best
// row along column c: the axles at k and k + spacing.
BestAlong tandem_along(const Signed& e, int32_t c, int32_t gauge, int32_t spacing) {
  const int32_t from = -spacing, to = e.lattice.rows() - 1;
  const std::vector<double> a = axle_line(e, c, gauge, from, to + spacing);
  BestAlong b;
  for (int32_t k = from; k <= to; ++k) {
    if (!axle_fits(e.lattice, k, c, gauge) || !axle_fits(e.lattice, k + spacing, c, gauge)) {
      continue;
    }
    const double v = a[static_cast<size_t>(k - from)] + a[static_cast<size_t>(k + spacing - from)];
    if (v > b.value) b = {v, k};
  }
  return b;
}

Placement place_lm1(const CodeLattice& l, const PreparedModel& pm, const Signed& e) {
  const LoadModel& m = *pm.model;
  const AdverseSums sums = adverse_sums(e);
  const int32_t jc = l.carriageway_columns(), ms = pm.lane_steps, n = pm.lanes.count;
  const int32_t numbered = std::min<int32_t>(n, 3), others = n - numbered;
  const double lane_width = pm.lanes.width;
  const double tandem[3] = {m[lm1::kTandem1] * m[lm1::kAlphaQ1],
                            m[lm1::kTandem2] * m[lm1::kAlphaQ2],
                            m[lm1::kTandem3] * m[lm1::kAlphaQ3]};
  const double udl_first = m[lm1::kUdl1] * m[lm1::kAlphaUdl1];
  const double udl_other = m[lm1::kUdlOther] * m[lm1::kAlphaUdlOther];
  const double udl_rest = m[lm1::kUdlRemaining] * m[lm1::kAlphaUdlRemaining];
  // The tandem centred in a lane starting at column p.
  std::vector<BestAlong> tandems(static_cast<size_t>(jc));
  std::vector<bool> starts(static_cast<size_t>(jc), false);
  for (int32_t p = 0; p + ms < jc; ++p) {
    if (!spans(l, p, p + ms, lane_width)) continue;
    starts[static_cast<size_t>(p)] = true;
    tandems[static_cast<size_t>(p)] = tandem_along(e, p + ms / 2, pm.gauge, pm.axle_spacing);
  }
  const auto strip = [&](int32_t p) { return sums.over(2 * p + 1, 2 * p + 2); };  // p to p + 1
  const auto lane_area = [&](int32_t p) { return sums.over(2 * p + 1, 2 * (p + ms)); };
  const auto lane_value = [&](int32_t number, int32_t p) {  // number 1 to 3, 0 another lane
    if (number == 0) return udl_other * lane_area(p);
    const double t = std::max(0.0, tandem[number - 1] * tandems[static_cast<size_t>(p)].value);
    return t + (number == 1 ? udl_first : udl_other) * lane_area(p);
  };
  // best[p][mask][o]: the lanes numbered in mask and o others laid within
  // columns 0 to p; choice: 0 a strip of the remaining area, 1 to 3 a lane
  // of that number, 4 another lane.
  const int32_t masks = 1 << numbered, counts = others + 1;
  const auto state = [&](int32_t p, int32_t mask, int32_t o) {
    return (static_cast<size_t>(p) * static_cast<size_t>(masks) + static_cast<size_t>(mask)) *
               static_cast<size_t>(counts) +
           static_cast<size_t>(o);
  };
  std::vector<double> best(state(jc, 0, 0), kNone);
  std::vector<int8_t> choice(best.size(), -1);
  best[state(0, 0, 0)] = 0.0;
  for (int32_t p = 0; p < jc; ++p) {
    for (int32_t mask = 0; mask < masks; ++mask) {
      for (int32_t o = 0; o < counts; ++o) {
        const double here = best[state(p, mask, o)];
        if (here == kNone) continue;
        const auto offer = [&](int32_t q, int32_t qmask, int32_t qo, double v, int8_t c) {
          double& b = best[state(q, qmask, qo)];
          if (v > b) {
            b = v;
            choice[state(q, qmask, qo)] = c;
          }
        };
        if (p + 1 < jc) offer(p + 1, mask, o, here + udl_rest * strip(p), 0);
        if (!starts[static_cast<size_t>(p)]) continue;
        for (int32_t i = 0; i < numbered; ++i) {
          if (mask & (1 << i)) continue;
          offer(p + ms, mask | (1 << i), o, here + lane_value(i + 1, p),
                static_cast<int8_t>(i + 1));
        }
        if (o < others) offer(p + ms, mask, o + 1, here + lane_value(0, p), 4);
      }
    }
  }
  Placement out = empty_placement(l);
  if (pm.model->footways) footway_pressure(l, m[lm1::kFootway], out);
  // Back from the last column: every lane laid.
  int32_t p = jc - 1, mask = masks - 1, o = others, next_other = 4;
  if (best[state(p, mask, o)] == kNone) return out;  // no room for the lanes: refused before
  while (p > 0) {
    const int8_t c = choice[state(p, mask, o)];
    if (c == 0) {
      --p;
      pressure_over(2 * p + 1, 2 * p + 2, udl_rest, out);
      continue;
    }
    p -= ms;
    PlacedLane lane{l.column(p).t, l.column(p + ms).t, c == 4 ? next_other++ : c, true};
    if (c == 4) {
      --o;
      pressure_over(2 * p + 1, 2 * (p + ms), udl_other, out);
    } else {
      mask &= ~(1 << (c - 1));
      pressure_over(2 * p + 1, 2 * (p + ms), c == 1 ? udl_first : udl_other, out);
      const BestAlong& t = tandems[static_cast<size_t>(p)];
      if (tandem[c - 1] * t.value > 0.0) {
        const int32_t centre = p + ms / 2;
        add_axle(out.wheels, t.k, centre, pm.gauge, tandem[c - 1] / 2.0);
        add_axle(out.wheels, t.k + pm.axle_spacing, centre, pm.gauge, tandem[c - 1] / 2.0);
        out.summary.vehicles.push_back(placed(PlacedVehicle::Kind::kTandem, c,
                                              l.s(0) + (t.k + 0.5 * pm.axle_spacing) * l.step(),
                                              l.column(centre).t));
      }
    }
    out.summary.lanes.push_back(lane);
  }
  std::sort(out.summary.lanes.begin(), out.summary.lanes.end(),
            [](const PlacedLane& a, const PlacedLane& b) { return a.number < b.number; });
  std::sort(out.summary.vehicles.begin(), out.summary.vehicles.end(),
            [](const PlacedVehicle& a, const PlacedVehicle& b) { return a.lane < b.lane; });
  out.summary.loaded_lanes = n;
  return out;
}

// ---- AASHTO HL-93: design lanes, truck or tandem, lane load ----

// The largest of x[i .. i + width - 1] for every i (and where: the first),
// by blocks of `width` (van Herk and Gil-Werman).
struct WindowMax {
  std::vector<double> value;
  std::vector<int32_t> at;
};
WindowMax window_max(const std::vector<double>& x, int32_t width) {
  const auto n = static_cast<int32_t>(x.size());
  WindowMax w;
  if (n < width) return w;
  std::vector<int32_t> prefix(static_cast<size_t>(n)), suffix(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const auto u = static_cast<size_t>(i);
    prefix[u] =
        (i % width == 0 || x[u] > x[static_cast<size_t>(prefix[u - 1])]) ? i : prefix[u - 1];
  }
  for (int32_t i = n - 1; i >= 0; --i) {
    const auto u = static_cast<size_t>(i);
    suffix[u] =
        (i == n - 1 || (i + 1) % width == 0 || x[u] >= x[static_cast<size_t>(suffix[u + 1])])
            ? i
            : suffix[u + 1];
  }
  for (int32_t i = 0; i + width <= n; ++i) {
    const int32_t a = suffix[static_cast<size_t>(i)],
                  b = prefix[static_cast<size_t>(i + width - 1)];
    const int32_t best = x[static_cast<size_t>(b)] > x[static_cast<size_t>(a)] ? b : a;
    w.value.push_back(x[static_cast<size_t>(best)]);
    w.at.push_back(best);
  }
  return w;
}

// The best vehicle (truck, tandem, or the two trucks) along column c, in
// unit of the vehicle's own loads, axles that do not add left out.
struct VehicleAlong {
  double value = 0.0;
  PlacedVehicle::Kind kind = PlacedVehicle::Kind::kTruck;
  int32_t k = 0, k2 = 0, spacing = 0;
  bool reversed = false;
};

struct Hl93Column {
  VehicleAlong one, two;
};

Hl93Column hl93_along(const Signed& e, const PreparedModel& pm, int32_t c, bool two_trucks) {
  const LoadModel& m = *pm.model;
  const double front = m[hl93::kFront], rear = m[hl93::kRear], tandem = m[hl93::kTandem];
  const int32_t f = pm.front, v0 = pm.rear_least, v1 = pm.rear_most;
  const int32_t reach = std::max({f, v1, pm.tandem_spacing, pm.two_truck_spacing});
  const int32_t from = -reach - 1, to = e.lattice.rows() + reach;
  std::vector<double> a = axle_line(e, c, pm.gauge, from - reach, to + reach);
  for (double& x : a) x = std::max(0.0, x);
  const auto at = [&](int32_t k) { return a[static_cast<size_t>(k - from + reach)]; };
  // On a shaped carriageway an axle whose wheels cross a kerb stands
  // nowhere: no vehicle with it, and no rear axle there.
  const CodeLattice& l = e.lattice;
  const auto fits = [&](int32_t k) { return axle_fits(l, k, c, pm.gauge); };
  std::vector<double> rear_axles;
  if (l.shaped()) {
    rear_axles = a;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!fits(static_cast<int32_t>(i) + from - reach)) rear_axles[i] = kNone;
    }
  }
  // The best rear axle behind (ahead of) the middle one: rows k - v1 to
  // k - v0 (k + v0 to k + v1).
  const WindowMax w = window_max(l.shaped() ? rear_axles : a, v1 - v0 + 1);
  Hl93Column out;
  const auto offer = [&](VehicleAlong& best, const VehicleAlong& v) {
    if (v.value > best.value) best = v;
  };
  for (int32_t k = from; k <= to; ++k) {
    const size_t behind = static_cast<size_t>(k - v1 - from + reach);
    const size_t ahead = static_cast<size_t>(k + v0 - from + reach);
    VehicleAlong t;
    t.kind = PlacedVehicle::Kind::kTruck;
    t.k = k;
    if (fits(k + f) && fits(k) && w.value[behind] != kNone) {
      t.value = front * at(k + f) + rear * (at(k) + w.value[behind]);
      t.spacing = k - w.at[behind] - (from - reach);
      offer(out.one, t);
    }
    if (!pm.one_way && fits(k - f) && fits(k) && w.value[ahead] != kNone) {
      t.value = front * at(k - f) + rear * (at(k) + w.value[ahead]);
      t.spacing = w.at[ahead] + (from - reach) - k;
      t.reversed = true;
      offer(out.one, t);
    }
    VehicleAlong d;
    d.kind = PlacedVehicle::Kind::kTandem;
    d.k = k;
    if (fits(k) && fits(k + pm.tandem_spacing)) {
      d.value = tandem * (at(k) + at(k + pm.tandem_spacing));
      offer(out.one, d);
    }
  }
  if (!two_trucks) return out;
  // Two trucks of fixed rear spacing, the gap between the lead axle of the
  // one behind and the rear axle of the one ahead at least the code's.
  const int32_t f2 = pm.two_truck_spacing, apart = f2 + f + pm.two_truck_gap;
  for (int dir = 0; dir < (pm.one_way ? 1 : 2); ++dir) {
    const int32_t sense = dir == 0 ? 1 : -1;  // the trucks' heading along s
    const auto truck = [&](int32_t k) {
      return front * at(k + sense * f) + rear * (at(k) + at(k - sense * f2));
    };
    const auto truck_fits = [&](int32_t k) {
      return fits(k + sense * f) && fits(k) && fits(k - sense * f2);
    };
    // The truck behind at its best, up to k - apart (heading +s) or from
    // k + apart (heading -s).
    double behind_best = kNone;
    int32_t behind_k = 0;
    if (sense > 0) {
      for (int32_t k = from; k <= to; ++k) {
        const int32_t back = k - apart;
        if (back >= from && truck_fits(back) && truck(back) > behind_best) {
          behind_best = truck(back);
          behind_k = back;
        }
        if (behind_best == kNone || !truck_fits(k)) continue;
        VehicleAlong t{
            truck(k) + behind_best, PlacedVehicle::Kind::kTwoTrucks, k, behind_k, f2, false};
        offer(out.two, t);
      }
    } else {
      for (int32_t k = to; k >= from; --k) {
        const int32_t back = k + apart;
        if (back <= to && truck_fits(back) && truck(back) > behind_best) {
          behind_best = truck(back);
          behind_k = back;
        }
        if (behind_best == kNone || !truck_fits(k)) continue;
        VehicleAlong t{
            truck(k) + behind_best, PlacedVehicle::Kind::kTwoTrucks, k, behind_k, f2, true};
        offer(out.two, t);
      }
    }
  }
  return out;
}

// The wheels of a vehicle found along column c, axles that do not add
// left out, each wheel's load times `factor`.
void hl93_wheels(const Signed& e, const PreparedModel& pm, int32_t c, const VehicleAlong& v,
                 double factor, std::vector<PlacedWheel>& out) {
  const LoadModel& m = *pm.model;
  const auto axle = [&](int32_t k, double load) {
    if (e.at(k, c - pm.gauge) + e.at(k, c + pm.gauge) > 0.0) {
      add_axle(out, k, c, pm.gauge, factor * load / 2.0);
    }
  };
  const int32_t sense = v.reversed ? -1 : 1;
  if (v.kind == PlacedVehicle::Kind::kTandem) {
    axle(v.k, m[hl93::kTandem]);
    axle(v.k + pm.tandem_spacing, m[hl93::kTandem]);
    return;
  }
  for (int32_t k : {v.k, v.k2}) {
    axle(k + sense * pm.front, m[hl93::kFront]);
    axle(k, m[hl93::kRear]);
    axle(k - sense * v.spacing, m[hl93::kRear]);
    if (v.kind != PlacedVehicle::Kind::kTwoTrucks) break;
  }
}

struct LaneChoice {
  double value = 0.0;
  int32_t vehicle_column = -1;  // -1: no vehicle adds
  int32_t strip = -1;           // the lane load's first column, -1: none adds
};

Placement place_hl93(const CodeLattice& l, const PreparedModel& pm, const Signed& e,
                     bool two_trucks) {
  const LoadModel& m = *pm.model;
  const AdverseSums sums = adverse_sums(e);
  const int32_t jc = l.carriageway_columns(), ms = pm.lane_steps, n = pm.lanes.count;
  const double impact = 1.0 + m[hl93::kImpact];
  const double lane_pressure = m[hl93::kLaneLoad] / m[hl93::kLaneLoadWidth];
  std::vector<Hl93Column> along(static_cast<size_t>(jc));
  for (int32_t c = pm.gauge; c + pm.gauge < jc; ++c) {
    along[static_cast<size_t>(c)] = hl93_along(e, pm, c, two_trucks);
  }
  const auto strip_load = [&](int32_t b) {
    return lane_pressure * sums.over(2 * b + 1, 2 * (b + pm.lane_load_steps));
  };
  // Each lane's best contribution, by the column it starts at.
  const auto lane_choice = [&](int32_t p, bool two) {
    LaneChoice best;
    double vehicle = 0.0, strip = 0.0;
    for (int32_t c = p + pm.edge; c <= p + ms - pm.edge; ++c) {
      const Hl93Column& a = along[static_cast<size_t>(c)];
      const double v = (two ? a.two : a.one).value;
      if (v > vehicle) {
        vehicle = v;
        best.vehicle_column = c;
      }
    }
    for (int32_t b = p; b + pm.lane_load_steps <= p + ms; ++b) {
      if (strip_load(b) > strip) {
        strip = strip_load(b);
        best.strip = b;
      }
    }
    best.value = (two ? m[hl93::kTwoTruckFactor] : 1.0) * (impact * vehicle + strip);
    return best;
  };
  // Placements of `count` loaded lanes by dynamic programming over the
  // columns, lanes on the lattice (at multiples of a lane where they fill
  // the roadway: from its right-hand kerb, or on a shaped carriageway wider
  // over the deck than its widest section, from every column up to the
  // shift that keeps them within it).
  const int32_t shift_most = pm.lanes.fill && l.shaped() ? std::max(0, jc - 1 - n * ms) : 0;
  const auto lay = [&](bool two, std::vector<std::pair<int32_t, LaneChoice>>& chosen) {
    chosen.clear();
    std::vector<LaneChoice> lanes(static_cast<size_t>(jc));
    std::vector<bool> lane_at(static_cast<size_t>(jc), false);
    for (int32_t p = 0; p + ms < jc; ++p) {
      if ((pm.lanes.fill && shift_most == 0 && p % ms != 0) ||
          !spans(l, p, p + ms, pm.lanes.width)) {
        continue;
      }
      lane_at[static_cast<size_t>(p)] = true;
      lanes[static_cast<size_t>(p)] = lane_choice(p, two);
    }
    const auto state = [&](int32_t p, int32_t k) {
      return static_cast<size_t>(p) * static_cast<size_t>(n + 1) + static_cast<size_t>(k);
    };
    std::vector<double> best(state(jc, 0), kNone);
    std::vector<int8_t> lane_here(best.size(), 0);
    double value = 0.0;
    int32_t count = 0;
    for (int32_t shift = 0; shift <= shift_most; ++shift) {
      const auto starts = [&](int32_t q) {
        return lane_at[static_cast<size_t>(q)] &&
               (!pm.lanes.fill || (q >= shift && (q - shift) % ms == 0));
      };
      std::fill(best.begin(), best.end(), kNone);
      for (int32_t p = 0; p < jc; ++p) best[state(p, 0)] = 0.0;
      for (int32_t p = 1; p < jc; ++p) {
        for (int32_t k = 1; k <= n; ++k) {
          double b = best[state(p - 1, k)];
          int8_t here = 0;
          const int32_t q = p - ms;
          if (q >= 0 && starts(q) && best[state(q, k - 1)] != kNone) {
            const double v = best[state(q, k - 1)] + lanes[static_cast<size_t>(q)].value;
            if (v > b) {
              b = v;
              here = 1;
            }
          }
          best[state(p, k)] = b;
          lane_here[state(p, k)] = here;
        }
      }
      int32_t shift_count = 0;
      for (int32_t k = 1; k <= n; ++k) {
        const double b = best[state(jc - 1, k)];
        if (b == kNone) continue;
        const double v = multiple_presence(m, k) * b;
        if (v > value) {
          value = v;
          shift_count = k;
        }
      }
      if (shift_count == 0) continue;  // no better than a shift before
      count = shift_count;
      chosen.clear();
      for (int32_t p = jc - 1, k = count; k > 0 && p > 0;) {
        if (lane_here[state(p, k)]) {
          p -= ms;
          chosen.emplace_back(p, lanes[static_cast<size_t>(p)]);
          --k;
        } else {
          --p;
        }
      }
    }
    return std::make_pair(value, count);
  };
  std::vector<std::pair<int32_t, LaneChoice>> chosen, chosen_two;
  auto [value, count] = lay(false, chosen);
  bool two = false;
  if (two_trucks) {
    const auto [v2, c2] = lay(true, chosen_two);
    if (v2 > value) {
      value = v2;
      count = c2;
      chosen.swap(chosen_two);
      two = true;
    }
  }
  Placement out = empty_placement(l);
  footway_pressure(l, m[hl93::kPedestrian], out);
  if (count == 0) return out;
  const double presence = multiple_presence(m, count);
  const double factor = presence * (two ? m[hl93::kTwoTruckFactor] : 1.0);
  out.summary.factor = presence;
  out.summary.two_trucks = two;
  out.summary.loaded_lanes = count;
  std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) {
    return a.second.value > b.second.value ||
           (a.second.value == b.second.value && a.first < b.first);
  });
  int32_t number = 0;
  for (const auto& [p, lane] : chosen) {
    out.summary.lanes.push_back({l.column(p).t, l.column(p + ms).t, ++number, true});
    if (lane.strip >= 0) {
      pressure_over(2 * lane.strip + 1, 2 * (lane.strip + pm.lane_load_steps),
                    factor * lane_pressure, out);
    }
    if (lane.vehicle_column < 0) continue;
    const Hl93Column& a = along[static_cast<size_t>(lane.vehicle_column)];
    const VehicleAlong& v = two ? a.two : a.one;
    hl93_wheels(e, pm, lane.vehicle_column, v, factor * impact, out.wheels);
    PlacedVehicle pv;
    pv.kind = v.kind;
    pv.lane = number;
    pv.s = l.s(0) + v.k * l.step();
    if (v.kind == PlacedVehicle::Kind::kTandem) pv.s += 0.5 * pm.tandem_spacing * l.step();
    pv.s2 = l.s(0) + v.k2 * l.step();
    pv.t = l.column(lane.vehicle_column).t;
    pv.spacing = v.spacing * l.step();
    pv.reversed = v.reversed;
    out.summary.vehicles.push_back(pv);
  }
  return out;
}

}  // namespace

std::vector<double> lattice_lengths(const LoadModel& m, const LaneSplit& lanes) {
  switch (m.kind) {
    case CodeModelKind::kTb450:
    case CodeModelKind::kTb240: {
      // The axles stand symmetric about the vehicle's middle: an even
      // number of them half a spacing from it.
      const bool even = std::llround(m[nbr::kAxles]) % 2 == 0;
      return {m[nbr::kAxleSpacing] / (even ? 2.0 : 1.0), m[nbr::kGauge] / 2.0, m[nbr::kWidth] / 2.0,
              m[nbr::kLength] / 2.0};
    }
    case CodeModelKind::kLm1:
      return {m[lm1::kAxleSpacing], m[lm1::kGauge] / 2.0, lanes.width / 2.0};
    case CodeModelKind::kLm2:
      return {m[lm2::kGauge] / 2.0};
    case CodeModelKind::kHl93:
      return {m[hl93::kFrontSpacing],
              m[hl93::kRearSpacingLeast],
              m[hl93::kRearSpacingMost],
              m[hl93::kGauge] / 2.0,
              m[hl93::kEdge],
              m[hl93::kTandemSpacing],
              m[hl93::kLaneLoadWidth],
              lanes.width,
              m[hl93::kTwoTruckGap],
              m[hl93::kTwoTruckSpacing]};
  }
  return {};
}

PreparedModel prepare_model(const LoadModel& m, const LaneSplit& lanes, double step, bool one_way) {
  PreparedModel p;
  p.model = &m;
  p.lanes = lanes;
  p.one_way = one_way;
  p.lane_steps = steps(lanes.width, step);
  switch (m.kind) {
    case CodeModelKind::kTb450:
    case CodeModelKind::kTb240:
      p.gauge = steps(m[nbr::kGauge] / 2.0, step);
      p.axle_spacing = steps(m[nbr::kAxleSpacing], step);
      p.half_width = steps(m[nbr::kWidth] / 2.0, step);
      p.half_length = steps(m[nbr::kLength] / 2.0, step);
      p.axles = static_cast<int32_t>(std::llround(m[nbr::kAxles]));
      break;
    case CodeModelKind::kLm1:
      p.gauge = steps(m[lm1::kGauge] / 2.0, step);
      p.axle_spacing = steps(m[lm1::kAxleSpacing], step);
      break;
    case CodeModelKind::kLm2:
      p.gauge = steps(m[lm2::kGauge] / 2.0, step);
      break;
    case CodeModelKind::kHl93:
      p.gauge = steps(m[hl93::kGauge] / 2.0, step);
      p.front = steps(m[hl93::kFrontSpacing], step);
      p.rear_least = steps(m[hl93::kRearSpacingLeast], step);
      p.rear_most = std::max(p.rear_least, steps(m[hl93::kRearSpacingMost], step));
      p.edge = steps(m[hl93::kEdge] + m[hl93::kGauge] / 2.0, step);
      p.tandem_spacing = steps(m[hl93::kTandemSpacing], step);
      p.lane_load_steps = steps(m[hl93::kLaneLoadWidth], step);
      p.two_truck_spacing = steps(m[hl93::kTwoTruckSpacing], step);
      p.two_truck_gap = steps(m[hl93::kTwoTruckGap], step);
      break;
  }
  return p;
}

bool fit_model(const CodeLattice& l, PreparedModel& pm) {
  if (!l.shaped()) return true;
  const int32_t jc = l.carriageway_columns(), rows = l.rows();
  const auto any_axles = [&](int32_t gauge, int32_t spacing, int32_t k0, int32_t k1) {
    for (int32_t c = gauge; c + gauge < jc; ++c) {
      for (int32_t k = k0; k <= k1; ++k) {
        if (axle_fits(l, k, c, gauge) && axle_fits(l, k + spacing, c, gauge)) return true;
      }
    }
    return false;
  };
  switch (pm.model->kind) {
    case CodeModelKind::kTb450:
    case CodeModelKind::kTb240: {
      // Each row's section is one run of columns: the footprint's rows
      // k - lh to k + lh hold columns c - wh to c + wh where the last of
      // their first columns and the first of their last ones allow.
      const int32_t lh = pm.half_length, wh = pm.half_width;
      const int32_t first = -2 * lh - 1, last = rows + 2 * lh;
      std::vector<double> from, to;  // of the rows first to last, `to` negated
      for (int32_t r = first; r <= last; ++r) {
        const auto [a, b] = l.open_columns(r);
        from.push_back(a);
        to.push_back(-b);
      }
      const WindowMax most_from = window_max(from, 2 * lh + 1),
                      least_to = window_max(to, 2 * lh + 1);
      pm.footprint_first = -lh - 1;
      pm.footprint_from.clear();
      pm.footprint_to.clear();
      bool any = false;
      for (size_t i = 0; i < most_from.value.size(); ++i) {
        const auto a = static_cast<int32_t>(most_from.value[i]);
        const auto b = static_cast<int32_t>(-least_to.value[i]);
        pm.footprint_from.push_back(a);
        pm.footprint_to.push_back(b);
        any = any || (b - a >= 2 * wh && std::max(a, 0) + 2 * wh < jc);
      }
      return any;
    }
    case CodeModelKind::kLm2:
      return any_axles(pm.gauge, 0, 0, rows - 1);
    case CodeModelKind::kLm1:
      return any_axles(pm.gauge, pm.axle_spacing, -pm.axle_spacing, rows - 1);
    case CodeModelKind::kHl93:
      return any_axles(pm.gauge, pm.tandem_spacing, -pm.tandem_spacing, rows - 1);
  }
  return true;
}

Placement place_model(const CodeLattice& lattice, const PreparedModel& m,
                      const SignedSurface& surface, double factor, bool two_trucks) {
  const Signed e{lattice, surface.values, surface.sign, surface.noise};
  switch (m.model->kind) {
    case CodeModelKind::kTb450:
    case CodeModelKind::kTb240:
      return place_nbr(lattice, m, e, factor);
    case CodeModelKind::kLm1:
      return place_lm1(lattice, m, e);
    case CodeModelKind::kLm2:
      return place_lm2(lattice, m, e);
    case CodeModelKind::kHl93:
      return place_hl93(lattice, m, e, two_trucks);
  }
  return {};
}

namespace {

// The load on each column's cell per unit length along: outside the
// rectangle without pressure (whole), on its end rows and inside it; on a
// shaped carriageway row by row, the cells cut at the row's kerbs.
class CellLoads {
 public:
  CellLoads(const CodeLattice& l, const Placement& p) : l_(l), p_(p) {
    const auto columns = static_cast<size_t>(l.columns());
    for (std::vector<double>* v : {&whole_, &end_, &inside_}) v->assign(columns, 0.0);
    if (l.shaped()) return;
    for (int32_t j = 0; j < l.columns(); ++j) {
      const LatticeColumn& c = l.column(j);
      whole_[static_cast<size_t>(j)] = cell(j, c.below, c.above, kWhole);
      end_[static_cast<size_t>(j)] = cell(j, c.below, c.above, kEnd);
      inside_[static_cast<size_t>(j)] = cell(j, c.below, c.above, kInside);
    }
  }
  // Row k's loads by column.
  const double* row(int32_t k) {
    const bool in_rows = p_.excluded && k >= p_.k0 && k <= p_.k1;
    const Part part = !in_rows ? kWhole : (k == p_.k0 || k == p_.k1 ? kEnd : kInside);
    std::vector<double>& out = part == kWhole ? whole_ : (part == kEnd ? end_ : inside_);
    if (l_.shaped()) {
      for (int32_t j = 0; j < l_.columns(); ++j) {
        const size_t i = l_.index(k, j);
        out[static_cast<size_t>(j)] = cell(j, l_.below(i), l_.above(i), part);
      }
    }
    return out.data();
  }

 private:
  enum Part { kWhole, kEnd, kInside };
  double cell(int32_t j, double below, double above, Part part) const {
    double sum = 0.0;
    for (int32_t half = 0; half < 2; ++half) {
      const int32_t m = 2 * j + half;
      const double load = p_.halves[static_cast<size_t>(m)] * (half == 0 ? below : above);
      const bool cut = p_.excluded && m >= p_.m0 && m <= p_.m1;
      sum += part == kWhole ? load
             : part == kEnd ? (cut ? load * (1.0 - p_.end_fraction) : load)
                            : (cut ? 0.0 : load);
    }
    return sum;
  }
  const CodeLattice& l_;
  const Placement& p_;
  std::vector<double> whole_, end_, inside_;
};

}  // namespace

void placement_values(const CodeLattice& l, const Placement& p, const SignedSurface& governing,
                      const double* const* surfaces, size_t count, double* values,
                      double* load_sum) {
  double total = 0.0;
  for (size_t s = 0; s < count; ++s) values[s] = 0.0;
  for (const PlacedWheel& w : p.wheels) {
    if (w.k >= 0 && w.k < l.rows()) {
      const size_t i = l.index(w.k, w.j);
      for (size_t s = 0; s < count; ++s) values[s] += w.load * surfaces[s][i];
    }
    total += w.load;
  }
  CellLoads cells(l, p);
  const auto columns = static_cast<size_t>(l.columns());
  // Without a branch on the adverse points: a point that is not adverse
  // takes 0 (they are half the points, in no order a branch foresees).
  const double* g = governing.values;
  for (int32_t k = 0; k < l.rows(); ++k) {
    const double* row_load = cells.row(k);
    const size_t row = l.index(k, 0);
    for (size_t j = 0; j < columns; ++j) {
      const size_t i = row + j;
      const double load =
          governing.sign * g[i] > governing.noise ? row_load[j] * l.along_weight(i) : 0.0;
      for (size_t s = 0; s < count; ++s) values[s] += load * surfaces[s][i];
      total += load;
    }
  }
  if (load_sum != nullptr) *load_sum = total;
}

std::vector<PointLoad> placement_loads(const CodeLattice& l, const Placement& p,
                                       const SignedSurface& governing) {
  std::vector<PointLoad> loads;
  for (const PlacedWheel& w : p.wheels) {
    if (w.k >= 0 && w.k < l.rows()) loads.push_back({l.index(w.k, w.j), w.load, false});
  }
  CellLoads cells(l, p);
  for (int32_t k = 0; k < l.rows(); ++k) {
    const double* row_load = cells.row(k);
    for (int32_t j = 0; j < l.columns(); ++j) {
      const size_t i = l.index(k, j);
      const double load = row_load[j] * l.along_weight(i);
      if (load > 0.0 && governing.adverse(i)) loads.push_back({i, load, true});
    }
  }
  return loads;
}

double placement_value(const CodeLattice& l, const Placement& p, const SignedSurface& governing,
                       const double* surface, double* load_sum) {
  double value = 0.0;
  placement_values(l, p, governing, &surface, 1, &value, load_sum);
  return value;
}

std::string placement_text(const PlacementSummary& p, CodeModelKind kind) {
  const auto num = [](double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return std::string(b);
  };
  std::string text;
  const auto add = [&](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  if (kind == CodeModelKind::kTb450 || kind == CodeModelKind::kTb240) {
    for (const PlacedVehicle& v : p.vehicles) {
      add("VEICULO EM s=" + num(v.s) + " t=" + num(v.t));
    }
    add("CARGA p ONDE ADVERSA FORA DO VEICULO, FATOR " + num(p.factor));
    return text;
  }
  if (kind == CodeModelKind::kLm2) {
    for (const PlacedVehicle& v : p.vehicles) add("EIXO EM s=" + num(v.s) + " t=" + num(v.t));
    if (text.empty()) add("NENHUMA POSICAO ADVERSA");
    return text;
  }
  if (kind == CodeModelKind::kHl93) {
    add(std::to_string(p.loaded_lanes) + " FAIXAS CARREGADAS, m=" + num(p.factor) +
        (p.two_trucks ? ", DOIS CAMINHOES A 90%" : ""));
  }
  for (const PlacedLane& lane : p.lanes) {
    std::string part =
        "FAIXA " + std::to_string(lane.number) + " t=" + num(lane.from) + "/" + num(lane.to);
    for (const PlacedVehicle& v : p.vehicles) {
      if (v.lane != lane.number) continue;
      switch (v.kind) {
        case PlacedVehicle::Kind::kTandem:
          part += " TANDEM s=" + num(v.s) + " t=" + num(v.t);
          break;
        case PlacedVehicle::Kind::kTruck:
          part += std::string(" CAMINHAO") + (v.reversed ? " INVERTIDO" : "") + " s=" + num(v.s) +
                  " t=" + num(v.t) + " e=" + num(v.spacing);
          break;
        case PlacedVehicle::Kind::kTwoTrucks:
          part += std::string(" DOIS CAMINHOES") + (v.reversed ? " INVERTIDOS" : "") +
                  " s=" + num(v.s) + " e " + num(v.s2) + " t=" + num(v.t);
          break;
        default:
          break;
      }
    }
    add(part);
  }
  if (p.lanes.empty()) add("NENHUMA FAIXA ADVERSA");
  add("CARGAS DISTRIBUIDAS ONDE ADVERSAS");
  return text;
}

}  // namespace grelha
