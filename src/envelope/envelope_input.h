// The text file an engineer writes for grelha-envelope: vehicles (wheels
// and uniform loads), lanes, moving loads (a vehicle on a lane),
// combinations of load cases and envelopes, one keyword line each.  This
// owns the reading and the checks that need nothing but the file itself.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "run/keyword_lines.h"
#include "traffic/traffic_input.h"

namespace grelha {

inline constexpr size_t kNameLength = 8;  // as the data file's case names

struct Wheel {
  double along = 0.0;   // from the vehicle's reference point, along its axis
  double across = 0.0;  // to the left of the direction of travel
  double load = 0.0;    // the weight on the wheel, downwards, > 0
};

// A load per unit length along the vehicle's axis, between two offsets
// measured like the wheels' along offsets.
struct UniformLoad {
  double load = 0.0;  // downwards, > 0
  double from = 0.0;
  double to = 0.0;
};

struct Vehicle {
  std::string name;
  long line = 0;
  std::vector<Wheel> wheels;
  std::vector<UniformLoad> uniforms;  // each along the vehicle's axis
};

// A straight line in plan; the vehicle's reference point travels along it
// from `from` to `to` (distances from the start point) by `step`.
struct Lane {
  std::string name;
  long line = 0;
  double x = 0.0, y = 0.0;    // start point
  double dx = 1.0, dy = 0.0;  // unit direction
  double from = 0.0, to = 0.0, step = 1.0;
  // WIDTH: the lane's width about its line (0: the vehicle keeps to the
  // line); the vehicle moves across it by `across_step`, its wheels kept
  // inside.
  double width = 0.0;
  double across_step = 0.0;
};

struct MovingLoad {
  std::string name;
  long line = 0;
  size_t vehicle = 0;  // index into EnvelopeInput::vehicles
  size_t lane = 0;     // index into EnvelopeInput::lanes
};

struct CombinationTerm {
  double factor = 1.0;
  std::string name;  // a load case of the data file or a moving load
};

struct Combination {
  std::string name;
  long line = 0;
  std::vector<CombinationTerm> terms;
};

// An envelope over a set of results: combinations, moving loads (every
// position) and load cases.
struct EnvelopeSet {
  std::string name;
  long line = 0;
  std::vector<std::string> members;
};

// How a wheel inside a cell of the deck is shared out (SHARE): the lever
// rule across the narrowest chord parallel to a side of the cell (ties
// broken across the direction of travel), or across a chord along a named
// direction; or to the cell's corner nodes by its shape functions.
struct ShareRule {
  enum class Kind { kLever, kNodes };
  Kind kind = Kind::kLever;
  bool chord = false;  // a named chord direction
  double dx = 0.0, dy = 0.0;
  long line = 0;  // 0: the default
};

// An influence surface (INFLUENCE): of a station force of a bar, a
// resultant of a node, or a displacement of a node, over the whole deck;
// and along a lane when one is named.
struct InfluenceRequest {
  enum class Kind { kStation, kReaction, kDisplacement };
  std::string name;
  long line = 0;
  Kind kind = Kind::kStation;
  int32_t item = 0;  // the bar or the node
  int station = 0;   // 0 to 10 (x / L = station / 10)
  int which = 0;     // shear 0, moment 1, torque 2; a direction 1 Z, 2 X, 3 Y
  std::string lane;  // empty: no influence line
  size_t lane_index = 0;
};

struct EnvelopeInput {
  std::string file_name;
  ShareRule share;
  std::vector<InfluenceRequest> influences;
  std::vector<Vehicle> vehicles;
  std::vector<Lane> lanes;
  std::vector<MovingLoad> moving_loads;
  std::vector<Combination> combinations;
  std::vector<EnvelopeSet> envelopes;
  // UNITS, CARRIAGEWAY, FOOTWAY and the code load models (LOADMODEL).
  TrafficInput traffic;
};

// The lowest and highest offsets across the vehicle of its wheels and of
// its uniform load's axis (0).
std::pair<double, double> across_extent(const Vehicle& v);

// Reads the whole file; the first problem throws InputError.
EnvelopeInput read_envelope_input(std::istream& in, const std::string& file_name);

}  // namespace grelha
