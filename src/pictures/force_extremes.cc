// Finding the extreme values of a force along the bars.
#include "pictures/force_extremes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "run_files/value_text.h"

namespace grelha {

// Reduces the station values of the bars to their largest positive and their most negative value,
// and puts these into words for a subtitle. case_curves gathers one force of a load case,
// find_extremes takes each drawn bar's two stations from extreme_station and keeps the best over
// the bars, and extremes_text writes the result. Bar 0 stands for "no extreme" all the way
// through.
double Extremes::magnitude() const { return std::max(largest.value, -smallest.value); }

int extreme_station(const std::array<float, kStationCount>& values, bool largest) {
  int best = 0;
  for (int k = 1; k < kStationCount; ++k) {
    const float v = values[static_cast<size_t>(k)];
    const float b = values[static_cast<size_t>(best)];
    // The strict comparison keeps the first of equal values: 2, 5, 5 gives station 1.
    if (largest ? v > b : v < b) best = k;
  }
  return best;
}

StationCurves case_curves(const CaseResults& results, ForceKind kind) {
  StationCurves c;
  // smallest stays empty, so low() reads the same values as high().
  c.largest.reserve(results.stations.size());
  for (const ResultStations& s : results.stations) c.largest.push_back(force_values(s, kind));
  return c;
}

Extremes find_extremes(const StationCurves& curves, const std::vector<bool>& drawn) {
  Extremes e;
  for (size_t b = 0; b < curves.largest.size(); ++b) {
    // drawn must have an entry for every bar of the curves.
    if (!drawn[b]) continue;
    const auto bar = static_cast<int32_t>(b + 1);
    const auto& highs = curves.high(bar);
    const auto& lows = curves.low(bar);
    const int high = extreme_station(highs, true);
    const int low = extreme_station(lows, false);
    const double vh = static_cast<double>(highs[static_cast<size_t>(high)]);
    const double vl = static_cast<double>(lows[static_cast<size_t>(low)]);
    if (vh >= kPrintedZero && vh > e.largest.value) e.largest = {vh, bar, high, ""};
    if (vl <= -kPrintedZero && vl < e.smallest.value) e.smallest = {vl, bar, low, ""};
  }
  // Taken before either extreme is cleared, so that both are held against the same magnitude:
  // beside 1700 the limit is 1.7, and a smallest of -0.9 is dropped.
  const double magnitude = e.magnitude();
  if (e.largest.bar != 0 && negligible(e.largest.value, magnitude)) e.largest = {};
  if (e.smallest.bar != 0 && negligible(e.smallest.value, magnitude)) e.smallest = {};
  return e;
}

std::string station_text(int k) { return std::to_string(k) + "/10"; }

std::string extremes_text(const Extremes& e, const std::string& unit) {
  if (e.largest.bar == 0 && e.smallest.bar == 0) return "TODOS OS VALORES NULOS";
  const std::string after = unit.empty() ? "" : " " + unit;
  const auto text = [&](const char* what, const Extreme& x) {
    return std::string(what) + format_value(x.value) + after + " (BARRA " + std::to_string(x.bar) +
           ", " + station_text(x.station) + (x.by.empty() ? "" : ", " + x.by) + ")";
  };
  std::string t;
  if (e.largest.bar != 0) t += text("MAXIMO ", e.largest);
  if (e.smallest.bar != 0) t += (t.empty() ? "" : " | ") + text("MINIMO ", e.smallest);
  return t;
}

}  // namespace grelha
