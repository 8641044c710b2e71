// The solution phase: the structure read back from CG1.ARQ, the banded
// stiffness assembled and tested, triangularised once, and every load case
// of CAR.ARQ solved into one record of DES.ARQ.
#include "solver/solution_phase.h"

#include <cstdint>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/load_files.h"
#include "run/check.h"
#include "run/layout_writer.h"
#include "solver/band_assembly.h"
#include "solver/band_matrix.h"
#include "solver/band_solver.h"
#include "solver/displacement_file.h"
#include "solver/element_stiffness.h"
#include "solver/fast_band_solver.h"
#include "solver/equation_numbering.h"

namespace grelha {
namespace {

// What the phase keeps of CG1.ARQ besides the bar records, which are read
// one at a time during the assembly.
struct SolutionModel {
  GeometryHeader header;
  std::vector<float> springs;  // empty when spring_flag is 0
  std::vector<int32_t> offsets;
};

SolutionModel read_model_header(RunIo& io) {
  SolutionModel model;
  model.header = read_geometry_header(io.geometry_file);
  if (model.header.spring_flag != 0) {
    model.springs = read_spring_record(io.geometry_file, model.header.node_count);
  }
  // One running count for all nodes keeps the assembly linear in the size
  // of the model.
  model.offsets = node_equation_offsets(model.header.dof_code);
  return model;
}

void assemble(RunIo& io, const SolutionModel& model, BandMatrix& band) {
  const GeometryHeader& h = model.header;
  for (int32_t b = 1; b <= h.bar_count; ++b) {
    const BarRecord bar = read_bar_record(io.geometry_file);
    const ElementStiffness k =
        element_stiffness(basic_stiffness(bar, h),
                          mode_matrix(bar.bar_length, bar.bar_cos, bar.bar_sin));
    add_bar_stiffness(band, bar, k, h.dof_code, model.offsets);
  }
  if (h.spring_flag != 0) {
    add_spring_stiffness(band, model.springs, h.dof_code, model.offsets);
  }
}

// One console message per zero diagonal, in equation order.  True when
// there was none.
bool diagonal_is_sound(RunIo& io, const SolutionModel& model, const BandMatrix& band) {
  const std::vector<int32_t> zeros = zero_diagonal_equations(band);
  for (int32_t e : zeros) {
    const NodeDirection at = equation_location(model.header.dof_code, model.offsets, e);
    write_layout(&io.console,
                 "(/,5X,'***ERRO: ELEMENTO NULO NA DIAGONAL DA MATRIZ DE',' RIGIDEZ.',/,"
                 "14X,'VERIFIQUE RESTRICAO SEGUNDO ',A1,' DO NO',' NUM. ',I4,'***',/)",
                 {direction_letter(at.direction), at.node});
  }
  return zeros.empty();
}

// A mechanism whose assembled diagonal is nonzero everywhere passes the
// zero-diagonal test, but its reduction leaves a pivot without significant
// digits.  Only the first such pivot is named: every later one has been
// divided by it and tells nothing.  True when there was none.
bool pivots_are_sound(RunIo& io, const SolutionModel& model, const BandMatrix& reduced,
                      const std::vector<double>& assembled_diagonal) {
  const int32_t e = first_vanished_pivot(reduced, assembled_diagonal);
  if (e == 0) return true;
  const NodeDirection at = equation_location(model.header.dof_code, model.offsets, e);
  write_layout(&io.console,
               "(/,5X,'***ERRO: MATRIZ DE RIGIDEZ SINGULAR (MECANISMO).',/,"
               "14X,'VERIFIQUE RESTRICAO SEGUNDO ',A1,' DO NO',' NUM. ',I4,'***',/)",
               {direction_letter(at.direction), at.node});
  return false;
}

// The load cases of CAR.ARQ up to its case record 0, each solved on the
// reduced band into one DES.ARQ record.  Returns how many there were.
int32_t solve_load_cases(RunIo& io, const BandMatrix& reduced) {
  const size_t equation_count = static_cast<size_t>(reduced.equation_count());
  int32_t solved = 0;
  for (;;) {
    const int32_t case_number = read_case_number(io.load_file);
    if (case_number == 0) return solved;
    std::vector<float> case_vector = read_real_vector(io.load_file, equation_count);
    write_layout(&io.console,
                 "(/,5X,'- Resolucao do sistema de equacoes (carregamento ',I3,')',/)",
                 {case_number});
    io.console.flush();  // progress shows while the case is solved
    fast_forward_substitution(reduced, case_vector);
    fast_backward_substitution(reduced, case_vector);
    write_displacements(io.displacement_file, case_vector);
    ++solved;
  }
}

}  // namespace

SolutionOutcome solution_phase(RunIo& io, const SolutionInput& input) {
  SolutionOutcome outcome;
  io.geometry_file.rewind();
  io.load_file.rewind();
  const SolutionModel model = read_model_header(io);
  GRELHA_CHECK(model.header.node_count == input.model.node_count,
               "CG1.ARQ node count differs from the run's");

  write_layout(&io.console, "(/,5X,'- Montagem da matriz de rigidez',/)");
  io.console.flush();  // progress shows while the work is done
  BandMatrix band(model.header.equation_count, model.header.band_width);
  assemble(io, model, band);

  write_layout(&io.console, "(/,5X,'- Triangularizacao da matriz de rigidez',/)");
  io.console.flush();
  if (!diagonal_is_sound(io, model, band)) {
    outcome.singular = true;
    outcome.error_count = 1;
    return outcome;
  }
  // The reduction overwrites the diagonal; the pivot test compares with
  // the assembled terms.
  const std::vector<double> assembled_diagonal = band_diagonal(band);
  // The vectorised loops give the bits of the literal reduce_band.
  fast_reduce_band(band);
  if (!pivots_are_sound(io, model, band, assembled_diagonal)) {
    outcome.singular = true;
    outcome.error_count = 1;
    return outcome;
  }
  outcome.solved_case_count = solve_load_cases(io, band);
  return outcome;
}

}  // namespace grelha
