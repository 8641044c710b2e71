// The search of every response's extremes over a moving load.
//
// Inputs: the model and its reduced band, the moving load (its breakpoints
// and its forces on each piece), the lane's range and steps.
// Storage: the unit responses of one window of pieces at a time (the
// equations its forces load), the forces at both ends of each piece of the
// window, and per response its two extremes; each thread owns a range of
// bars and nodes and keeps the values of its responses at the last sample.
// Algorithm: for each piece, every response with its slope at both ends;
// the ends enter the extremes.  On a polynomial piece (degree five at most)
// every response is also evaluated at the middle, and the quintic through
// the three is the response itself: its turns beyond the extreme so far
// are found on its Bernstein form (piece_quintic.h), with the concurrent
// values from the quintics of the two others, and nothing more is
// evaluated.  On other pieces the Hermite cubic through the ends tells
// where a response turns, and a turn beyond the extreme so far is located
// by the Illinois method on the response's exact derivative.
// Failure modes: none; on a piece that is not polynomial a response that
// turns twice inside one short piece is taken at the turn the cubic shows.
#include "influence/moving_search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "influence/parallel_for.h"
#include "influence/piece_quintic.h"

namespace grelha {
namespace {

struct Piece {
  double s0 = 0.0, s1 = 0.0, inside = 0.0;
  bool after_breakpoint = false;      // s0 is a breakpoint: its left end is of this piece
  bool step0 = false, step1 = false;  // s0, s1 are samples (steps): kept on a tie
  bool polynomial = false;            // every response of degree five at most
  double middle() const { return 0.5 * (s0 + s1); }
};

struct Point {
  double s;
  bool breakpoint, step;
  bool operator<(const Point& o) const { return s < o.s; }
};

std::vector<Piece> make_pieces(const MovingForces& load, const SearchSettings& settings) {
  const double length = settings.to - settings.from;
  const double merge = 1e-12 * std::max(1.0, std::fabs(length));
  std::vector<double> breaks = load.breakpoints(settings.from, settings.to);
  std::vector<Point> points;
  points.push_back({settings.from, false, true});
  points.push_back({settings.to, false, true});
  for (double b : breaks) {
    if (b > settings.from && b < settings.to) points.push_back({b, true, false});
  }
  // Steps closer together than half the longest piece add nothing to the
  // search but work: only those near a breakpoint are kept (a step inside
  // the narrow band where a wheel stands on a node is where the value
  // held over the band is told).
  const double longest_piece = load.longest_piece();
  const bool dense = longest_piece > 0.0 && settings.samples.size() > 1 &&
                     (settings.to - settings.from) <
                         0.5 * longest_piece * static_cast<double>(settings.samples.size() - 1);
  const double near = 1e-3 * longest_piece;
  for (double s : settings.samples) {
    if (!(s > settings.from && s < settings.to)) continue;
    if (dense) {
      const auto b = std::lower_bound(breaks.begin(), breaks.end(), s - near);
      if (b == breaks.end() || *b > s + near) continue;
    }
    points.push_back({s, false, true});
  }
  std::sort(points.begin(), points.end());
  std::vector<Point> kept;
  for (const Point& p : points) {
    if (!kept.empty() && p.s - kept.back().s <= merge) {
      kept.back().breakpoint = kept.back().breakpoint || p.breakpoint;
      if (p.step && !kept.back().step) {
        kept.back().step = true;
        kept.back().s = p.s;  // a step where it is
      }
      continue;
    }
    kept.push_back(p);
  }
  std::vector<Piece> pieces;
  if (kept.size() == 1) {  // a lane of one position
    pieces.push_back({kept[0].s, kept[0].s, kept[0].s, true, true, true, false});
    return pieces;
  }
  const double longest = load.longest_piece();
  for (size_t k = 0; k + 1 < kept.size(); ++k) {
    const double s0 = kept[k].s, s1 = kept[k + 1].s;
    // A polynomial piece is taken whole: its quintics are exact at any
    // length.
    const bool polynomial = load.polynomial(0.5 * (s0 + s1));
    const double parts = longest > 0.0 && !polynomial
                             ? std::min(1e6, std::max(1.0, std::ceil((s1 - s0) / longest)))
                             : 1.0;
    const int count = static_cast<int>(parts);
    for (int m = 0; m < count; ++m) {
      const double a = m == 0 ? s0 : s0 + (s1 - s0) * m / parts;
      const double b = m + 1 == count ? s1 : s0 + (s1 - s0) * (m + 1) / parts;
      pieces.push_back({a, b, 0.5 * (a + b), m == 0 && (k == 0 || kept[k].breakpoint),
                        m == 0 && kept[k].step, m + 1 == count && kept[k + 1].step, polynomial});
    }
  }
  return pieces;
}

// What one response is at one sample.
struct Sample {
  double s;
  Dual q;
  bool step = false;  // a sample of the lane's steps
};

// The extremes of one response, kept by the thread that owns it.
class Tracker {
 public:
  static constexpr int kLargest = 1, kSmallest = 2;
  Tracker(ResponseExtremes& e, double& largest, double& smallest, double noise)
      : e_(e), largest_(largest), smallest_(smallest), noise_(noise) {}
  // The first position on a tie (within the rounding noise), unless the
  // later is a step and the first is not: an extreme held over a stretch
  // is told by its step.  Which of the two it replaced.
  int take(double s, double value, double inside, bool step = false) {
    int replaced = 0;
    if (value > largest_ + noise_ || (value >= largest_ - noise_ && step && !e_.largest.at_step)) {
      largest_ = value;
      e_.largest = {value, s, inside, step};
      replaced |= kLargest;
    }
    if (value < smallest_ - noise_ ||
        (value <= smallest_ + noise_ && step && !e_.smallest.at_step)) {
      smallest_ = value;
      e_.smallest = {value, s, inside, step};
      replaced |= kSmallest;
    }
    return replaced;
  }
  double best(int sense) const { return sense > 0 ? largest_ : -smallest_; }
  double noise() const { return noise_; }
  ResponseExtremes& extremes() { return e_; }

