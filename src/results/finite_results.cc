// The finiteness check of the results: the same computations as the
// reports (case_results), looked at value by value.
#include "results/finite_results.h"

#include <cmath>
#include <optional>
#include <utility>

#include "loading/load_vector_file.h"
#include "results/nodal_resultants.h"
#include "run/layout_writer.h"

namespace grelha {
namespace {

template <typename Values>
bool all_finite(const Values& values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

bool case_results_are_finite(const ComputedCase& c) {
  if (!all_finite(c.displacements) || !all_finite(c.nodal_resultant)) return false;
  for (const BarEnds& e : c.ends) {
    if (!all_finite(e.forces)) return false;
  }
  const BarDiagrams& d = c.diagrams;
  if (!all_finite(d.shear) || !all_finite(d.moment) || !all_finite(d.torque)) return false;
  // The equilibrium lines, when printed, show both sums and the error.
  const float loads = c.actions.transverse_load_sum;
  if (const std::optional<float> error = equilibrium_error(loads, c.reaction_sum)) {
    return std::isfinite(loads) && std::isfinite(c.reaction_sum) && std::isfinite(*error);
  }
  return true;
}

CheckedCases check_case_results(RunIo& io, int32_t node_count, int32_t bar_count,
                                PieceThreads* threads, size_t keep_bytes) {
  io.geometry_file.rewind();
  io.load_file.rewind();
  io.action_file.rewind();
  io.displacement_file.rewind();
  CheckedCases checked;
  size_t kept_bytes = 0;
  for (int32_t case_number; (case_number = read_case_number(io.action_file)) != 0;) {
    ++checked.case_count;
    ActionRecord actions = read_case_actions(io, bar_count);
    if (checked.case_count == 1) checked.model = read_case_model(io, node_count, bar_count);
    ComputedCase c = read_case_inputs(io, checked.model, std::move(actions));
    compute_case(c, checked.model, threads);
    c.rea->close();
    c.rea.reset();
    if (!case_results_are_finite(c)) {
      checked.sound = false;
      write_layout(&io.console,
                   "(/,5X,'***ERRO: ESTOURO NUMERICO NOS RESULTADOS DO',' CARREGAMENTO ',I3,"
                   "' (',8A1,').',/,14X,'VERIFIQUE A GRANDEZA DAS CARGAS E DAS COORDENADAS***',/)",
                   {case_number, Value::chars(case_name_of(c))});
    }
    // Kept in order from the first: the reports take the others again from
    // the work files.
    const size_t bytes = computed_case_bytes(c);
    if (checked.sound && checked.kept.size() + 1 == static_cast<size_t>(checked.case_count) &&
        kept_bytes + bytes <= keep_bytes) {
      kept_bytes += bytes;
      checked.kept.push_back(std::move(c));
      checked.kept_numbers.push_back(case_number);
    }
  }
  if (!checked.sound) checked.kept.clear();
  return checked;
}

bool results_are_finite(RunIo& io, int32_t node_count, int32_t bar_count) {
  return check_case_results(io, node_count, bar_count, nullptr, 0).sound;
}

}  // namespace grelha
