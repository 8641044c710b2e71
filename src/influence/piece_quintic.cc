// The Hermite quintic of a piece and its turning points.
//
// Inputs: values and slopes at three points of a piece; for the turning
// points, the running extreme and the noise below which a value does not
// count as larger.
// Storage: six coefficients; the subdivision holds one Bernstein form a
// level on the stack.
// Algorithm: the variation-diminishing property of the Bernstein form: a
// part whose slope coefficients change sign once holds exactly one turn,
// and its largest coefficient bounds its values.
// Failure modes: none; a part still holding two turns after 48 halvings
// (two turns closer than 2^-48 of the piece) gives its middle.
#include "influence/piece_quintic.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "influence/falling_root.h"

namespace grelha {
namespace {

using Bernstein = std::array<double, 6>;

constexpr int kDepth = 48;

// de Casteljau at the middle.
void halve(const Bernstein& b, Bernstein& left, Bernstein& right) {
  Bernstein w = b;
  left[0] = w[0];
  right[5] = w[5];
  for (size_t r = 1; r <= 5; ++r) {
    for (size_t i = 0; i + r <= 5; ++i) w[i] = 0.5 * (w[i] + w[i + 1]);
    left[r] = w[0];
    right[5 - r] = w[5 - r];
  }
}

template <size_t N>
double de_casteljau(std::array<double, N> w, double t) {
  for (size_t r = 1; r < N; ++r) {
    for (size_t i = 0; i + r < N; ++i) w[i] = (1.0 - t) * w[i] + t * w[i + 1];
  }
  return w[0];
}

struct Candidates {
  const PieceQuintic& p;
  int sense;
  double bar;  // best + noise
  double tolerance;
  double* t;
  int most;
  int count = 0;

  void add(double x) {
    if (count < most) t[count++] = x;
  }
  double rise(double x) const { return sense * p.slope(x); }

  // The one turn of a part whose slope falls from + to - across it.
  void turn(double lo, double hi) {
    double glo = rise(lo), ghi = rise(hi);
    if (!(glo > 0.0 && ghi < 0.0)) {
      add(glo <= 0.0 ? lo : ghi >= 0.0 ? hi : 0.5 * (lo + hi));
      return;
    }
    std::tie(lo, hi) =
        falling_root([&](double x) { return rise(x); }, lo, hi, glo, ghi, tolerance, 200);
    const double x = sense * p.at(hi) > sense * p.at(lo) ? hi : lo;
    if (sense * p.at(x) > bar) add(x);
  }

  // b: the coefficients of sense x p over [t0, t1].
  void visit(const Bernstein& b, double t0, double t1, int depth) {
    if (*std::max_element(b.begin(), b.end()) <= bar) return;
    int changes = 0;
    double last = 0.0, first = 0.0;
    for (size_t i = 0; i < 5; ++i) {
      const double d = b[i + 1] - b[i];
      if (d == 0.0) continue;
      if (first == 0.0) first = d;
      if (last != 0.0 && (d > 0.0) != (last > 0.0)) ++changes;
      last = d;
    }
    if (changes == 0 || (changes == 1 && first < 0.0)) return;  // its largest at an end
    if (changes == 1) {
      turn(t0, t1);
      return;
    }
    const double middle = 0.5 * (t0 + t1);
    if (depth >= kDepth || t1 - t0 <= tolerance) {
      add(middle);
      return;
    }
    Bernstein left, right;
    halve(b, left, right);
    visit(left, t0, middle, depth + 1);
    visit(right, middle, t1, depth + 1);
  }
};

}  // namespace

double PieceQuintic::at(double t) const { return de_casteljau(b, t); }

std::pair<double, double> PieceQuintic::range(double t0, double t1) const {
  // [0, 1] cut at t1, then its left part at t0 / t1.
  Bernstein w = b, part{};
  for (size_t r = 0; r <= 5; ++r) {
    part[r] = w[0];
    for (size_t i = 0; i + r < 5; ++i) w[i] = (1.0 - t1) * w[i] + t1 * w[i + 1];
  }
  // part: the coefficients over [0, t1]; its right piece from t0 / t1.
  const double u = t1 > 0.0 ? t0 / t1 : 0.0;
  for (size_t r = 1; r <= 5; ++r) {
    for (size_t i = 0; i + r <= 5; ++i) part[i] = (1.0 - u) * part[i] + u * part[i + 1];
  }
  const auto [lo, hi] = std::minmax_element(part.begin(), part.end());
  return {*lo, *hi};
}

double PieceQuintic::slope(double t) const {
  std::array<double, 5> d;
  for (size_t i = 0; i < 5; ++i) d[i] = 5.0 * (b[i + 1] - b[i]);
  return de_casteljau(d, t);
}

int quintic_candidates(const PieceQuintic& p, int sense, double best, double noise,
                       double tolerance, double* t, int most) {
  Candidates c{p, sense, best + noise, tolerance, t, most};
  Bernstein b = p.b;
  for (double& x : b) x *= sense;
  c.visit(b, 0.0, 1.0, 0);
  return c.count;
}

}  // namespace grelha
