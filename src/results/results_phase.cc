// The results phase: the results of every case checked first (an overflow
// stops the phase before anything is reported), then the case loop driven
// by ESF.ARQ, each case computed whole (case_results) and then reported:
// the case heading and the nodal displacements report here; the bar end
// forces, nodal resultants and forces along bars in their own files; with
// --csv the same values in the case's CSV tables.
#include "results/results_phase.h"

#include <array>
#include <memory>
#include <string>

#include "geometry/geometry_file.h"
#include "loading/side_file_names.h"
#include "results/bar_end_forces.h"
#include "results/case_csv_files.h"
#include "results/computed_case.h"
#include "results/finite_results.h"
#include "results/forces_along_bars.h"
#include "results/nodal_resultants.h"
#include "results/report_layouts.h"
#include "run/files_of_run.h"
#include "run/layout_writer.h"

namespace grelha {
namespace {

std::string fixed_width(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The progress line, the case heading and one line per node with its
// displacement Z and rotations about X and Y; a fixed direction prints 0
// and takes no equation, a free or spring direction the next one.
void report_displacements(RunIo& io, const ResultsInput& input, OutputUnit* listing,
                          const ComputedCase& rc, CaseCsvFiles* csv) {
  const std::string case_name = case_name_of(rc);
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
    write_layout(listing, kDisplacementLine, {n, value[0], value[1], value[2]});
    if (csv) csv->add_displacements(n, value);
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

// One load case after its case record, computed whole, then reported:
// displacements, end forces, resultants and equilibrium (the resultants
// appended to the REA file), forces along bars (the PLO file rewritten);
// the CSV tables, when asked, take each value as it is printed.
void run_results_case(RunIo& io, const ResultsInput& input, int32_t case_number) {
  ComputedCase rc = compute_case_results(io, input.model.node_count, input.model.bar_count);
  std::unique_ptr<CaseCsvFiles> csv;
  if (input.settings.csv) {
    csv = open_case_csv(io, case_number, input.settings.csv_stem, rc.actions.case_name);
  }
  OutputUnit* listing = io.unit(input.settings.listing_unit);
  report_displacements(io, input, listing, rc, csv.get());

  write_end_forces_heading(listing);
  for (size_t b = 0; b < rc.ends.size(); ++b) {
    const BarEnds& e = rc.ends[b];
    write_end_forces(listing, static_cast<int32_t>(b + 1), e.initial, e.final, e.forces);
    if (csv) csv->add_end_forces(static_cast<int32_t>(b + 1), e.initial, e.final, e.forces);
  }
  report_nodal_resultants(listing, *rc.rea, rc.nodal_resultant);
  if (csv) csv->add_resultants(rc.nodal_resultant, rc.model.dof_code);
  write_equilibrium_check(listing, rc.actions.transverse_load_sum, rc.reaction_sum);

  const std::string plo_name = trimmed_name(rc.actions.plo_name);
  DirectFile plo(kPloUnit, io.outputs.side_file_path(plo_name), io.outputs.path_of(plo_name));
  plo.open(kResultStationBytes);
  write_bar_diagrams(listing, plo, rc.actions.diagram_flag, rc.bar_length, rc.diagrams);
  if (csv) {
    csv->add_forces_along_bars(rc.bar_length, rc.diagrams);
    csv->close();
  }

  write_layout(listing, "(/)");
  plo.close();
  rc.rea->close();
}

}  // namespace

ResultsOutcome results_phase(RunIo& io, const ResultsInput& input) {
  ResultsOutcome outcome;
  if (!results_are_finite(io, input.model.node_count, input.model.bar_count)) {
    outcome.error_count = 1;
    return outcome;
  }
  io.geometry_file.rewind();
  io.load_file.rewind();
  io.action_file.rewind();
  io.displacement_file.rewind();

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
