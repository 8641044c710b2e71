// Assembly, tests and reduction of the stiffness band in this process.
#include "influence/stiffness_factor.h"

#include <string>

#include "solver/band_assembly.h"
#include "solver/band_solver.h"
#include "solver/element_stiffness.h"
#include "solver/equation_numbering.h"
#include "solver/solver_threads.h"

namespace grelha {

// Sums the bar and spring stiffnesses into a band, tests its diagonal, reduces it and tests the
// pivots. The result holds either the reduced band or the directions that stopped the work, which
// unsolvable_text turns into messages.
StiffnessFactor factor_stiffness(const AnalysisModel& model, int32_t threads) {
  const GeometryHeader& h = model.geometry.header;
  BandMatrix band(h.equation_count, h.band_width);
  for (const BarRecord& bar : model.geometry.bars) {
    const ElementStiffness k = element_stiffness(
        basic_stiffness(bar, h), mode_matrix(bar.bar_length, bar.bar_cos, bar.bar_sin));
    add_bar_stiffness(band, bar, k, h.dof_code, model.offsets);
  }
  if (h.spring_flag != 0)
    add_spring_stiffness(band, model.geometry.springs, h.dof_code, model.offsets);
  StiffnessFactor f;
  // Turns an equation number, counted from 1, back into the node and direction that a message can
  // name.
  const auto locate = [&](int32_t e, UnsolvableDirection::Kind kind, double term) {
    const NodeDirection at = equation_location(h.dof_code, model.offsets, e);
    f.unsolvable.push_back({kind, at.node, at.direction, term});
  };
  for (int32_t e : zero_diagonal_equations(band)) {
    const double term = band.at(e, e);
    locate(e,
           term == 0.0 ? UnsolvableDirection::Kind::kZeroDiagonal
                       : UnsolvableDirection::Kind::kNegligibleDiagonal,
           term);
  }
  // Every bad diagonal term is listed before giving up, and the reduction does not run on such a
  // band.
  if (!f.unsolvable.empty()) return f;
  // Taken before reduce_band works on the band in place, since the pivot test compares against the
  // assembled terms.
  const std::vector<double> assembled = band_diagonal(band);
  reduce_band(band, threads > 0 ? threads : solver_threads_now());
  // Equation 0 means that no pivot vanished; otherwise only the first is reported, with its
  // assembled term.
  if (const int32_t e = first_vanished_pivot(band, assembled); e != 0) {
    locate(e, UnsolvableDirection::Kind::kMechanism, assembled[static_cast<size_t>(e - 1)]);
    return f;
  }
  f.reduced.emplace(std::move(band));
  return f;
}

std::string unsolvable_text(const UnsolvableDirection& u) {
  // Indexed by the numeric value of Kind, so the order must follow that enum.
  static const char* const kWhat[] = {"ELEMENTO NULO NA DIAGONAL DA MATRIZ DE RIGIDEZ",
                                      "ELEMENTO DESPREZIVEL NA DIAGONAL DA MATRIZ DE RIGIDEZ",
                                      "MATRIZ DE RIGIDEZ SINGULAR (MECANISMO)"};
  std::string node = std::to_string(u.node);
  // Right-aligns to four places: 12 gets two leading spaces, 12345 stays whole.
  if (node.size() < 4) node.insert(0, 4 - node.size(), ' ');
  return std::string(kWhat[static_cast<int>(u.kind)]) + ": " + direction_letter(u.direction) +
         " DO NO NUM. " + node;
}

}  // namespace grelha
