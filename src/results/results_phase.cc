// The results phase: the case loop driven by ESF.ARQ, with CG1.ARQ,
// CAR.ARQ, DES.ARQ and the case's REA and PLO files read in step, the case
// heading and the nodal displacements report; the bar end forces, nodal
// resultants and forces along bars are built on that in their own files.
#include "results/results_phase.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/load_files.h"
#include "results/bar_end_forces.h"
#include "results/case_csv_files.h"
#include "results/forces_along_bars.h"
#include "results/nodal_resultants.h"
#include "results/report_layouts.h"
#include "run/fatal_error.h"
#include "run/layout_writer.h"
#include "solver/displacement_file.h"
#include "solver/element_stiffness.h"

namespace grelha {
namespace {

// Everything one load case reads and builds; filled from the work files and
// side files of the case before use, nothing carried to the next case.
struct ResultsCase {
  ActionRecord actions;               // ESF.ARQ action record
  GeometryHeader model;               // CG1.ARQ record 1
  std::vector<int32_t> offsets;       // equation offset of every node
  std::vector<float> displacements;   // DES.ARQ, equation order
  std::vector<float> nodal_resultant; // 3 per node
  std::vector<float> bar_length;      // signed, per bar
  BarDiagrams diagrams;
  std::unique_ptr<CaseCsvFiles> csv;  // the case's CSV tables, when asked
};

std::string fixed_width(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The tables of the phase are sized by the run's counts; work files that
// disagree with them are damaged.
void check_count(const SequentialFile& file, const char* what, int32_t found,
                 int32_t expected) {
  if (found == expected) return;
  fatal(file.unit(), file.name(), file.record_number(),
        std::string(what) + " " + std::to_string(found) + " where the run has " +
            std::to_string(expected));
}

// Equations counted from the codes; the displacement records hold as many.
int32_t counted_equations(const GeometryHeader& model,
                          const std::vector<int32_t>& offsets) {
  if (offsets.empty()) return 0;
  int32_t count = offsets.back();
  for (int d = 1; d <= 3; ++d) count += model.dof(model.node_count, d) != 0 ? 1 : 0;
  return count;
}

// After the action record: the model header (and the springs, unused),
// the case's CAR.ARQ records (read only to keep that file in step), the
// station values of the bar loads from the PLO file and the displacements.
void read_case_inputs(RunIo& io, int32_t node_count, int32_t bar_count,
                      DirectFile& plo, ResultsCase& rc) {
  rc.model = read_geometry_header(io.geometry_file);
  check_count(io.geometry_file, "node count", rc.model.node_count, node_count);
  check_count(io.geometry_file, "bar count", rc.model.bar_count, bar_count);
  if (rc.model.spring_flag != 0) read_spring_record(io.geometry_file, node_count);
  rc.offsets = node_equation_offsets(rc.model.dof_code);
  check_count(io.geometry_file, "equation count", rc.model.equation_count,
              counted_equations(rc.model, rc.offsets));

  const size_t equations = static_cast<size_t>(rc.model.equation_count);
  read_case_number(io.load_file);
  read_real_vector(io.load_file, equations);

  plo.open(kLoadingStationBytes);
  rc.diagrams = read_bar_diagrams(plo, bar_count);
  plo.close();

  rc.displacements = read_displacements(io.displacement_file, equations);
}

// The progress line, the case heading and one line per node with its
// displacement Z and rotations about X and Y; a fixed direction prints 0
// and takes no equation, a free or spring direction the next one.
void report_displacements(RunIo& io, const ResultsInput& input, OutputUnit* listing,
                          const ResultsCase& rc) {
  const std::string case_name = fixed_width(rc.actions.case_name, 8);
  if (input.settings.listing_unit != kScreenUnit) {
    write_layout(&io.console, "(/,5X,'- Relatorios finais do carregamento ',8A1,/)",
                 {Value::chars(case_name)});
  }
  write_layout(listing, kCaseHeading,
               {Value::chars(case_name), fixed_width(input.model.grid_name, 20)});
  write_layout(listing, kDisplacementHeading);
  size_t index = 0;
  for (int32_t n = 1; n <= rc.model.node_count; ++n) {
    std::array<float, 3> value;
    for (int d = 1; d <= 3; ++d) {
      value[d - 1] = 0.0f;
      if (rc.model.dof(n, d) != 0) value[d - 1] = rc.displacements[index++];
    }
    write_layout(listing, kDisplacementLine,
                 {n, value[0], value[1], value[2]});
    if (rc.csv) rc.csv->add_displacements(n, value);
  }
}

std::array<float, 6> fixed_end_actions(const ActionRecord& actions, int32_t bar) {
  std::array<float, 6> f;
  const size_t first = 6 * static_cast<size_t>(bar - 1);
  for (size_t k = 0; k < 6; ++k) f[k] = actions.bar_end_actions[first + k];
  return f;
}

// Every bar record read in turn, its end forces printed and handed to the
// station values and to the nodal resultants.
void report_bar_end_forces(RunIo& io, OutputUnit* listing, ResultsCase& rc) {
  write_end_forces_heading(listing);
  for (int32_t b = 1; b <= rc.actions.bar_count; ++b) {
    const BarRecord bar = read_bar_record(io.geometry_file);
    rc.bar_length[static_cast<size_t>(b - 1)] = bar.bar_length;
    const BasicStiffness stiffness = basic_stiffness(bar, rc.model);
    const ModeMatrix modes = mode_matrix(bar.bar_length, bar.bar_cos, bar.bar_sin);
    const int32_t i = std::abs(bar.bar_start);
    const int32_t j = std::abs(bar.bar_end);
    const EndDisplacements u =
        gather_end_displacements(rc.model.dof_code, rc.offsets, rc.displacements, i, j);
    const EndForces e = bar_end_forces(stiffness, modes, u, bar.bar_length,
                                       fixed_end_actions(rc.actions, b));
    write_end_forces(listing, b, i, j, e);
    if (rc.csv) rc.csv->add_end_forces(b, i, j, e);
    add_end_forces_to_diagrams(rc.diagrams, b, e);
    add_to_nodal_resultants(rc.nodal_resultant, i, j,
                            global_end_actions(e, bar.bar_cos, bar.bar_sin));
  }
}

// The CSV tables of case `case_number` beside its side files, named after
// the data file, written as outputs of the run (named in its manifest).
std::unique_ptr<CaseCsvFiles> open_case_csv(RunIo& io, int32_t case_number,
                                            const std::string& data_stem,
                                            const std::string& case_name) {
  std::array<std::string, 4> names;
  std::array<std::string, 4> paths;
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string name = case_csv_name(data_stem, case_name, kCaseCsvTables[k]);
    names[k] = io.outputs.path_of(name);
    paths[k] = io.outputs.stage_table(case_number, name);
  }
  return std::make_unique<CaseCsvFiles>(names, paths);
}

// One load case after its case record: inputs, displacements, end forces,
// resultants and equilibrium, forces along bars, then CG1.ARQ rewound for
// the next case and the side files closed.
void run_results_case(RunIo& io, const ResultsInput& input, int32_t case_number) {
  const int32_t node_count = input.model.node_count;
  const int32_t bar_count = input.model.bar_count;
  ResultsCase rc;
  rc.actions = read_action_record(io.action_file);
  check_count(io.action_file, "bar count", rc.actions.bar_count, bar_count);
  rc.bar_length.assign(static_cast<size_t>(bar_count), 0.0f);
  const std::string plo_name = io.outputs.path_of(trimmed_name(rc.actions.plo_name));
  DirectFile plo(11, io.outputs.side_file_path(trimmed_name(rc.actions.plo_name)), plo_name);
  read_case_inputs(io, node_count, bar_count, plo, rc);
  if (input.settings.csv) {
    rc.csv = open_case_csv(io, case_number, input.settings.csv_stem, rc.actions.case_name);
  }
  OutputUnit* listing = io.unit(input.settings.listing_unit);
  report_displacements(io, input, listing, rc);

  const std::string rea_name = io.outputs.path_of(trimmed_name(rc.actions.rea_name));
  SequentialFile rea(12, io.outputs.side_file_path(trimmed_name(rc.actions.rea_name)), rea_name);
  rea.open_update();
  rc.nodal_resultant = read_real_vector(rea, 3 * static_cast<size_t>(node_count));

  report_bar_end_forces(io, listing, rc);
  zero_small_resultants(rc.nodal_resultant);
  const float reaction_sum = report_nodal_resultants(listing, rea, rc.nodal_resultant);
  if (rc.csv) rc.csv->add_resultants(rc.nodal_resultant, rc.model.dof_code);
  write_equilibrium_check(listing, rc.actions.transverse_load_sum, reaction_sum);

  plo.open(kResultStationBytes);
  write_bar_diagrams(listing, plo, rc.actions.diagram_flag, rc.bar_length, rc.diagrams);
  if (rc.csv) {
    rc.csv->add_forces_along_bars(rc.bar_length, rc.diagrams);
    rc.csv->close();
  }

  write_layout(listing, "(/)");
  io.geometry_file.rewind();
  plo.close();
  rea.close();
}

}  // namespace

ResultsOutcome results_phase(RunIo& io, const ResultsInput& input) {
  io.geometry_file.rewind();
  io.load_file.rewind();
  io.action_file.rewind();
  io.displacement_file.rewind();

  ResultsOutcome outcome;
  for (int32_t number = read_case_number(io.action_file); number != 0;
       number = read_case_number(io.action_file)) {
    run_results_case(io, input, number);
    ++outcome.case_count;
  }

  OutputUnit* listing = io.unit(input.settings.listing_unit);
  write_layout(listing, "(5X,'- Analise completa - fim do processamento ',/)");
  write_layout(listing, "('1')");
  return outcome;
}

}  // namespace grelha