 private:
  ResponseExtremes& e_;
  double& largest_;  // e_.largest.value, -infinity before the first
  double& smallest_;
  double noise_;
};

// A response at the two ends and the middle of a polynomial stretch.
struct Triple {
  Dual a, m, b;
};

class Worker {
 public:
  Worker(const ResponseEngine& engine, const ResponseEngine::Range& range, const MovingForces& load,
         double tolerance, double force_noise, double moment_noise,
         std::vector<ResponseExtremes>& results, std::vector<char>& pending_with,
         std::atomic<size_t>& refinements, std::atomic<size_t>& turns, std::atomic<size_t>& splits)
      : engine_(engine),
        range_(range),
        load_(load),
        memo_(load.memo()),
        tolerance_(tolerance),
        results_(results),
        pending_with_(pending_with),
        refinements_(refinements),
        turns_(turns),
        splits_(splits) {
    left_.resize(range.station_count() + range.node_count());
    right_.resize(left_.size());
    middle_.resize(left_.size());
    passed_.assign(left_.size(), 0);
    largest_.resize(left_.size());
    smallest_.resize(left_.size());
    noise_.resize(left_.size());
    companions_.resize(left_.size());
    for (size_t j = 0; j < left_.size(); ++j) {
      const size_t global = global_index(j);
      const ResponseLayout::Entry entry = engine.layout().entry(global);
      const bool force = entry.kind == ResponseLayout::Entry::Kind::kStation
                             ? entry.which == static_cast<int>(StationForce::kShear)
                             : entry.which == 1;
      noise_[j] = entry.kind == ResponseLayout::Entry::Kind::kDisplacement ? 0.0
                  : force                                                  ? force_noise
                                                                           : moment_noise;
      const ResponseExtremes& e = results_[global];
      largest_[j] = std::isnan(e.largest.value) ? -HUGE_VAL : e.largest.value;
      smallest_[j] = std::isnan(e.smallest.value) ? HUGE_VAL : e.smallest.value;
      const std::array<size_t, 2> c = engine.layout().companions(global);
      companions_[j] = {local_index(c[0]), local_index(c[1])};
    }
  }

