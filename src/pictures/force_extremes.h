// The extreme values of a force along the bars: per bar the station of its
// largest and of its most negative value, over the grid the largest
// positive and the most negative value with their bar and station; for
// the forces of a load case, or for an envelope, whose largest values
// come from the curve of the largest and its most negative ones from the
// curve of the smallest.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/force_kind.h"
#include "run_files/case_results.h"

namespace grelha {

// Half a unit of the listing's third decimal: a smaller value prints 0.000.
inline constexpr double kPrintedZero = 0.0005;
// An extreme smaller than this share of the largest value of its kind (of
// either sign) is a residue of the rounding, not a result: it is not
// offered as the largest or the smallest (a moment of -0.001 beside one of
// 1700).
inline constexpr double kNegligibleShare = 0.001;
inline bool negligible(double value, double largest_magnitude) {
  return std::fabs(value) < kNegligibleShare * largest_magnitude;
}

struct Extreme {
  double value = 0.0;
  int32_t bar = 0;
  int station = 0;  // from 0 (0/10) to 10 (10/10)
  std::string by;   // an envelope's: what gives the value ("ELU TREM@37")
};

struct Extremes {
  Extreme largest;   // the largest positive value, bar 0 if none
  Extreme smallest;  // the most negative value, bar 0 if none
  double magnitude() const;
};

// The station of the largest (or the most negative) value of a bar; of
// stations that hold the same value (a constant torque, say), the first,
// as the listing's order names a tie everywhere.
int extreme_station(const std::array<float, kStationCount>& values, bool largest);

// The station values that a diagram draws along each bar (bar b at b - 1):
// one set for a load case, the largest and the smallest for an envelope.
struct StationCurves {
  std::vector<std::array<float, kStationCount>> largest;
  std::vector<std::array<float, kStationCount>> smallest;  // empty: the same values

  const std::array<float, kStationCount>& high(int32_t b) const {
    return largest[static_cast<size_t>(b - 1)];
  }
  const std::array<float, kStationCount>& low(int32_t b) const {
    return (smallest.empty() ? largest : smallest)[static_cast<size_t>(b - 1)];
  }
  bool envelope() const { return !smallest.empty(); }
};

// The values of one force of a load case.
StationCurves case_curves(const CaseResults& results, ForceKind kind);

// The extremes over the bars drawn, of equal values the first in the
// listing's order (bar, then station); values that the listing prints as
// 0.000, and negligible ones, count as none, so that the rounding residue
// of a force the structure does not carry is not blown up to the full
// scale.
Extremes find_extremes(const StationCurves& curves, const std::vector<bool>& drawn);

// "k/10", the listing's name of station k.
std::string station_text(int k);

// The subtitle's summary: "MAXIMO v (BARRA b, k/10) | MINIMO ...", or
// "TODOS OS VALORES NULOS"; unit after the values, when one was given, and
// what gives each after its station, when known.
std::string extremes_text(const Extremes& e, const std::string& unit);

}  // namespace grelha
