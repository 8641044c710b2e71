// A vehicle travelling along its lane: the positions of its reference
// point, and at each position the bar loads that put its wheels and its
// uniform load on the deck, with what fell off the deck.
#pragma once

#include <cstdint>
#include <vector>

#include "envelope/deck_plan.h"
#include "envelope/envelope_input.h"

namespace grelha {

// A transverse force on a bar as a CBR record of load type 1 gives it, in
// the program's sign (positive upwards): concentrated at start_ratio when
// length_ratio is 0, else p per unit length from start_ratio over
// length_ratio of the bar.
struct BarForce {
  int32_t bar = 0;
  double p = 0.0;
  double length_ratio = 0.0;
  double start_ratio = 0.0;
};

// Pieces a stretch of a uniform load across a cell is lumped into for the
// listing's table of positions (the length off the deck, the load on it),
// each one's resultant at its middle placed like a wheel.  The search
// integrates the stretch exactly (lane_track.h).
inline constexpr int kUniformCellPieces = 4;

struct VehiclePosition {
  double distance = 0.0;  // of the reference point from the lane's start
  PlanPoint reference;
  std::vector<BarForce> forces;
  int32_t wheels_on = 0;
  int32_t wheels_off = 0;     // left out
  double uniform_off = 0.0;   // length of the uniform load off the deck, left out
  double load_on_deck = 0.0;  // the downward load put on the deck
};

// FROM, FROM + STEP, ... up to TO, and TO itself when the steps do not
// reach it exactly (a step that ends within a millionth of a step from TO
// is taken as reaching it).
std::vector<double> lane_distances(const Lane& lane);

// The loads of the vehicle with its reference point at `distance` along
// the lane.  Wheels: placed as DeckPlan::place says.  The uniform load:
// along a bar, a uniform CBR over the stretch; across a cell, in
// `cell_pieces` pieces, each one's resultant at its middle placed like a
// wheel (many pieces: the limit the search's exact integral is).
VehiclePosition vehicle_position(const DeckPlan& deck, const Vehicle& vehicle, const Lane& lane,
                                 double distance, int cell_pieces = kUniformCellPieces);

}  // namespace grelha