  void run(const std::vector<Piece>& pieces, size_t first, size_t last,
           const std::vector<std::vector<BarForce8>>& left_forces,
           const std::vector<std::vector<BarForce8>>& right_forces,
           const std::vector<ResponseEngine::LoadSums>& left_sums,
           const std::vector<ResponseEngine::LoadSums>& middle_sums,
           const std::vector<ResponseEngine::LoadSums>& right_sums) {
    for (size_t i = first; i < last; ++i) {
      const Piece& p = pieces[i];
      if (i == first || p.after_breakpoint) {
        evaluate(left_sums[i - first], left_);
      } else {
        left_.swap(right_);
      }
      evaluate(right_sums[i - first], right_);
      if (p.polynomial) evaluate(middle_sums[i - first], middle_);
      split_ = station_crossings(p, left_forces[i - first], right_forces[i - first]);
      for (const Crossing& c : split_) {
        for (size_t q = 0; q < 3; ++q) passed_[c.first_local + q * kStations] = 1;
      }
      const Stretch whole{p.s0, p.s1, p.inside, p.step0, p.step1};
      for (size_t j = 0; j < left_.size(); ++j) {
        if (passed_[j] != 0) continue;
        if (p.polynomial) {
          const auto& [c0, c1] = companions_[j];
          polynomial_stretch(j, whole, {left_[j], middle_[j], right_[j]},
                             {left_[c0], middle_[c0], right_[c0]},
                             {left_[c1], middle_[c1], right_[c1]});
        } else {
          piece(j, {p.s0, left_[j], p.step0}, {p.s1, right_[j], p.step1}, p.inside);
        }
      }
      for (const Crossing& c : split_) {
        split_station(c, p);
        for (size_t q = 0; q < 3; ++q) passed_[c.first_local + q * kStations] = 0;
      }
    }
  }

 private:
  struct Crossing {
    size_t first_local;           // local index of the station's shear
    std::vector<size_t> globals;  // the shear, moment and torque there
    std::vector<double> at;       // where forces pass it, ascending
  };
  struct Stretch {
    double s0, s1, inside;
    bool step0, step1;
  };

  size_t global_index(size_t local) const {
    const size_t stations = range_.station_count();
    if (local < stations) {
      return engine_.layout().station(range_.first_bar, StationForce::kShear, 0) + local;
    }
    return engine_.layout().resultant(range_.first_node, 1) + (local - stations);
  }
  // The companions of a response are of the same station or node, in the
  // same range.
  size_t local_index(size_t global) const {
    const size_t first_station =
        engine_.layout().station(range_.first_bar, StationForce::kShear, 0);
    if (global < engine_.layout().station_entries()) return global - first_station;
    return range_.station_count() + (global - engine_.layout().resultant(range_.first_node, 1));
  }

  void evaluate(const ResponseEngine::LoadSums& sums, std::vector<Dual>& out) const {
    engine_.range_responses(sums, range_, out.data(), out.data() + range_.station_count());
  }

