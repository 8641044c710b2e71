// The solution phase: the structure read back from CG1.ARQ, the banded
// stiffness assembled and tested, triangularised once, and every load case
// of CAR.ARQ solved into one record of DES.ARQ.
#include "solver/solution_phase.h"

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/side_file_names.h"
#include "run/check.h"
#include "run/fatal_error.h"
#include "run/layout_writer.h"
#include "solver/band_assembly.h"
#include "solver/band_matrix.h"
#include "solver/band_pages.h"
#include "solver/band_solver.h"
#include "solver/displacement_file.h"
#include "solver/equation_numbering.h"
#include "solver/solver_threads.h"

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

SingularDirection singular_at(SingularDirection::Kind kind, const NodeDirection& at) {
  return SingularDirection{kind, at.node, direction_letter(at.direction)};
}

// One console message per zero diagonal, in equation order, each also
// added to `found`.  True when there was none.
bool diagonal_is_sound(RunIo& io, const SolutionModel& model, const BandMatrix& band,
                       std::vector<SingularDirection>& found) {
  const std::vector<int32_t> zeros = zero_diagonal_equations(band);
  for (int32_t e : zeros) {
    const NodeDirection at = equation_location(model.header.dof_code, model.offsets, e);
    const double term = band.at(e, e);
    found.push_back(singular_at(term == 0.0 ? SingularDirection::Kind::kZeroDiagonal
                                            : SingularDirection::Kind::kNegligibleDiagonal,
                                at));
    if (term == 0.0) {
      write_layout(&io.console,
                   "(/,5X,'***ERRO: ELEMENTO NULO NA DIAGONAL DA MATRIZ DE',' RIGIDEZ.',/,"
                   "14X,'VERIFIQUE RESTRICAO SEGUNDO ',A1,' DO NO',' NUM. ',I4,'***',/)",
                   {direction_letter(at.direction), at.node});
    } else {
      // Bars do hold the direction, but too weakly to count: bars far too
      // long for their sections (huge coordinates), or sections far too
      // small.  Nothing is wrong with the restraints.
      write_layout(&io.console,
                   "(/,5X,'***ERRO: ELEMENTO DESPREZIVEL (',E10.3,') NA DIAGONAL DA',"
                   "' MATRIZ DE RIGIDEZ.',/,14X,'VERIFIQUE COORDENADAS E PROPRIEDADES SEGUNDO ',"
                   "A1,' DO NO',' NUM. ',I4,'***',/)",
                   {term, direction_letter(at.direction), at.node});
    }
  }
  return zeros.empty();
}

// A mechanism whose assembled diagonal is nonzero everywhere passes the
// zero-diagonal test, but its reduction leaves a pivot without significant
// digits.  Only the first such pivot is named: every later one has been
// divided by it and tells nothing.  True when there was none.
bool pivots_are_sound(RunIo& io, const SolutionModel& model, const BandMatrix& reduced,
                      const std::vector<double>& assembled_diagonal,
                      std::vector<SingularDirection>& found) {
  const int32_t e = first_vanished_pivot(reduced, assembled_diagonal);
  if (e == 0) return true;
  const NodeDirection at = equation_location(model.header.dof_code, model.offsets, e);
  found.push_back(singular_at(SingularDirection::Kind::kMechanism, at));
  write_layout(&io.console,
               "(/,5X,'***ERRO: MATRIZ DE RIGIDEZ SINGULAR (MECANISMO).',/,"
               "14X,'VERIFIQUE RESTRICAO SEGUNDO ',A1,' DO NO',' NUM. ',I4,'***',/)",
               {direction_letter(at.direction), at.node});
  return false;
}

// A group of load cases of CAR.ARQ, up to its case record 0: the case
// numbers and the load vectors.
struct CaseGroup {
  std::vector<int32_t> numbers;
  std::vector<std::vector<float>> loads;
  bool last = false;  // the case record 0 was read
};

CaseGroup read_case_group(RunIo& io, size_t equation_count) {
  CaseGroup group;
  while (group.numbers.size() < static_cast<size_t>(kCaseGroup)) {
    const int32_t case_number = read_case_number(io.load_file);
    if (case_number == 0) {
      group.last = true;
      break;
    }
    group.numbers.push_back(case_number);
    group.loads.push_back(read_real_vector(io.load_file, equation_count));
  }
  return group;
}

