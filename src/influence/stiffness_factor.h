// The stiffness of the structure assembled and reduced once, as the
// solution phase does it (the program's own assembly, zero-diagonal test,
// reduction and vanished-pivot test), for the analyses of a tool that
// solves many loads in its own process.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "influence/analysis_model.h"
#include "solver/band_matrix.h"

namespace grelha {

// Why the matrix cannot be solved: a node direction that nothing holds
// (a zero or negligible assembled diagonal term), or a mechanism (a
// reduced pivot without significant digits).
struct UnsolvableDirection {
  enum class Kind { kZeroDiagonal, kNegligibleDiagonal, kMechanism };
  Kind kind = Kind::kZeroDiagonal;
  int32_t node = 0;
  int direction = 0;  // 1 Z, 2 X, 3 Y
  double term = 0.0;  // the assembled diagonal term
};

struct StiffnessFactor {
  std::optional<BandMatrix> reduced;  // empty when the matrix cannot be solved
  std::vector<UnsolvableDirection> unsolvable;
};

// Every bar in order, then the springs; the tests and the reduction on up
// to `threads` threads (0: the solver's own count).  The reduced band is
// bit for bit the one a run of the program solves its cases with.
StiffnessFactor factor_stiffness(const AnalysisModel& model, int32_t threads);

// The message a run of the program writes on its console for one
// direction ("ELEMENTO NULO NA DIAGONAL ... Z DO NO NUM.    3").
std::string unsolvable_text(const UnsolvableDirection& u);

}  // namespace grelha