  // The stations of this range's bars that a force on the bar passes
  // within the piece, its ends included (the ratios of a piece's forces
  // are linear in s).
  std::vector<Crossing> station_crossings(const Piece& p, const std::vector<BarForce8>& a,
                                          const std::vector<BarForce8>& b) const {
    std::vector<Crossing> found;
    if (a.size() != b.size()) return found;
    for (size_t f = 0; f < a.size(); ++f) {
      const int32_t bar = a[f].bar;
      if (bar < range_.first_bar || bar > range_.last_bar || b[f].bar != bar) continue;
      const double ends[2][2] = {{a[f].start.v, b[f].start.v},
                                 {a[f].start.v + a[f].length.v, b[f].start.v + b[f].length.v}};
      const int edges = a[f].length.v > 0.0 || b[f].length.v > 0.0 ? 2 : 1;
      for (int e = 0; e < edges; ++e) {
        const double r0 = ends[e][0], r1 = ends[e][1];
        if (r0 == r1) continue;
        // A station reached at an end of the piece counts too: the value
        // there takes the program's side, the limit from inside the other.
        for (int k = 0; k < kStations; ++k) {
          const double x = station_ratio(k);
          if (!((r0 <= x && x <= r1) || (r1 <= x && x <= r0))) continue;
          const double s = p.s0 + (x - r0) / (r1 - r0) * (p.s1 - p.s0);
          const size_t local =
              static_cast<size_t>(bar - range_.first_bar) * ResponseLayout::kPerBar +
              static_cast<size_t>(k);
          auto it = std::find_if(found.begin(), found.end(),
                                 [&](const Crossing& c) { return c.first_local == local; });
          if (it == found.end()) {
            Crossing c{local, {}, {}};
            for (size_t q = 0; q < 3; ++q) c.globals.push_back(global_index(local + q * kStations));
            found.push_back(c);
            it = found.end() - 1;
          }
          it->at.push_back(s);
        }
      }
    }
    for (Crossing& c : found) std::sort(c.at.begin(), c.at.end());
    return found;
  }

  void station_responses(const Crossing& c, double s, double inside, Dual* q) {
    load_.forces(s, inside, scratch_, memo_.get());
    engine_.responses(c.globals.data(), 3, scratch_, q);
  }

  // The three responses of a passed station over the sub-pieces between
  // the passing points, each side of a passing point its own limit.
  void split_station(const Crossing& c, const Piece& p) {
    ++splits_;
    const double gap = 1e-10 * (p.s1 - p.s0);
    Dual q0[3], q1[3], qm[3];
    double a = p.s0;
    for (size_t r = 0; r < 3; ++r) q0[r] = left_[c.first_local + r * kStations];
    for (size_t k = 0; k <= c.at.size(); ++k) {
      const double b = k < c.at.size() ? std::max(a, c.at[k] - gap) : p.s1;
      if (k < c.at.size()) {
        station_responses(c, b, p.inside, q1);
      } else {
        for (size_t r = 0; r < 3; ++r) q1[r] = right_[c.first_local + r * kStations];
      }
      const Stretch part{a, b, p.inside, a == p.s0 && p.step0, b == p.s1 && p.step1};
      if (p.polynomial) {
        station_responses(c, 0.5 * (a + b), p.inside, qm);
        for (size_t r = 0; r < 3; ++r) {
          const size_t o0 = r == 0 ? 1 : 0, o1 = r == 2 ? 1 : 2;
          polynomial_stretch(c.first_local + r * kStations, part, {q0[r], qm[r], q1[r]},
                             {q0[o0], qm[o0], q1[o0]}, {q0[o1], qm[o1], q1[o1]});
        }
      } else {
        for (size_t r = 0; r < 3; ++r) {
          piece(c.first_local + r * kStations, {a, q0[r], part.step0}, {b, q1[r], part.step1},
                p.inside);
        }
      }
      if (k == c.at.size()) break;
      a = std::min(p.s1, c.at[k] + gap);
      station_responses(c, a, p.inside, q0);
    }
  }

  // The concurrent values of the extremes `replaced` just took.
  void set_with(size_t local, int replaced, double with0, double with1) {
    const size_t global = global_index(local);
    ResponseExtremes& e = results_[global];
    if (replaced & Tracker::kLargest) {
      e.largest.with[0] = with0, e.largest.with[1] = with1;
      pending_with_[2 * global] = 0;
    }
    if (replaced & Tracker::kSmallest) {
      e.smallest.with[0] = with0, e.smallest.with[1] = with1;
      pending_with_[2 * global + 1] = 0;
    }
  }
  // Extremes taken where the concurrent values are not at hand: found
  // after the search.
  void pend_with(size_t local, int replaced) {
    const size_t global = global_index(local);
    if (replaced & Tracker::kLargest) pending_with_[2 * global] = 1;
    if (replaced & Tracker::kSmallest) pending_with_[2 * global + 1] = 1;
  }

