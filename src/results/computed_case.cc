// The inputs of a results case read in step from the work files and the
// side files, and the computations of its reports, all in 4-byte reals in
// the order the reports have always made them.
#include "results/computed_case.h"

#include <cstdlib>

#include "loading/side_file_names.h"
#include "results/nodal_resultants.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "solver/displacement_file.h"
#include "solver/element_stiffness.h"

namespace grelha {
namespace {

// The tables of the phase are sized by the run's counts; work files that
// disagree with them are damaged.
void check_count(const SequentialFile& file, const char* what, int32_t found, int32_t expected) {
  if (found == expected) return;
  fatal(file.unit(), file.name(), file.record_number(),
        std::string(what) + " " + std::to_string(found) + " where the run has " +
            std::to_string(expected));
}

// Equations counted from the codes; the displacement records hold as many.
int32_t counted_equations(const GeometryHeader& model, const std::vector<int32_t>& offsets) {
  if (offsets.empty()) return 0;
  int32_t count = offsets.back();
  for (int d = 1; d <= 3; ++d) count += model.dof(model.node_count, d) != 0 ? 1 : 0;
  return count;
}

// After the action record: the model header (and the springs, unused),
// the case's CAR.ARQ records (read only to keep that file in step), the
// station values of the bar loads from the PLO file and the displacements.
std::vector<int32_t> read_case_inputs(RunIo& io, int32_t node_count, int32_t bar_count,
                                      ComputedCase& c) {
  c.model = read_geometry_header(io.geometry_file);
  check_count(io.geometry_file, "node count", c.model.node_count, node_count);
  check_count(io.geometry_file, "bar count", c.model.bar_count, bar_count);
  if (c.model.spring_flag != 0) read_spring_record(io.geometry_file, node_count);
  std::vector<int32_t> offsets = node_equation_offsets(c.model.dof_code);
  check_count(io.geometry_file, "equation count", c.model.equation_count,
              counted_equations(c.model, offsets));

  const size_t equations = static_cast<size_t>(c.model.equation_count);
  read_case_number(io.load_file);
  read_real_vector(io.load_file, equations);

  DirectFile plo(kPloUnit, io.outputs.side_file_path(c.plo_file), io.outputs.path_of(c.plo_file));
  plo.open(kLoadingStationBytes);
  c.diagrams = read_bar_diagrams(plo, bar_count);
  plo.close();

  c.displacements = read_displacements(io.displacement_file, equations);
  return offsets;
}

std::array<float, 6> fixed_end_actions(const ActionRecord& actions, int32_t bar) {
  std::array<float, 6> f;
  const size_t first = 6 * static_cast<size_t>(bar - 1);
  for (size_t k = 0; k < 6; ++k) f[k] = actions.bar_end_actions[first + k];
  return f;
}

// Every bar record read in turn: its end forces, handed to the station
// values and to the nodal resultants.
void compute_bar_end_forces(RunIo& io, const std::vector<int32_t>& offsets, ComputedCase& c) {
  c.ends.reserve(static_cast<size_t>(c.actions.bar_count));
  for (int32_t b = 1; b <= c.actions.bar_count; ++b) {
    const BarRecord bar = read_bar_record(io.geometry_file);
    c.bar_length[static_cast<size_t>(b - 1)] = bar.bar_length;
    const BasicStiffness stiffness = basic_stiffness(bar, c.model);
    const ModeMatrix modes = mode_matrix(bar.bar_length, bar.bar_cos, bar.bar_sin);
    BarEnds ends;
    ends.initial = std::abs(bar.bar_start);
    ends.final = std::abs(bar.bar_end);
    const EndDisplacements u = gather_end_displacements(c.model.dof_code, offsets, c.displacements,
                                                        ends.initial, ends.final);
    ends.forces =
        bar_end_forces(stiffness, modes, u, bar.bar_length, fixed_end_actions(c.actions, b));
    add_end_forces_to_diagrams(c.diagrams, b, ends.forces);
    add_to_nodal_resultants(c.nodal_resultant, ends.initial, ends.final,
                            global_end_actions(ends.forces, bar.bar_cos, bar.bar_sin));
    c.ends.push_back(ends);
  }
}

}  // namespace

ComputedCase compute_case_results(RunIo& io, int32_t node_count, int32_t bar_count,
                                  const std::string& side_file_prefix) {
  ComputedCase c;
  c.actions = read_action_record(io.action_file);
  check_count(io.action_file, "bar count", c.actions.bar_count, bar_count);
  c.bar_length.assign(static_cast<size_t>(bar_count), 0.0f);
  c.rea_file = side_file_in_directory(side_file_prefix, c.actions.rea_name);
  c.plo_file = side_file_in_directory(side_file_prefix, c.actions.plo_name);
  const std::vector<int32_t> offsets = read_case_inputs(io, node_count, bar_count, c);

  c.rea = std::make_unique<SequentialFile>(kReaUnit, io.outputs.side_file_path(c.rea_file),
                                           io.outputs.path_of(c.rea_file));
  c.rea->open_update();
  c.nodal_resultant = read_real_vector(*c.rea, 3 * static_cast<size_t>(node_count));

  compute_bar_end_forces(io, offsets, c);
  zero_small_resultants(c.nodal_resultant);
  c.reaction_sum = reaction_sum(c.nodal_resultant);
  io.geometry_file.rewind();
  return c;
}

std::string case_name_of(const ComputedCase& c) {
  std::string name = c.actions.case_name;
  name.resize(8, ' ');
  return name;
}

}  // namespace grelha
