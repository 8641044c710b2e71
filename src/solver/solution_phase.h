// The solution phase and its contract with the driver: it takes the model
// summary of the geometry and returns whether the stiffness matrix could
// be solved and how many load cases were.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/geometry_phase.h"
#include "run/run_io.h"
#include "solver/band_pages.h"

namespace grelha {

struct SolutionInput {
  ModelSummary model;
  // Threads of the reduction; 0: solver_threads_now() (solver_threads.h).
  int32_t threads = 0;
  // Where the band's memory was prepared beside the loading phase, and
  // goes back beside the results phase; null: allocated and freed here.
  BandPages* pages = nullptr;
};

// A direction that the stiffness matrix does not hold, as the console
// names it.
struct SingularDirection {
  enum class Kind {
    kZeroDiagonal,        // nothing holds it
    kNegligibleDiagonal,  // bars hold it, below 1E-10
    kMechanism,           // its pivot vanished in the reduction
  };
  Kind kind = Kind::kZeroDiagonal;
  int32_t node = 0;
  char direction = 'Z';  // Z, X or Y
};

struct SolutionOutcome {
  // A zero diagonal term or a vanished pivot: no case is solved.
  bool singular = false;
  // What the console named, in its order (a mechanism: the first only).
  std::vector<SingularDirection> singular_directions;
  int32_t error_count = 0;  // 1 when singular, else 0
  int32_t solved_case_count = 0;
  bool stops_run() const { return error_count > 0; }
};

// The banded stiffness assembled from CG1.ARQ and tested, triangularised
// once, and every load case of CAR.ARQ solved into one record of DES.ARQ.
SolutionOutcome solution_phase(RunIo& io, const SolutionInput& input);

}  // namespace grelha