  // One response over a polynomial stretch: the quintic through its ends
  // and middle is the response, and the companions' quintics give the
  // concurrent values wherever an extreme is taken.
  void polynomial_stretch(size_t local, const Stretch& st, const Triple& self, const Triple& with0,
                          const Triple& with1) {
    const double h = st.s1 - st.s0;
    const PieceQuintic p =
        hermite_quintic(self.a.v, h * self.a.d, self.m.v, h * self.m.d, self.b.v, h * self.b.d);
    // Nothing can be taken when the coefficients cannot pass either
    // extreme so far.
    // (A step at an end takes an extreme it ties.)
    const auto [lo, hi] = std::minmax_element(p.b.begin(), p.b.end());
    const double top = std::max(st.step0 ? self.a.v : -HUGE_VAL, st.step1 ? self.b.v : -HUGE_VAL);
    const double bottom = std::min(st.step0 ? self.a.v : HUGE_VAL, st.step1 ? self.b.v : HUGE_VAL);
    const double noise = noise_[local];
    if (*hi <= largest_[local] + noise && top < largest_[local] - noise &&
        *lo >= smallest_[local] - noise && bottom > smallest_[local] + noise) {
      return;
    }
    Tracker t(results_[global_index(local)], largest_[local], smallest_[local], noise_[local]);
    if (int r = t.take(st.s0, self.a.v, st.inside, st.step0))
      set_with(local, r, with0.a.v, with1.a.v);
    if (h > 0.0) {
      double at[2][8];
      const double tolerance = tolerance_ / h;
      const int n0 = quintic_candidates(p, 1, t.best(1), t.noise(), tolerance, at[0], 8);
      const int n1 = quintic_candidates(p, -1, t.best(-1), t.noise(), tolerance, at[1], 8);
      if (n0 + n1 > 0) {
        turns_ += static_cast<size_t>(n0 + n1);
        const PieceQuintic w0 = hermite_quintic(with0.a.v, h * with0.a.d, with0.m.v, h * with0.m.d,
                                                with0.b.v, h * with0.b.d);
        const PieceQuintic w1 = hermite_quintic(with1.a.v, h * with1.a.d, with1.m.v, h * with1.m.d,
                                                with1.b.v, h * with1.b.d);
        // In order along the stretch: the first position on a tie.
        int i0 = 0, i1 = 0;
        while (i0 < n0 || i1 < n1) {
          const double x =
              i1 >= n1 || (i0 < n0 && at[0][i0] <= at[1][i1]) ? at[0][i0++] : at[1][i1++];
          if (int r = t.take(st.s0 + x * h, p.at(x), st.inside))
            set_with(local, r, w0.at(x), w1.at(x));
        }
      }
    }
    if (int r = t.take(st.s1, self.b.v, st.inside, st.step1))
      set_with(local, r, with0.b.v, with1.b.v);
  }

