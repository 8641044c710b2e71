// The worst placement of a code's load model for one response, on the
// response's influence surface sampled at the points of the lattice
// (code_lattice.h): the vehicles at their worst positions along and across,
// the lanes laid out and numbered for the effect, the loaded lanes chosen,
// and every uniform load only on the points where the surface is adverse.
// A placement is a set of loads at lattice points, so its value on any
// surface (the concurrent responses) is their sum: place_* find the
// placement, placement_value gives what it does to a surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "envelope/code_lattice.h"
#include "traffic/code_models.h"
#include "traffic/lane_rules.h"

namespace grelha {

// A vehicle as placed, for the listing: a TB vehicle or an LM2 axle (no
// lane), a tandem, a design truck or two of them, in a lane.
struct PlacedVehicle {
  enum class Kind : uint8_t { kTbVehicle, kTandem, kTruck, kTwoTrucks, kAxle };
  Kind kind = Kind::kTbVehicle;
  int32_t lane = 0;       // its lane's number, 0 none
  double s = 0.0;         // the middle of its wheels along the traffic (of the first truck)
  double t = 0.0;         // and across
  double spacing = 0.0;   // the truck's rear spacing
  bool reversed = false;  // facing against the direction of traffic
  double s2 = 0.0;        // the second truck's middle axle
};

struct PlacedLane {
  double from = 0.0, to = 0.0;  // offsets across
  int32_t number = 0;           // 1, 2, ... by the code's numbering
  bool loaded = false;          // AASHTO: among the loaded lanes
};

struct PlacementSummary {
  std::vector<PlacedLane> lanes;
  std::vector<PlacedVehicle> vehicles;
  int32_t loaded_lanes = 0;
  double factor = 1.0;  // CIV CNF CIA (NBR) or the multiple presence (AASHTO)
  bool two_trucks = false;
};

// A wheel at a lattice point (its row may lie off the lattice: off the
// deck, no effect), its load with every factor.
struct PlacedWheel {
  int32_t k = 0, j = 0;
  double load = 0.0;
};

struct Placement {
  PlacementSummary summary;
  std::vector<PlacedWheel> wheels;
  // The pressure on each half of every column's cell (2 j below, 2 j + 1
  // above), with its factors, acting at the points where the governing
  // surface is adverse.
  std::vector<double> halves;
  // A rectangle without pressure (the TB vehicle's footprint): rows k0 to
  // k1, their end rows by `end_fraction`, halves m0 to m1.
  bool excluded = false;
  int32_t k0 = 0, k1 = -1, m0 = 0, m1 = -1;
  double end_fraction = 1.0;
};

// A model ready for the lattice: its values in lattice steps.
struct PreparedModel {
  const LoadModel* model = nullptr;
  int32_t gauge = 0;  // half the distance between an axle's wheels
  int32_t axle_spacing = 0;
  int32_t lane_steps = 0;  // a lane's width
  LaneSplit lanes;
  bool one_way = false;
  // NBR
  int32_t half_width = 0, half_length = 0, axles = 0;
  double civ = 1.0;
  // HL-93
  int32_t front = 0, rear_least = 0, rear_most = 0, edge = 0, tandem_spacing = 0,
          lane_load_steps = 0, two_truck_spacing = 0, two_truck_gap = 0;
  // NBR on a shaped carriageway: for the footprint centred at row k (from
  // footprint_first on), the last of its rows' first open columns and the
  // first of their last ones: it fits at column c between them.
  std::vector<int32_t> footprint_from, footprint_to;
  int32_t footprint_first = 0;
};

// The lengths a model needs whole on the lattice (in the data file's units).
std::vector<double> lattice_lengths(const LoadModel& m, const LaneSplit& lanes);
// The model in steps of the lattice.
PreparedModel prepare_model(const LoadModel& m, const LaneSplit& lanes, double step, bool one_way);

// On a shaped carriageway, where the model's vehicle may stand: every
// wheel, and the TB vehicle's footprint, within the kerbs of its row.
// False when it fits nowhere.
bool fit_model(const CodeLattice& lattice, PreparedModel& m);

// A surface as the placement reads it: its values by lattice point, the
// sign of the extreme sought (-1: the smallest, the largest of -values),
// and the rounding noise below which a value is not adverse.
struct SignedSurface {
  const double* values = nullptr;
  double sign = 1.0;
  double noise = 0.0;
  bool adverse(size_t point) const { return sign * values[point] > noise; }
};

// The largest value of the signed surface that the model can give, with
// its placement.  `factor` the NBR coefficients of the response (CIV CNF
// CIA); `two_trucks` the AASHTO response is a hogging moment between the
// points of contraflexure or an interior reaction.
Placement place_model(const CodeLattice& lattice, const PreparedModel& m,
                      const SignedSurface& surface, double factor, bool two_trucks);

// The response of the placement's loads on `surface`, its pressures acting
// where `governing` is adverse; `load`, when given, the sum of the loads.
double placement_value(const CodeLattice& lattice, const Placement& p,
                       const SignedSurface& governing, const double* surface,
                       double* load = nullptr);
// The same on `count` surfaces at once.
void placement_values(const CodeLattice& lattice, const Placement& p,
                      const SignedSurface& governing, const double* const* surfaces, size_t count,
                      double* values, double* load = nullptr);

// Every load of the placement at its lattice point (a wheel's, or the area
// load of a cell, downwards, with its factors): what a run of grelha with
// those loads on the bars takes.
struct PointLoad {
  size_t point = 0;
  double load = 0.0;
  bool area = false;  // a cell's load, not a wheel's
};
std::vector<PointLoad> placement_loads(const CodeLattice& lattice, const Placement& p,
                                       const SignedSurface& governing);

// The placement in words, for the listing: "FAIXA 1 0.000/3.000: TANDEM
// s=10.000 t=1.500; ...".
std::string placement_text(const PlacementSummary& p, CodeModelKind kind);

}  // namespace grelha
