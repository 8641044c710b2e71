// The text file an engineer writes for grelha-envelope: vehicles (wheels
// and an optional uniform load), lanes, moving loads (a vehicle on a lane),
// combinations of load cases and envelopes, one keyword line each.  This
// owns the reading and the checks that need nothing but the file itself.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "run/keyword_lines.h"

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
  std::optional<UniformLoad> uniform;
};

// A straight line in plan; the vehicle's reference point travels along it
// from `from` to `to` (distances from the start point) by `step`.
struct Lane {
  std::string name;
  long line = 0;
  double x = 0.0, y = 0.0;    // start point
  double dx = 1.0, dy = 0.0;  // unit direction
  double from = 0.0, to = 0.0, step = 1.0;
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

struct EnvelopeInput {
  std::string file_name;
  std::vector<Vehicle> vehicles;
  std::vector<Lane> lanes;
  std::vector<MovingLoad> moving_loads;
  std::vector<Combination> combinations;
  std::vector<EnvelopeSet> envelopes;
};

// Reads the whole file; the first problem throws InputError.
EnvelopeInput read_envelope_input(std::istream& in, const std::string& file_name);

}  // namespace grelha
