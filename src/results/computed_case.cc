// The inputs of a results case read in step from the work files and the
// side files, and the computations of its reports, all in 4-byte reals in
// the order the reports have always made them.
#include "results/computed_case.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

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

// The case's REA file, open for update at its start.
void open_rea(RunIo& io, ComputedCase& c) {
  c.rea = std::make_unique<SequentialFile>(kReaUnit, io.outputs.side_file_path(c.rea_file),
                                           io.outputs.path_of(c.rea_file));
  c.rea->open_update();
}

std::array<float, 6> fixed_end_actions(const ActionRecord& actions, int32_t bar) {
  std::array<float, 6> f;
  const size_t first = 6 * static_cast<size_t>(bar - 1);
  for (size_t k = 0; k < 6; ++k) f[k] = actions.bar_end_actions[first + k];
  return f;
}

// Bars first to end - 1 (from 0): each one's end forces, added to its own
// station values, and its end actions in global axes for the resultants.
void compute_bars(ComputedCase& c, const CaseModel& model, int32_t first, int32_t end,
                  std::vector<GlobalEndActions>& global) {
  for (int32_t b = first + 1; b <= end; ++b) {
    const BarRecord& bar = model.bars[static_cast<size_t>(b - 1)];
    c.bar_length[static_cast<size_t>(b - 1)] = bar.bar_length;
    const BasicStiffness stiffness = basic_stiffness(bar, c.model);
    const ModeMatrix modes = mode_matrix(bar.bar_length, bar.bar_cos, bar.bar_sin);
    BarEnds& ends = c.ends[static_cast<size_t>(b - 1)];
    ends.initial = std::abs(bar.bar_start);
    ends.final = std::abs(bar.bar_end);
    const EndDisplacements u = gather_end_displacements(model.header.dof_code, model.offsets,
                                                        c.displacements, ends.initial, ends.final);
    ends.forces =
        bar_end_forces(stiffness, modes, u, bar.bar_length, fixed_end_actions(c.actions, b));
    add_end_forces_to_diagrams(c.diagrams, b, ends.forces);
    global[static_cast<size_t>(b - 1)] = global_end_actions(ends.forces, bar.bar_cos, bar.bar_sin);
  }
}

// Bars a thread takes at a time: far more work than taking the task.
constexpr int32_t kBarsPerTask = 2000;

// The nodal resultants of the case's bars, in the order of the bars, and
// the reaction sum.
void sum_resultants(ComputedCase& c, const std::vector<GlobalEndActions>& global) {
  for (size_t b = 0; b < c.ends.size(); ++b) {
    add_to_nodal_resultants(c.nodal_resultant, c.ends[b].initial, c.ends[b].final, global[b]);
  }
  zero_small_resultants(c.nodal_resultant);
  c.reaction_sum = reaction_sum(c.nodal_resultant);
}

}  // namespace

CaseModel read_case_model(RunIo& io, int32_t node_count, int32_t bar_count,
                          const std::string& side_file_prefix) {
  CaseModel m;
  m.side_file_prefix = side_file_prefix;
  io.geometry_file.rewind();
  m.header = read_geometry_header(io.geometry_file);
  check_count(io.geometry_file, "node count", m.header.node_count, node_count);
  check_count(io.geometry_file, "bar count", m.header.bar_count, bar_count);
  if (m.header.spring_flag != 0) read_spring_record(io.geometry_file, node_count);
  m.offsets = node_equation_offsets(m.header.dof_code);
  check_count(io.geometry_file, "equation count", m.header.equation_count,
              counted_equations(m.header, m.offsets));
  m.bars.reserve(static_cast<size_t>(bar_count));
  for (int32_t b = 1; b <= bar_count; ++b) m.bars.push_back(read_bar_record(io.geometry_file));
  io.geometry_file.rewind();
  return m;
}

// After the action record: the case's CAR.ARQ records (read only to keep
// that file in step), the displacements and the REA file's first record.
ActionRecord read_case_actions(RunIo& io, int32_t bar_count) {
  ActionRecord actions = read_action_record(io.action_file);
  check_count(io.action_file, "bar count", actions.bar_count, bar_count);
  return actions;
}

