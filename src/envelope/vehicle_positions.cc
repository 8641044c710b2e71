// Positions along a lane and the loads of a vehicle at one of them.
#include "envelope/vehicle_positions.h"

#include <cmath>

namespace grelha {
namespace {

PlanPoint lane_point(const Lane& lane, double along, double across) {
  // across is to the left of the direction of travel.
  return {lane.x + along * lane.dx - across * lane.dy, lane.y + along * lane.dy + across * lane.dx};
}

// A downward load at a point, shared out as the deck says; false off the deck.
bool add_point_load(const DeckPlan& deck, PlanPoint p, double load, VehiclePosition& position) {
  const PointPlacement placement = deck.place(p);
  if (placement.landing == Landing::kOffDeck) return false;
  for (const PointShare& share : placement.shares) {
    position.forces.push_back({share.at.bar, -load * share.fraction, 0.0, share.at.ratio});
  }
  position.load_on_deck += load;
  return true;
}

void add_uniform_load(const DeckPlan& deck, const UniformLoad& u, const Lane& lane, double distance,
                      int cell_pieces, VehiclePosition& position) {
  const PlanPoint a = lane_point(lane, distance + u.from, 0.0);
  const PlanPoint b = lane_point(lane, distance + u.to, 0.0);
  const double length = u.to - u.from;
  if (a.x == b.x && a.y == b.y) {
    // The stretch is lost in the rounding of its ends (a tiny one, or one
    // far off the deck): its resultant acts at the point, like a wheel.
    if (!add_point_load(deck, a, u.load * length, position)) position.uniform_off += length;
    return;
  }
  for (const SegmentPiece& piece : deck.cut(a, b)) {
    const double piece_length = (piece.t1 - piece.t0) * length;
    if (piece.along_from) {
      const double r0 = std::fmin(piece.along_from->ratio, piece.along_to);
      const double r1 = std::fmax(piece.along_from->ratio, piece.along_to);
      if (r1 > r0) {
        // The load per unit length of the bar that puts the stretch's whole
        // load on it: a stretch that only ends at a bar (a sliver at a
        // node, the lane askew) spans less of it than its own length.
        const double spanned = (r1 - r0) * deck.bar_length(piece.along_from->bar);
        const double p = spanned > 0.0 ? u.load * (piece_length / spanned) : u.load;
        position.forces.push_back({piece.along_from->bar, -p, r1 - r0, r0});
      } else {
        // Too short for the bar's ratios to tell its ends apart: its
        // resultant, concentrated (a zero length ratio would make the load
        // per unit length a force).
        position.forces.push_back({piece.along_from->bar, -u.load * piece_length, 0.0, r0});
      }
      position.load_on_deck += u.load * piece_length;
      continue;
    }
    for (int k = 0; k < cell_pieces; ++k) {
      const double t = piece.t0 + (piece.t1 - piece.t0) * (k + 0.5) / cell_pieces;
      const PlanPoint p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      if (!add_point_load(deck, p, u.load * piece_length / cell_pieces, position)) {
        position.uniform_off += piece_length / cell_pieces;
      }
    }
  }
}

}  // namespace

std::vector<double> lane_distances(const Lane& lane) {
  std::vector<double> distances;
  const double steps = std::floor((lane.to - lane.from) / lane.step + 1e-6);
  for (double k = 0.0; k <= steps; k += 1.0) distances.push_back(lane.from + k * lane.step);
  // Only the end of a step is taken as TO: FROM itself stays, however
  // small the lane is against a millionth of its step.
  if (distances.size() > 1 && std::fabs(lane.to - distances.back()) <= 1e-6 * lane.step) {
    distances.back() = lane.to;  // reached, up to rounding
  } else if (lane.to > distances.back()) {
    distances.push_back(lane.to);
  }
  return distances;
}

VehiclePosition vehicle_position(const DeckPlan& deck, const Vehicle& vehicle, const Lane& lane,
                                 double distance, int cell_pieces) {
  VehiclePosition position;
  position.distance = distance;
  position.reference = lane_point(lane, distance, 0.0);
  for (const Wheel& w : vehicle.wheels) {
    const PlanPoint p = lane_point(lane, distance + w.along, w.across);
    if (add_point_load(deck, p, w.load, position)) {
      ++position.wheels_on;
    } else {
      ++position.wheels_off;
    }
  }
  for (const UniformLoad& u : vehicle.uniforms) {
    add_uniform_load(deck, u, lane, distance, cell_pieces, position);
  }
  return position;
}

}  // namespace grelha
