// The codes' rules for the lanes of a carriageway and for the factors that
// depend on the deck: EN 1991-2's notional lanes, AASHTO's design lanes
// and multiple presence, NBR 7188's CIV and CNF.  Widths and spans in the
// data file's units; the model's values already converted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "traffic/code_models.h"

namespace grelha {

// How a carriageway of width w is divided: `count` lanes `width` wide and
// the rest of the width (the remaining area, EN; unloaded, AASHTO).  With
// `fill` the lanes stand side by side across the whole width (two lanes of
// w/2, marked lanes narrower than a design lane); otherwise they may stand
// anywhere across it.
struct LaneSplit {
  int32_t count = 0;
  double width = 0.0;
  bool fill = false;
};

// EN 1991-2 table 4.1: w below TWO_LANES_FROM: one lane; up to LANES_FROM:
// two of w/2; beyond: int(w / LANE_WIDTH).  Nothing for w below a lane.
std::optional<LaneSplit> notional_lanes(const LoadModel& lm1, double w);

// AASHTO 3.6.1.1.1: int(w / LANE_WIDTH) design lanes, two of w/2 from
// TWO_LANES_FROM to TWO_LANES_TO, and the marked traffic lanes (`marked`,
// 0 when not given) where those are narrower than a design lane.  Nothing
// for a roadway narrower than a design lane with no narrower marked lanes.
std::optional<LaneSplit> design_lanes(const LoadModel& hl93, double w, int32_t marked);

// The multiple presence factor of m loaded lanes (m >= 1).
double multiple_presence(const LoadModel& hl93, int32_t m);

// NBR 7188: CIV of the span LIV (CIV_SHORT below CIV_SHORT_SPAN, the
// formula up to CIV_LONG_SPAN); nothing beyond it, where the code asks for
// a study of the bridge's dynamics.
std::optional<double> impact_coefficient(const LoadModel& nbr, double liv);
// CNF = 1 - CNF_STEP (n - 2), not below CNF_LEAST.
double lane_count_coefficient(const LoadModel& nbr, int32_t lanes);

// The span LIV from the positions of the supports along the traffic: the
// supports grouped into lines (a gap of more than a tenth of the deck's
// length between two positions starts a new line, each line at the mean
// of its positions), LIV the mean of the spans between the lines.  Nothing
// with fewer than two lines.
std::optional<double> span_from_supports(std::vector<double> positions, double deck_length);

}  // namespace grelha