// The group's progress lines, then its DES.ARQ records in order.
void write_solved_group(RunIo& io, const CaseGroup& group) {
  for (int32_t case_number : group.numbers) {
    write_layout(&io.console, "(/,5X,'- Resolucao do sistema de equacoes (carregamento ',I3,')',/)",
                 {case_number});
  }
  io.console.flush();  // progress shows while the cases are solved
  for (const std::vector<float>& x : group.loads) write_displacements(io.displacement_file, x);
}

// The load cases after the first group, solved on the reduced band a group
// at a time (the substitutions of a group run side by side, each case with
// its own bits), each into one DES.ARQ record, in order.  Returns how many
// there were.
int32_t solve_later_cases(RunIo& io, const BandMatrix& reduced) {
  const size_t equation_count = static_cast<size_t>(reduced.equation_count());
  int32_t solved = 0;
  for (bool more = true; more;) {
    CaseGroup group = read_case_group(io, equation_count);
    more = !group.last;
    solve_cases(reduced, group.loads);
    write_solved_group(io, group);
    solved += static_cast<int32_t>(group.numbers.size());
  }
  return solved;
}

/*
 * reduce_and_solve
 *   The band tested, reduced and every case solved.  The first group of
 *   cases is read before the reduction, so that its forward substitution
 *   runs along the reduction (band_solver.h); a failure reading it is
 *   reported where the reading used to be, after the reduction and its
 *   test (a singular matrix stops the phase before any case is read).
 */
SolutionOutcome reduce_and_solve(RunIo& io, int32_t threads, const SolutionModel& model,
                                 BandMatrix& band) {
  SolutionOutcome outcome;
  write_layout(&io.console, "(/,5X,'- Triangularizacao da matriz de rigidez',/)");
  io.console.flush();
  if (!diagonal_is_sound(io, model, band, outcome.singular_directions)) {
    outcome.singular = true;
    outcome.error_count = 1;
    return outcome;
  }
  // The reduction overwrites the diagonal; the pivot test compares with
  // the assembled terms.
  const std::vector<double> assembled_diagonal = band_diagonal(band);
  CaseGroup first;
  std::exception_ptr unread;
  try {
    first = read_case_group(io, static_cast<size_t>(band.equation_count()));
  } catch (const FatalError&) {
    unread = std::current_exception();
    first = CaseGroup{};
  }
  // The vectorised, threaded loops give the bits of the literal
  // reference_reduce_band and reference_forward_substitution.
  reduce_band_and_forward(band, threads, first.loads);
  if (!pivots_are_sound(io, model, band, assembled_diagonal, outcome.singular_directions)) {
    outcome.singular = true;
    outcome.error_count = 1;
    return outcome;
  }
  if (unread) std::rethrow_exception(unread);
  backward_substitution_cases(band, first.loads);
  write_solved_group(io, first);
  outcome.solved_case_count = static_cast<int32_t>(first.numbers.size());
  if (!first.last) outcome.solved_case_count += solve_later_cases(io, band);
  return outcome;
}

}  // namespace

SolutionOutcome solution_phase(RunIo& io, const SolutionInput& input) {
  io.geometry_file.rewind();
  io.load_file.rewind();
  const SolutionModel model = read_model_header(io);
  GRELHA_CHECK(model.header.node_count == input.model.node_count,
               "CG1.ARQ node count differs from the run's");

  write_layout(&io.console, "(/,5X,'- Montagem da matriz de rigidez',/)");
  io.console.flush();  // progress shows while the work is done
  const int32_t n = model.header.equation_count;
  const int32_t w = model.header.band_width;
  BandMatrix band = input.pages != nullptr ? input.pages->take(n, w) : BandMatrix(n, w);
  // The assembly and the reduction on the same threads.
  const int32_t threads = input.threads > 0 ? input.threads : solver_threads_now();
  add_structure_stiffness(band, io.geometry_file, model.header, model.springs, model.offsets,
                          threads);
  const SolutionOutcome outcome = reduce_and_solve(io, threads, model, band);
  if (input.pages != nullptr) input.pages->release(std::move(band));
  return outcome;
}

}  // namespace grelha
