// The finiteness check of the results: the same computations as the
// reports (case_results), looked at value by value.
#include "results/finite_results.h"

#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "loading/load_vector_file.h"
#include "results/nodal_resultants.h"
#include "run/layout_writer.h"

namespace grelha {
namespace {

// Stops at the first NaN or infinity; an empty range passes.
template <typename Values>
bool all_finite(const Values& values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// task(k) for each case k of a window, side by side on the threads (null:
// one after another on the caller's).
template <typename Task>
void run_case_tasks(PieceThreads* threads, size_t count, Task task) {
  std::vector<std::function<void()>> tasks;
  for (size_t k = 0; k < count; ++k) tasks.push_back([&task, k] { task(k); });
  run_tasks(threads, tasks);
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
  // Without an error value no equilibrium lines are printed, so the sums go untested. Finite
  // resultants can still add up to infinity, which only this test catches.
  if (const std::optional<float> error = equilibrium_error(loads, c.reaction_sum)) {
    return std::isfinite(loads) && std::isfinite(c.reaction_sum) && std::isfinite(*error);
  }
  return true;
}

CheckedCases check_case_results(RunIo& io, int32_t node_count, int32_t bar_count,
                                const std::string& side_file_prefix, PieceThreads* threads,
                                size_t keep_bytes) {
  io.geometry_file.rewind();
  io.load_file.rewind();
  io.action_file.rewind();
  io.displacement_file.rewind();
  CheckedCases checked;
  const size_t window = threads != nullptr ? static_cast<size_t>(threads->count()) : 1;
  size_t kept_bytes = 0;
  for (bool more = true; more;) {
    // A window of cases read in order from the files they share...
    std::vector<ComputedCase> cases;
    std::vector<int32_t> numbers;
    while (cases.size() < window) {
      const int32_t case_number = read_case_number(io.action_file);
      if (case_number == 0) {
        more = false;
        break;
      }
      ActionRecord actions = read_case_actions(io, bar_count);
      if (checked.case_count++ == 0)
        checked.model = read_case_model(io, node_count, bar_count, side_file_prefix);
      cases.push_back(read_case_inputs(io, checked.model, std::move(actions)));
      numbers.push_back(case_number);
    }
    // ...then each case's own PLO file read side by side, the bars of all
    // of them shared out together, and each case looked at.
    std::vector<char> finite(cases.size(), 0);
    run_case_tasks(threads, cases.size(),
                   [&io, &cases](size_t k) { read_load_stations(io, cases[k]); });
    std::vector<ComputedCase*> computed;
    for (ComputedCase& c : cases) computed.push_back(&c);
    compute_cases(computed, checked.model, threads);
    run_case_tasks(threads, cases.size(), [&cases, &finite](size_t k) {
      finite[k] = case_results_are_finite(cases[k]) ? 1 : 0;
    });
    for (size_t k = 0; k < cases.size(); ++k) {
      if (finite[k] == 0) {
        checked.sound = false;
        write_layout(
            &io.console,
            "(/,5X,'***ERRO: ESTOURO NUMERICO NOS RESULTADOS DO',' CARREGAMENTO ',I3,"
            "' (',8A1,').',/,14X,'VERIFIQUE A GRANDEZA DAS CARGAS E DAS COORDENADAS***',/)",
            {numbers[k], Value::chars(case_name_of(cases[k]))});
      }
      // Kept in order from the first: the reports take the others again
      // from the work files.
      const size_t index = static_cast<size_t>(checked.case_count) - cases.size() + k;
      const size_t bytes = computed_case_bytes(cases[k]);
      if (checked.sound && checked.kept.size() == index && kept_bytes + bytes <= keep_bytes) {
        kept_bytes += bytes;
        checked.kept.push_back(std::move(cases[k]));
        checked.kept_numbers.push_back(numbers[k]);
      }
    }
  }
  if (!checked.sound) checked.kept.clear();
  return checked;
}

bool results_are_finite(RunIo& io, int32_t node_count, int32_t bar_count,
                        const std::string& side_file_prefix) {
  return check_case_results(io, node_count, bar_count, side_file_prefix, nullptr, 0).sound;
}

}  // namespace grelha
