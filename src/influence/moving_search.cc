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

#include "influence/falling_root.h"
#include "influence/parallel_for.h"
#include "influence/piece_quintic.h"

namespace grelha {
namespace {

struct Piece {
  double s0 = 0.0, s1 = 0.0, inside = 0.0;
  bool after_breakpoint = false;      // s0 is a breakpoint: its left end is of this piece
  bool step0 = false, step1 = false;  // s0, s1 are samples (steps): kept on a tie
  bool polynomial = false;            // every response of degree five at most
  // A polynomial piece is not cut at the steps: those strictly inside it,
  // [first_step, last_step) of the sorted steps, are looked at only where
  // they may tie an extreme.
  size_t first_step = 0, last_step = 0;
  double middle() const { return 0.5 * (s0 + s1); }
};

struct Point {
  double s;
  bool breakpoint, step;
  bool operator<(const Point& o) const { return s < o.s; }
};

// Points closer than `merge` made one: a breakpoint stays one, and a step
// is where it is.
std::vector<Point> merged(std::vector<Point> points, double merge) {
  std::sort(points.begin(), points.end());
  std::vector<Point> kept;
  for (const Point& p : points) {
    if (!kept.empty() && p.s - kept.back().s <= merge) {
      kept.back().breakpoint = kept.back().breakpoint || p.breakpoint;
      if (p.step && !kept.back().step) {
        kept.back().step = true;
        kept.back().s = p.s;
      }
      continue;
    }
    kept.push_back(p);
  }
  return kept;
}

/*
 * make_pieces
 *   Inputs: the load (its breakpoints, which pieces are polynomial, the
 *   longest piece of the others), the lane's range and its steps (sorted).
 *   Algorithm: the lane cut at its breakpoints; a polynomial stretch is
 *   one piece, the steps inside it listed; any other is cut at its steps
 *   too (only those near a breakpoint when the steps are denser than half
 *   the longest piece: the others add work and nothing else) and then into
 *   parts no longer than the longest piece.
 *   Failure modes: none.
 */
std::vector<Piece> make_pieces(const MovingForces& load, const SearchSettings& settings,
                               const std::vector<double>& steps) {
  const double length = settings.to - settings.from;
  const double merge = 1e-12 * std::max(1.0, std::fabs(length));
  const std::vector<double> breaks = load.breakpoints(settings.from, settings.to);
  std::vector<Point> points{{settings.from, false, true}, {settings.to, false, true}};
  for (double b : breaks) {
    if (b > settings.from && b < settings.to) points.push_back({b, true, false});
  }
  // A step at a breakpoint is that breakpoint.
  for (double s : steps) {
    const auto b = std::lower_bound(breaks.begin(), breaks.end(), s - merge);
    if (b != breaks.end() && *b <= s + merge && s > settings.from && s < settings.to) {
      points.push_back({s, false, true});
    }
  }
  const std::vector<Point> bounds = merged(points, merge);
  std::vector<Piece> pieces;
  if (bounds.size() == 1) {  // a lane of one position
    Piece p{bounds[0].s, bounds[0].s, bounds[0].s, true, true, true, false};
    pieces.push_back(p);
    return pieces;
  }
  const double longest = load.longest_piece();
  const bool dense = longest > 0.0 && steps.size() > 1 &&
                     length < 0.5 * longest * static_cast<double>(steps.size() - 1);
  const double near = 1e-3 * longest;
  const auto steps_in = [&](double lo, double hi) {
    const size_t first = static_cast<size_t>(
        std::upper_bound(steps.begin(), steps.end(), lo + merge) - steps.begin());
    const size_t last = static_cast<size_t>(
        std::lower_bound(steps.begin(), steps.end(), hi - merge) - steps.begin());
    return std::pair<size_t, size_t>{first, std::max(first, last)};
  };
  for (size_t k = 0; k + 1 < bounds.size(); ++k) {
    const Point& from = bounds[k];
    const Point& to = bounds[k + 1];
    const bool fresh = k == 0 || from.breakpoint;
    if (load.polynomial(0.5 * (from.s + to.s))) {
      Piece p{from.s, to.s, 0.5 * (from.s + to.s), fresh, from.step, to.step, true};
      std::tie(p.first_step, p.last_step) = steps_in(from.s, to.s);
      pieces.push_back(p);
      continue;
    }
    std::vector<Point> inner{from, to};
    const auto [first, last] = steps_in(from.s, to.s);
    for (size_t j = first; j < last; ++j) {
      const double s = steps[j];
      if (dense && !(s - from.s <= near && from.breakpoint) &&
          !(to.s - s <= near && to.breakpoint)) {
        continue;
      }
      inner.push_back({s, false, true});
    }
    inner = merged(inner, merge);
    for (size_t j = 0; j + 1 < inner.size(); ++j) {
      const double s0 = inner[j].s, s1 = inner[j + 1].s;
      const double parts =
          longest > 0.0 ? std::min(1e6, std::max(1.0, std::ceil((s1 - s0) / longest))) : 1.0;
      const int count = static_cast<int>(parts);
      for (int m = 0; m < count; ++m) {
        const double a = m == 0 ? s0 : s0 + (s1 - s0) * m / parts;
        const double b = m + 1 == count ? s1 : s0 + (s1 - s0) * (m + 1) / parts;
        pieces.push_back({a, b, 0.5 * (a + b), m == 0 && j == 0 && fresh, m == 0 && inner[j].step,
                          m + 1 == count && inner[j + 1].step, false});
      }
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
         std::vector<ResponseExtremes>& results, std::vector<char>& pending_with)
      : engine_(engine),
        range_(range),
        load_(load),
        memo_(load.memo()),
        tolerance_(tolerance),
        force_noise_(force_noise),
        moment_noise_(moment_noise),
        results_(results),
        pending_with_(pending_with) {
    left_.resize(range.station_count() + range.node_count());
    right_.resize(left_.size());
    middle_.resize(left_.size());
    passed_.assign(left_.size(), 0);
    largest_.resize(left_.size());
    smallest_.resize(left_.size());
    for (size_t j = 0; j < left_.size(); ++j) {
      const ResponseExtremes& e = results_[global_index(j)];
      largest_[j] = std::isnan(e.largest.value) ? -HUGE_VAL : e.largest.value;
      smallest_[j] = std::isnan(e.smallest.value) ? HUGE_VAL : e.smallest.value;
    }
  }

  void add_counts(std::atomic<size_t>& refinements, std::atomic<size_t>& turns,
                  std::atomic<size_t>& splits) const {
    refinements += refinements_;
    turns += turns_;
    splits += splits_;
  }

  void run(const std::vector<Piece>& pieces, const std::vector<double>& steps, size_t first,
           size_t last, const std::vector<std::vector<BarForce8>>& left_forces,
           const std::vector<std::vector<BarForce8>>& right_forces,
           const std::vector<ResponseEngine::LoadSums>& left_sums,
           const std::vector<ResponseEngine::LoadSums>& middle_sums,
           const std::vector<ResponseEngine::LoadSums>& right_sums) {
    steps_ = &steps;
    for (size_t i = first; i < last; ++i) {
      const Piece& p = pieces[i];
      // The positions of the piece not yet evaluated, in one pass over
      // the unit responses.
      const ResponseEngine::LoadSums* sums[ResponseEngine::kBatch];
      std::vector<Dual>* out[ResponseEngine::kBatch];
      size_t count = 0;
      if (i == first || p.after_breakpoint) {
        sums[count] = &left_sums[i - first];
        out[count++] = &left_;
      } else {
        left_.swap(right_);
      }
      sums[count] = &right_sums[i - first];
      out[count++] = &right_;
      if (p.polynomial) {
        sums[count] = &middle_sums[i - first];
        out[count++] = &middle_;
      }
      evaluate(sums, out, count);
      split_ = station_crossings(p, left_forces[i - first], right_forces[i - first]);
      for (const Crossing& c : split_) {
        for (size_t q = 0; q < 3; ++q) passed_[c.first_local + q * kStations] = 1;
      }
      const Stretch whole{p.s0,
                          p.s1,
                          p.inside,
                          p.step0,
                          p.step1,
                          steps.data() + p.first_step,
                          p.last_step - p.first_step};
      const double h = p.s1 - p.s0;
      for (size_t j = 0; j < left_.size(); ++j) {
        if (passed_[j] != 0) continue;
        if (p.polynomial) {
          const Dual a = left_[j], m = middle_[j], b = right_[j];
          const PieceQuintic q = hermite_quintic(a.v, h * a.d, m.v, h * m.d, b.v, h * b.d);
          // Most responses of most pieces cannot pass their extremes so
          // far: the coefficients bound them (and a step at an end takes
          // an extreme it ties).
          double lo = q.b[0], hi = q.b[0];
          for (size_t k = 1; k < 6; ++k) {
            lo = std::min(lo, q.b[k]);
            hi = std::max(hi, q.b[k]);
          }
          const bool inner = p.last_step > p.first_step;
          const double top =
              inner ? hi : std::max(p.step0 ? a.v : -HUGE_VAL, p.step1 ? b.v : -HUGE_VAL);
          const double bottom =
              inner ? lo : std::min(p.step0 ? a.v : HUGE_VAL, p.step1 ? b.v : HUGE_VAL);
          const double noise = noise_of(j);
          if (hi <= largest_[j] + noise && lo >= smallest_[j] - noise) {
            if (top < largest_[j] - noise && bottom > smallest_[j] + noise) continue;
            // A tie replaces no extreme already at a step.
            const ResponseExtremes& e = results_[global_index(j)];
            if ((top < largest_[j] - noise || e.largest.at_step) &&
                (bottom > smallest_[j] + noise || e.smallest.at_step)) {
              continue;
            }
          }
          const auto [c0, c1] = companions_of(j);
          polynomial_stretch(j, whole, q, {a, m, b}, {left_[c0], middle_[c0], right_[c0]},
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
    const double* steps = nullptr;  // the steps strictly inside, ascending
    size_t step_count = 0;
  };
  static constexpr int kMostTurns = 8;  // of each sense in one stretch
  struct Take {
    double t, value;
    bool step;
  };

  size_t global_index(size_t local) const {
    const size_t stations = range_.station_count();
    if (local < stations) {
      return engine_.layout().station(range_.first_bar, StationForce::kShear, 0) + local;
    }
    return engine_.layout().resultant(range_.first_node, 1) + (local - stations);
  }

  // The companions of a response (ResponseLayout::companions) are of the
  // same station or node, in the same range: the other two of the shear,
  // moment and torque there, or of its resultants or displacements.
  std::pair<size_t, size_t> companions_of(size_t local) const {
    const size_t stations = range_.station_count();
    if (local < stations) {
      const size_t in_bar = local % ResponseLayout::kPerBar;
      const size_t base = local - in_bar + in_bar % kStations;
      const size_t q = in_bar / kStations;
      return {base + (q == 0 ? 1 : 0) * kStations, base + (q == 2 ? 1 : 2) * kStations};
    }
    const size_t d = (local - stations) % 6, group = local - d + (d < 3 ? 0 : 3);
    const size_t w = d % 3;
    return {group + (w == 0 ? 1 : 0), group + (w == 2 ? 1 : 2)};
  }
  // The rounding noise of a response: the force's or the moment's; none
  // for a displacement.
  double noise_of(size_t local) const {
    const size_t stations = range_.station_count();
    if (local < stations) {
      return (local % ResponseLayout::kPerBar) / kStations == 0 ? force_noise_ : moment_noise_;
    }
    const size_t d = (local - stations) % 6;
    return d >= 3 ? 0.0 : d == 0 ? force_noise_ : moment_noise_;
  }

  void evaluate(const ResponseEngine::LoadSums* const* sums, std::vector<Dual>* const* out,
                size_t count) const {
    Dual* stations[ResponseEngine::kBatch];
    Dual* nodes[ResponseEngine::kBatch];
    for (size_t k = 0; k < count; ++k) {
      stations[k] = out[k]->data();
      nodes[k] = stations[k] + range_.station_count();
    }
    engine_.range_responses(sums, count, range_, stations, nodes);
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
      Stretch part{a, b, p.inside, a == p.s0 && p.step0, b == p.s1 && p.step1};
      if (p.polynomial && p.last_step > p.first_step) {
        const double* first = steps_->data() + p.first_step;
        const double* last = steps_->data() + p.last_step;
        const double* from = std::upper_bound(first, last, a);
        part.steps = from;
        part.step_count = static_cast<size_t>(std::lower_bound(from, last, b) - from);
      }
      if (p.polynomial) {
        station_responses(c, 0.5 * (a + b), p.inside, qm);
        for (size_t r = 0; r < 3; ++r) {
          const size_t o0 = r == 0 ? 1 : 0, o1 = r == 2 ? 1 : 2;
          const double h = b - a;
          const PieceQuintic q =
              hermite_quintic(q0[r].v, h * q0[r].d, qm[r].v, h * qm[r].d, q1[r].v, h * q1[r].d);
          polynomial_stretch(c.first_local + r * kStations, part, q, {q0[r], qm[r], q1[r]},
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
      if (p.polynomial) steps_at_crossing(c, p, b, a);
      station_responses(c, a, p.inside, q0);
    }
  }

  // A step of a polynomial piece where a force passes the station (between
  // the two limits, b and a): the station's values with the force standing
  // there, as the listing's table of positions takes it.
  void steps_at_crossing(const Crossing& c, const Piece& p, double b, double a) {
    const double* first = steps_->data() + p.first_step;
    const double* last = steps_->data() + p.last_step;
    for (const double* s = std::lower_bound(first, last, b); s != last && *s <= a; ++s) {
      Dual q[3];
      station_responses(c, *s, p.inside, q);
      for (size_t r = 0; r < 3; ++r) {
        const size_t local = c.first_local + r * kStations;
        Tracker t(results_[global_index(local)], largest_[local], smallest_[local],
                  noise_of(local));
        const size_t o0 = r == 0 ? 1 : 0, o1 = r == 2 ? 1 : 2;
        if (int replaced = t.take(*s, q[r].v, p.inside, true)) {
          set_with(local, replaced, q[o0].v, q[o1].v);
        }
      }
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
  void polynomial_stretch(size_t local, const Stretch& st, const PieceQuintic& p,
                          const Triple& self, const Triple& with0, const Triple& with1) {
    const double h = st.s1 - st.s0;
    Tracker t(results_[global_index(local)], largest_[local], smallest_[local], noise_of(local));
    const double noise = t.noise();
    // The points to take, in order along the stretch: the ends, the turns
    // that may pass the extremes so far and the steps inside that may tie
    // the extremes the stretch leaves (the first position on a tie, a step
    // before a point between steps).
    std::vector<Take>& takes = takes_;
    takes.clear();
    takes.push_back({0.0, self.a.v, st.step0});
    if (h > 0.0) {
      double at[2][kMostTurns];
      const double tolerance = tolerance_ / h;
      const int n0 = quintic_candidates(p, 1, t.best(1), noise, tolerance, at[0], kMostTurns);
      const int n1 = quintic_candidates(p, -1, t.best(-1), noise, tolerance, at[1], kMostTurns);
      turns_ += static_cast<size_t>(n0 + n1);
      double high = std::max({t.best(1), self.a.v, self.b.v});
      double low = std::min({-t.best(-1), self.a.v, self.b.v});
      for (int sense = 0; sense < 2; ++sense) {
        for (int k = 0; k < (sense == 0 ? n0 : n1); ++k) {
          const double x = at[sense][k], v = p.at(x);
          takes.push_back({x, v, false});
          high = std::max(high, v);
          low = std::min(low, v);
        }
      }
      const size_t steps = st.step_count;
      if (steps > 0) {
        // Whether any step may tie: the bounds of the quintic over the
        // steps' stretch first.
        const double t0 = (st.steps[0] - st.s0) / h, t1 = (st.steps[steps - 1] - st.s0) / h;
        const auto [lo, hi] = p.range(t0, t1);
        if (hi >= high - noise || lo <= low + noise) {
          for (size_t k = 0; k < steps; ++k) {
            const double x = (st.steps[k] - st.s0) / h, v = p.at(x);
            if (v >= high - noise || v <= low + noise) takes.push_back({x, v, true});
          }
        }
      }
    }
    takes.push_back({1.0, self.b.v, st.step1});
    const size_t count = takes.size();
    std::sort(takes.begin() + 1, takes.end() - 1,
              [](const Take& x, const Take& y) { return x.t < y.t; });
    bool fitted = false;
    PieceQuintic w0, w1;
    for (size_t k = 0; k < count; ++k) {
      const Take& x = takes[k];
      const double s = k == 0 ? st.s0 : k + 1 == count ? st.s1 : st.s0 + x.t * h;
      const int replaced = t.take(s, x.value, st.inside, x.step);
      if (replaced == 0) continue;
      if (k == 0) {
        set_with(local, replaced, with0.a.v, with1.a.v);
      } else if (k + 1 == count) {
        set_with(local, replaced, with0.b.v, with1.b.v);
      } else {
        if (!fitted) {
          w0 = hermite_quintic(with0.a.v, h * with0.a.d, with0.m.v, h * with0.m.d, with0.b.v,
                               h * with0.b.d);
          w1 = hermite_quintic(with1.a.v, h * with1.a.d, with1.m.v, h * with1.m.d, with1.b.v,
                               h * with1.b.d);
          fitted = true;
        }
        set_with(local, replaced, w0.at(x.t), w1.at(x.t));
      }
    }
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
    Tracker t(results_[global_index(local)], largest_[local], smallest_[local], noise_of(local));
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
    falling_root(
        [&](double s) {
          const Dual q = response_at(local, s, inside);
          take(local, t, s, q.v, inside);
          return sense * q.d;
        },
        lo, hi, glo, ghi, tolerance_, 100);
  }

  const ResponseEngine& engine_;
  ResponseEngine::Range range_;
  const MovingForces& load_;
  std::unique_ptr<MovingForces::Memo> memo_;  // this worker's, for the piece at hand
  double tolerance_;
  double force_noise_, moment_noise_;
  std::vector<ResponseExtremes>& results_;
  std::vector<char>& pending_with_;  // by 2 x global (+1 the smallest): concurrent values to find
  // This worker's counts, added to the search's when it is done.
  size_t refinements_ = 0, turns_ = 0, splits_ = 0;
  std::vector<Dual> left_, right_, middle_;
  std::vector<Crossing> split_;
  std::vector<char> passed_;                // by local index: a station passed in this piece
  std::vector<double> largest_, smallest_;  // the extremes so far, by local index
  std::vector<BarForce8> scratch_;
  std::vector<Take> takes_;
  const std::vector<double>* steps_ = nullptr;  // the lane's, ascending
};

}  // namespace

std::vector<ResponseExtremes> search_moving_load(const AnalysisModel& model,
                                                 const BandMatrix& reduced,
                                                 const MovingForces& load,
                                                 const SearchSettings& settings,
                                                 SearchCounts* counts) {
  std::vector<double> steps = settings.samples;
  std::sort(steps.begin(), steps.end());
  const std::vector<Piece> pieces = make_pieces(load, settings, steps);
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
    std::sort(loaded[i].begin(), loaded[i].end());
    loaded[i].erase(std::unique(loaded[i].begin(), loaded[i].end()), loaded[i].end());
  });
  const size_t n = static_cast<size_t>(model.equation_count());
  // At least two pieces' columns a window: a window of one piece solves
  // its columns and sets its workers up for that piece alone.
  size_t widest = 0;
  for (const std::vector<int32_t>& l : loaded) widest = std::max(widest, l.size());
  const size_t most_columns = std::max<size_t>(std::max<size_t>(8, 2 * widest),
                                               settings.unit_bytes / (8 * std::max<size_t>(n, 1)));
  std::atomic<size_t> refinements{0}, turns{0}, splits{0};
  std::vector<char> pending_with(2 * results.size(), 0);
  SearchCounts tally;
  tally.pieces = pieces.size();
  std::vector<char> marked(n + 1, 0);
  size_t first = 0;
  struct Window {
    size_t first, last;
    std::vector<int32_t> equations;
  };
  std::vector<Window> windows;
  // The unit responses of the window at hand, slid from one window to the
  // next (the columns they share kept).
  UnitSolutions own;
  UnitSolutions& unit = settings.units != nullptr ? *settings.units : own;
  unit.reserve(reduced, most_columns);
  const ResponseEngine engine(model, unit);
  // More ranges than threads, taken as they come: the turning points are
  // not spread evenly over the bars.
  const std::vector<ResponseEngine::Range> ranges = engine.split(4 * threads);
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
    tally.unit_columns += unit.slide(reduced, equations, threads);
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
                    results, pending_with);
      worker.run(pieces, steps, first, last, left, right, left_sums, middle_sums, right_sums);
      worker.add_counts(refinements, turns, splits);
    });
    ++tally.windows;
    windows.push_back({first, last, std::move(equations)});
    first = last;
  }
  // The concurrent values of the extremes taken off the polynomial
  // pieces, window by window from the last (whose unit responses are still
  // at hand).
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
    unit.slide(reduced, windows[w].equations, threads);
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
