// The extremes of every response of the structure over every position of a
// moving load, not only at sampled positions.  The load's forces are
// smooth between its breakpoints (where a wheel changes bar, cell or
// sharing, leaves the deck or passes a node); on each piece between two
// samples (the breakpoints and the steps) every response is evaluated with
// its slope at both ends, and where the cubic through those values and
// slopes turns inside the piece beyond the best value found so far, the
// turning point is found by a root of the exact derivative.  A station
// passed by a force on its own bar (where the shear jumps and the moment
// kinks) splits the piece for the responses of that station alone.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "influence/analysis_model.h"
#include "influence/response_engine.h"
#include "influence/unit_solutions.h"
#include "solver/band_matrix.h"

namespace grelha {

// A moving load as the search sees it, along one parameter s.
class MovingForces {
 public:
  virtual ~MovingForces() = default;
  // Where the forces change their bars, cells or sharing, or jump, strictly
  // between from and to, ascending.
  virtual std::vector<double> breakpoints(double from, double to) const = 0;
  // What one caller keeps between its calls for positions of one piece
  // (how each load is shared there), so that it is found once a piece.
  // Each thread has its own: the load itself is shared by all of them.
  class Memo {
   public:
    virtual ~Memo() = default;
  };
  virtual std::unique_ptr<Memo> memo() const { return nullptr; }
  // The forces at s as the piece that holds `inside` places them (a point
  // strictly inside that piece): at a breakpoint each side's forces, the
  // limit from that side.  Derivatives with respect to s.  Called from
  // several threads at once, each with its own memo (made by memo(); null
  // when the load keeps none).
  virtual void forces(double s, double inside, std::vector<BarForce8>& out, Memo* memo) const = 0;
  // The same with a memo of this call alone.
  void forces(double s, double inside, std::vector<BarForce8>& out) const {
    const std::unique_ptr<Memo> own = memo();
    forces(s, inside, out, own.get());
  }
  // The longest piece the search may take as one: where the forces turn
  // within a cell (quartic and rational pieces), a cubic through the two
  // ends says where the turns are only on pieces this short.
  virtual double longest_piece() const = 0;
  // True when on the piece that holds `inside` every response is a
  // polynomial of degree at most five in s (wheels along bars, the lever
  // rule across chords of constant length, the shape functions of
  // triangles and parallelograms): the search then takes each response
  // from three evaluations of the piece, with no refinement, and the piece
  // may be of any length.  False (the default) where the forces are
  // rational or irrational functions of s.
  virtual bool polynomial(double /*inside*/) const { return false; }
};

struct FoundExtreme {
  double value = std::numeric_limits<double>::quiet_NaN();  // NaN: no position
  double s = 0.0;                                           // where
  double inside = 0.0;   // a parameter inside its piece: the side of a breakpoint
  bool at_step = false;  // s is one of the samples (a step of the lane)
  // The two companions of the response (ResponseLayout::companions) at the
  // same position: the concurrent values of the extreme.
  double with[2] = {0.0, 0.0};
};

struct ResponseExtremes {
  FoundExtreme largest, smallest;
};

struct SearchSettings {
  double from = 0.0, to = 0.0;
  // Positions where every response is evaluated besides the breakpoints
  // (the steps of the lane): they keep the pieces short.
  std::vector<double> samples;
  int32_t threads = 1;
  // The unit responses held at once: the lane is searched in windows whose
  // loaded equations fit (and hold at least twice the equations one piece
  // loads).
  size_t unit_bytes = 256u << 20;
  // Unit responses kept from an earlier search of the same structure (the
  // lines across one lane): the columns this search shares with them are
  // not solved again.  Null: the search's own.
  UnitSolutions* units = nullptr;
  // The rounding noise of a force (shear, force Z) and of a moment (bending
  // moment, torque, moments X and Y) of the superposition: values this
  // close count as equal (the first position kept, a step before a point
  // between steps), and an extreme this close to 0 is 0.
  double force_noise = 0.0;
  double moment_noise = 0.0;
};

struct SearchCounts {
  size_t pieces = 0;
  size_t windows = 0;
  size_t unit_columns = 0;  // unit responses solved, over all windows
  size_t refinements = 0;   // turning points refined on the exact derivative
  size_t turns = 0;         // turning points of polynomial pieces, found with no evaluation
  size_t station_splits = 0;
};

// Every response (ResponseLayout order) of the structure to the moving load
// over [from, to]: its largest and smallest values and where they are (the
// first position on a tie).
std::vector<ResponseExtremes> search_moving_load(const AnalysisModel& model,
                                                 const BandMatrix& reduced,
                                                 const MovingForces& load,
                                                 const SearchSettings& settings,
                                                 SearchCounts* counts = nullptr);

}  // namespace grelha