  // One response over one smooth stretch that need not be polynomial.
  void piece(size_t local, Sample a, Sample b, double inside) {
    const double h = b.s - a.s;
    // The cubic strays from its chord by at most h / 4 times the larger
    // difference of an end slope from the chord's: when that cannot reach
    // past either extreme so far, there is nothing to take or look for.
    const double rise = b.q.v - a.q.v;
    const double bump = 0.25 * std::max(std::fabs(h * a.q.d - rise), std::fabs(h * b.q.d - rise));
    if (std::max(a.q.v, b.q.v) + bump < largest_[local] &&
        std::min(a.q.v, b.q.v) - bump > smallest_[local]) {
      return;
    }
    Tracker t(results_[global_index(local)], largest_[local], smallest_[local], noise_[local]);
    pend_with(local, t.take(a.s, a.q.v, inside, a.step));
    pend_with(local, t.take(b.s, b.q.v, inside, b.step));
    if (!(h > 0.0)) return;
    // p(t) = a + c1 t + c2 t^2 + c3 t^3 on t in [0, 1].
    const double c1 = h * a.q.d;
    const double c2 = 3.0 * (b.q.v - a.q.v) - h * (2.0 * a.q.d + b.q.d);
    const double c3 = 2.0 * (a.q.v - b.q.v) + h * (a.q.d + b.q.d);
    double roots[2];
    int count = 0;
    const double qa = 3.0 * c3, qb = 2.0 * c2, qc = c1;
    if (std::fabs(qa) <= 1e-14 * (std::fabs(qb) + std::fabs(qc))) {
      if (qb != 0.0) roots[count++] = -qc / qb;
    } else {
      const double disc = qb * qb - 4.0 * qa * qc;
      if (disc >= 0.0) {
        const double sq = std::sqrt(disc);
        const double q = -0.5 * (qb + (qb >= 0.0 ? sq : -sq));
        if (q != 0.0) roots[count++] = q / qa;
        if (q != 0.0) roots[count++] = qc / q;
      }
    }
    for (int r = 0; r < count; ++r) {
      const double x = roots[r];
      if (!(x > 0.0 && x < 1.0)) continue;
      const double estimate = a.q.v + x * (c1 + x * (c2 + x * c3));
      const double curvature = 2.0 * c2 + 6.0 * c3 * x;
      const int sense = curvature < 0.0 ? 1 : -1;
      const double margin = 1e-7 * std::fabs(estimate);
      if (sense * estimate > t.best(sense) - margin) {
        refine(local, t, a, b, a.s + x * h, sense, inside);
      }
    }
  }

  Dual response_at(size_t local, double s, double inside) {
    load_.forces(s, inside, scratch_, memo_.get());
    return engine_.response(global_index(local), scratch_);
  }
  void take(size_t local, Tracker& t, double s, double value, double inside) {
    pend_with(local, t.take(s, value, inside));
  }

  // The turning point of sense x Q between a and b near `guess`: a root of
  // sense x Q' where it falls from positive to negative, by the Illinois
  // method once it is bracketed.
  void refine(size_t local, Tracker& t, Sample a, Sample b, double guess, int sense,
              double inside) {
    ++refinements_;
    const Dual g = response_at(local, guess, inside);
    take(local, t, guess, g.v, inside);
    double lo = a.s, hi = b.s, glo = sense * a.q.d, ghi = sense * b.q.d;
    const double gg = sense * g.d;
    if (gg > 0.0) {
      lo = guess;
      glo = gg;
    } else {
      hi = guess;
      ghi = gg;
    }
    if (!(glo > 0.0 && ghi < 0.0)) {
      // No fall across the stretch: look for one on the side of the guess.
      bool found = false;
      const double from = gg > 0.0 ? guess : a.s, to = gg > 0.0 ? b.s : guess;
      double prev = from, gprev = gg > 0.0 ? gg : sense * a.q.d;
      for (int k = 1; k <= 4 && !found; ++k) {
        const double s = from + (to - from) * k / 4.0;
        const Dual q = k == 4 && gg > 0.0 ? b.q : k == 4 ? g : response_at(local, s, inside);
        take(local, t, s, q.v, inside);
        const double gs = sense * q.d;
        if (gprev > 0.0 && gs <= 0.0) {
          lo = prev, glo = gprev, hi = s, ghi = gs;
          found = true;
        }
        prev = s, gprev = gs;
      }
      if (!found) return;
    }
    int side = 0;
    for (int iteration = 0; iteration < 100 && hi - lo > tolerance_; ++iteration) {
      double s = hi - ghi * (hi - lo) / (ghi - glo);
      if (!(s > lo && s < hi)) s = 0.5 * (lo + hi);
      const Dual q = response_at(local, s, inside);
      take(local, t, s, q.v, inside);
      const double gs = sense * q.d;
      if (gs == 0.0) return;
      if (gs > 0.0) {
        lo = s, glo = gs;
        if (side == -1) ghi *= 0.5;
        side = -1;
      } else {
        hi = s, ghi = gs;
        if (side == 1) glo *= 0.5;
        side = 1;
      }
    }
  }

