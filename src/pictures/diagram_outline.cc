// Cutting the station values of a bar into pieces of one sign.
#include "pictures/diagram_outline.h"

#include "run/check.h"

namespace grelha {
namespace {

int sign_of(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

// The stations with the zero crossings between them inserted.
std::vector<StationPoint> with_crossings(const std::array<float, kStationCount>& values) {
  std::vector<StationPoint> points;
  constexpr double kStep = 1.0 / (kStationCount - 1);
  for (int k = 0; k < kStationCount; ++k) {
    const double t = k * kStep;
    const double v = static_cast<double>(values[static_cast<size_t>(k)]);
    if (k > 0) {
      const StationPoint& before = points.back();
      if (sign_of(before.value) * sign_of(v) < 0) {
        // before.value and v differ in sign, so the divisor is not zero.
        const double share = before.value / (before.value - v);
        points.push_back({before.t + (t - before.t) * share, 0.0});
      }
    }
    points.push_back({t, v});
  }
  return points;
}

// Invariant of the result: every piece spans a segment and no point lies
// on the other side of the axis.
[[maybe_unused]] bool all_pieces_signed(const std::vector<DiagramPiece>& pieces) {
  for (const DiagramPiece& p : pieces) {
    if (p.points.size() < 2 || p.sign == 0) return false;
    for (const StationPoint& q : p.points) {
      if (sign_of(q.value) * p.sign < 0) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<DiagramPiece> diagram_pieces(const std::array<float, kStationCount>& values) {
  const std::vector<StationPoint> points = with_crossings(values);
  std::vector<DiagramPiece> pieces;
  // Each segment between neighbours has one sign (0 when both ends are 0);
  // consecutive segments of the same sign make one piece.
  int current = 0;
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    const int s = sign_of(points[k].value + points[k + 1].value);
    if (s != current) {
      current = s;
      if (s != 0) pieces.push_back({s, {points[k]}});
    }
    if (s != 0) pieces.back().points.push_back(points[k + 1]);
  }
  GRELHA_CHECK(all_pieces_signed(pieces), "diagram piece without a sign");
  return pieces;
}

}  // namespace grelha
