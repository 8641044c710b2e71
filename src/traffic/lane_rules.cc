// The lane and factor rules of the three codes.
#include "traffic/lane_rules.h"

#include <algorithm>
#include <cmath>

namespace grelha {

std::optional<LaneSplit> notional_lanes(const LoadModel& m, double w) {
  const double lane = m[lm1::kLaneWidth];
  // The relative tolerance keeps a carriageway that misses one lane only by rounding from being
  // refused.
  if (w < lane * (1.0 - 1e-9)) return std::nullopt;
  if (w < m[lm1::kTwoLanesFrom]) return LaneSplit{1, lane, false};
  if (w < m[lm1::kLanesFrom]) return LaneSplit{2, w / 2.0, true};
  // Adding 1e-9 before the floor saves a lane when the quotient lands just under a whole number;
  // at a lane of 3, 8.99 still gives 2.
  return LaneSplit{static_cast<int32_t>(std::floor(w / lane + 1e-9)), lane, false};
}

std::optional<LaneSplit> design_lanes(const LoadModel& m, double w, int32_t marked) {
  const double lane = m[hl93::kLaneWidth];
  // Testing marked first also avoids dividing by zero. With a 3.6 lane, 9.9 / 3 = 3.3 takes this
  // branch, while 10.8 / 2 = 5.4 falls through.
  if (marked > 0 && w / marked < lane) return LaneSplit{marked, w / marked, true};
  if (w >= m[hl93::kTwoLanesFrom] && w <= m[hl93::kTwoLanesTo]) return LaneSplit{2, w / 2.0, true};
  const auto n = static_cast<int32_t>(std::floor(w / lane + 1e-9));
  if (n < 1) return std::nullopt;
  return LaneSplit{n, lane, false};
}

double multiple_presence(const LoadModel& m, int32_t loaded) {
  switch (loaded) {
    case 1:
      return m[hl93::kPresence1];
    case 2:
      return m[hl93::kPresence2];
    case 3:
      return m[hl93::kPresence3];
    default:
      return m[hl93::kPresenceMore];
  }
}

std::optional<double> impact_coefficient(const LoadModel& m, double liv) {
  if (liv < m[nbr::kCivShortSpan]) return m[nbr::kCivShort];
  if (liv > m[nbr::kCivLongSpan]) return std::nullopt;
  return 1.0 + m[nbr::kCivA] * m[nbr::kCivB] / (liv + m[nbr::kCivC]);
}

double lane_count_coefficient(const LoadModel& m, int32_t lanes) {
  // A single lane makes lanes - 2 negative, so the result exceeds 1: a step of 0.05 gives 1.05.
  return std::max(m[nbr::kCnfLeast], 1.0 - m[nbr::kCnfStep] * (lanes - 2));
}

std::optional<double> span_from_supports(std::vector<double> positions, double deck_length) {
  if (positions.empty()) return std::nullopt;
  std::sort(positions.begin(), positions.end());
  const double gap = deck_length / 10.0;
  std::vector<double> lines;
  double sum = positions.front();
  int count = 1;
  for (size_t k = 1; k < positions.size(); ++k) {
    // Each position is compared with its sorted neighbour, not with the line's mean, so closely
    // spaced supports chain into one line.
    if (positions[k] - positions[k - 1] > gap) {
      lines.push_back(sum / count);
      sum = 0.0;
      count = 0;
    }
    sum += positions[k];
    ++count;
  }
  lines.push_back(sum / count);
  if (lines.size() < 2) return std::nullopt;
  // The spans between lines telescope, so only the outer two matter: 0, 20, 50 gives 50 / 2 = 25.
  return (lines.back() - lines.front()) / static_cast<double>(lines.size() - 1);
}

}  // namespace grelha