ComputedCase read_case_inputs(RunIo& io, const CaseModel& model) {
  return read_case_inputs(io, model, read_case_actions(io, model.header.bar_count));
}

ComputedCase read_case_inputs(RunIo& io, const CaseModel& model, ActionRecord actions) {
  ComputedCase c;
  c.actions = std::move(actions);
  c.model = model.header;
  c.rea_file = side_file_in_directory(model.side_file_prefix, c.actions.rea_name);
  c.plo_file = side_file_in_directory(model.side_file_prefix, c.actions.plo_name);

  const size_t equations = static_cast<size_t>(c.model.equation_count);
  read_case_number(io.load_file);
  read_real_vector(io.load_file, equations);
  c.displacements = read_displacements(io.displacement_file, equations);
  open_rea(io, c);
  c.nodal_resultant = read_real_vector(*c.rea, 3 * static_cast<size_t>(model.header.node_count));
  c.rea->close();
  c.rea.reset();
  return c;
}

void read_load_stations(RunIo& io, ComputedCase& c) {
  DirectFile plo(kPloUnit, io.outputs.side_file_path(c.plo_file), io.outputs.path_of(c.plo_file));
  plo.open(kLoadingStationBytes);
  c.diagrams = read_bar_diagrams(plo, c.actions.bar_count);
  plo.close();
}

void compute_case(ComputedCase& c, const CaseModel& model, PieceThreads* threads) {
  compute_cases({&c}, model, threads);
}

void compute_cases(const std::vector<ComputedCase*>& cases, const CaseModel& model,
                   PieceThreads* threads) {
  const size_t count = cases.size();
  std::vector<std::vector<GlobalEndActions>> global(count);
  std::vector<std::function<void()>> tasks;
  for (size_t k = 0; k < count; ++k) {
    ComputedCase& c = *cases[k];
    const int32_t bar_count = c.actions.bar_count;
    c.bar_length.assign(static_cast<size_t>(bar_count), 0.0f);
    c.ends.assign(static_cast<size_t>(bar_count), BarEnds{});
    global[k].resize(static_cast<size_t>(bar_count));
    const int32_t pieces = threads == nullptr || bar_count < 2 * kBarsPerTask
                               ? 1
                               : std::min(bar_count / kBarsPerTask, 2 * threads->count());
    for (const PieceRange& r : piece_ranges(bar_count, pieces)) {
      tasks.push_back(
          [&c, &model, &global, k, r] { compute_bars(c, model, r.first, r.end, global[k]); });
    }
  }
  run_tasks(threads, tasks);
  tasks.clear();
  for (size_t k = 0; k < count; ++k) {
    tasks.push_back([&cases, &global, k] { sum_resultants(*cases[k], global[k]); });
  }
  run_tasks(threads, tasks);
}

ComputedCase compute_case_results(RunIo& io, const CaseModel& model, PieceThreads* threads) {
  ComputedCase c = read_case_inputs(io, model, read_case_actions(io, model.header.bar_count));
  read_load_stations(io, c);
  compute_case(c, model, threads);
  return c;
}

void reopen_rea(RunIo& io, ComputedCase& c) {
  open_rea(io, c);
  read_real_vector(*c.rea, 3 * static_cast<size_t>(c.model.node_count));
}

size_t computed_case_bytes(const ComputedCase& c) {
  return sizeof(ComputedCase) + c.actions.bar_end_actions.size() * sizeof(float) +
         c.model.dof_code.size() * sizeof(int32_t) + c.displacements.size() * sizeof(float) +
         c.ends.size() * sizeof(BarEnds) + c.bar_length.size() * sizeof(float) +
         3 * c.diagrams.shear.size() * sizeof(float) + c.nodal_resultant.size() * sizeof(float);
}

std::string case_name_of(const ComputedCase& c) {
  std::string name = c.actions.case_name;
  name.resize(8, ' ');
  return name;
}

}  // namespace grelha