  const ResponseEngine& engine_;
  ResponseEngine::Range range_;
  const MovingForces& load_;
  std::unique_ptr<MovingForces::Memo> memo_;  // this worker's, for the piece at hand
  double tolerance_;
  std::vector<ResponseExtremes>& results_;
  std::vector<char>& pending_with_;  // by 2 x global (+1 the smallest): concurrent values to find
  std::atomic<size_t>& refinements_;
  std::atomic<size_t>& turns_;
  std::atomic<size_t>& splits_;
  std::vector<Dual> left_, right_, middle_;
  std::vector<Crossing> split_;
  std::vector<char> passed_;                // by local index: a station passed in this piece
  std::vector<double> largest_, smallest_;  // the extremes so far, by local index
  std::vector<double> noise_;               // the rounding noise of each
  std::vector<std::pair<size_t, size_t>> companions_;  // by local index, local
  std::vector<BarForce8> scratch_;
};

}  // namespace

std::vector<ResponseExtremes> search_moving_load(const AnalysisModel& model,
                                                 const BandMatrix& reduced,
                                                 const MovingForces& load,
                                                 const SearchSettings& settings,
                                                 SearchCounts* counts) {
  const std::vector<Piece> pieces = make_pieces(load, settings);
  const ResponseLayout layout{model.bar_count(), model.node_count()};
  std::vector<ResponseExtremes> results(layout.size());
  const int32_t threads = std::max<int32_t>(1, settings.threads);

  // The equations each piece loads.
  std::vector<std::vector<int32_t>> loaded(pieces.size());
  parallel_for(pieces.size(), threads, [&](size_t i) {
    std::vector<BarForce8> forces;
    load.forces(pieces[i].inside, pieces[i].inside, forces);
    for (const BarForce8& f : forces) {
      for (int32_t e : model.bar_equations(f.bar)) {
        if (e != 0) loaded[i].push_back(e);
      }
    }
  });
  const size_t n = static_cast<size_t>(model.equation_count());
  const size_t most_columns =
      std::max<size_t>(8, settings.unit_bytes / (8 * std::max<size_t>(n, 1)));
  std::atomic<size_t> refinements{0}, turns{0}, splits{0};
  std::vector<char> pending_with(2 * results.size(), 0);
  SearchCounts tally;
  tally.pieces = pieces.size();
  std::vector<char> marked(n + 1, 0);
  size_t first = 0;
  std::vector<ResponseEngine::Range> ranges;
  struct Window {
    size_t first, last;
    std::vector<int32_t> equations;
  };
  std::vector<Window> windows;
  std::unique_ptr<UnitSolutions> kept;
  while (first < pieces.size()) {
    // A window: pieces while their equations fit the budget.
    std::vector<int32_t> equations;
    size_t last = first;
    while (last < pieces.size()) {
      size_t added = 0;
      for (int32_t e : loaded[last]) added += marked[static_cast<size_t>(e)] == 0 ? 1 : 0;
      if (last > first && equations.size() + added > most_columns) break;
      for (int32_t e : loaded[last]) {
        if (marked[static_cast<size_t>(e)] == 0) {
          marked[static_cast<size_t>(e)] = 1;
          equations.push_back(e);
        }
      }
      ++last;
    }
    for (int32_t e : equations) marked[static_cast<size_t>(e)] = 0;
    auto unit = std::make_unique<UnitSolutions>(reduced, equations, threads);
    const ResponseEngine engine(model, *unit);
    // More ranges than threads, taken as they come: the turning points
    // are not spread evenly over the bars.
    if (ranges.empty()) ranges = engine.split(4 * threads);
    // The forces at both ends of each piece, and their sums, once for
    // every range.
    std::vector<std::vector<BarForce8>> left(last - first), right(last - first);
    std::vector<ResponseEngine::LoadSums> left_sums(last - first), middle_sums(last - first),
        right_sums(last - first);
    parallel_for(last - first, threads, [&](size_t k) {
      const Piece& p = pieces[first + k];
      const std::unique_ptr<MovingForces::Memo> memo = load.memo();
      load.forces(p.s0, p.inside, left[k], memo.get());
      load.forces(p.s1, p.inside, right[k], memo.get());
      left_sums[k] = engine.sum_loads(left[k]);
      right_sums[k] = engine.sum_loads(right[k]);
      if (p.polynomial) {
        std::vector<BarForce8> middle;
        load.forces(p.middle(), p.inside, middle, memo.get());
        middle_sums[k] = engine.sum_loads(middle);
      }
    });
    const double tolerance = 1e-12 * std::max(1.0, std::fabs(settings.to - settings.from));
    parallel_for(ranges.size(), threads, [&](size_t r) {
      Worker worker(engine, ranges[r], load, tolerance, settings.force_noise, settings.moment_noise,
                    results, pending_with, refinements, turns, splits);
      worker.run(pieces, first, last, left, right, left_sums, middle_sums, right_sums);
    });
    ++tally.windows;
    tally.unit_columns += equations.size();
    windows.push_back({first, last, std::move(equations)});
    kept = std::move(unit);
    first = last;
  }
  // The concurrent values of the extremes taken off the polynomial
  // pieces, window by window (the last one's unit responses are still at
  // hand).
  std::vector<std::pair<double, size_t>> pending;  // inside, 2 k (+1 for the smallest)
  for (size_t k = 0; k < pending_with.size(); ++k) {
    const FoundExtreme& e = k % 2 == 0 ? results[k / 2].largest : results[k / 2].smallest;
    if (pending_with[k] != 0 && !std::isnan(e.value)) pending.emplace_back(e.inside, k);
  }
  std::sort(pending.begin(), pending.end());
  for (size_t w = windows.size(); w-- > 0 && !pending.empty();) {
    const double lo = pieces[windows[w].first].s0, hi = pieces[windows[w].last - 1].s1;
    // The extremes of the window by their piece, so that a thread meets the
    // pieces one after another (the load's sharing is found once a piece).
    std::vector<std::pair<double, size_t>> order;
    for (const auto& o : pending) {
      if (o.first >= lo && o.first <= hi) order.push_back(o);
    }
    if (order.empty()) continue;
    std::unique_ptr<UnitSolutions> unit =
        w + 1 == windows.size()
            ? std::move(kept)
            : std::make_unique<UnitSolutions>(reduced, windows[w].equations, threads);
    const ResponseEngine engine(model, *unit);
    const size_t blocks = (order.size() + 1023) / 1024;
    parallel_for(blocks, threads, [&](size_t block) {
      const std::unique_ptr<MovingForces::Memo> memo = load.memo();
      std::vector<BarForce8> forces;
      Dual values[2];
      for (size_t o = block * 1024; o < std::min(order.size(), (block + 1) * 1024); ++o) {
        const size_t k = order[o].second / 2;
        FoundExtreme& e = order[o].second % 2 == 0 ? results[k].largest : results[k].smallest;
        const std::array<size_t, 2> c = layout.companions(k);
        load.forces(e.s, e.inside, forces, memo.get());
        engine.responses(c.data(), 2, forces, values);
        e.with[0] = values[0].v;
        e.with[1] = values[1].v;
      }
    });
  }
  // An extreme within the rounding noise of 0 is 0.
  for (size_t k = 0; k < results.size(); ++k) {
    const ResponseLayout::Entry entry = layout.entry(k);
    if (entry.kind == ResponseLayout::Entry::Kind::kDisplacement) continue;
    const bool force = entry.kind == ResponseLayout::Entry::Kind::kStation
                           ? entry.which == static_cast<int>(StationForce::kShear)
                           : entry.which == 1;
    const double noise = force ? settings.force_noise : settings.moment_noise;
    for (FoundExtreme* e : {&results[k].largest, &results[k].smallest}) {
      if (std::fabs(e->value) <= noise) e->value = 0.0;
    }
  }
  tally.refinements = refinements;
  tally.turns = turns;
  tally.station_splits = splits;
  if (counts) *counts = tally;
  return results;
}

}  // namespace grelha
