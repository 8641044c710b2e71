// The finiteness check of the results: the same computations as the
// reports (case_results), looked at value by value.
#include "results/finite_results.h"

#include <cmath>
#include <optional>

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

bool results_are_finite(RunIo& io, int32_t node_count, int32_t bar_count,
                        const std::string& side_file_prefix) {
  io.geometry_file.rewind();
  io.load_file.rewind();
  io.action_file.rewind();
  io.displacement_file.rewind();
  bool sound = true;
  for (int32_t case_number; (case_number = read_case_number(io.action_file)) != 0;) {
    const ComputedCase c = compute_case_results(io, node_count, bar_count, side_file_prefix);
    c.rea->close();
    if (case_results_are_finite(c)) continue;
    sound = false;
    write_layout(&io.console,
                 "(/,5X,'***ERRO: ESTOURO NUMERICO NOS RESULTADOS DO',' CARREGAMENTO ',I3,"
                 "' (',8A1,').',/,14X,'VERIFIQUE A GRANDEZA DAS CARGAS E DAS COORDENADAS***',/)",
                 {case_number, Value::chars(case_name_of(c))});
  }
  return sound;
}

}  // namespace grelha
