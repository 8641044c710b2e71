// Unit responses: the displacements of the structure under a unit load on
// each of a chosen set of equations (columns of the inverse stiffness), in
// 8-byte reals, from the reduced band, solved side by side on several
// threads.  By the reciprocal theorem column c read at equation e is also
// the displacement at c under a unit load at e, so these columns give the
// influence of a load on the chosen equations on every response.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/band_matrix.h"

namespace grelha {

/*
 * solve_band_8byte
 *   Inputs: the reduced band (K = U^T D^-1 U, D the diagonal of U, as the
 *   program's reduction leaves it) and `count` right-hand sides held side by
 *   side, x[(e - 1) count + c] for equation e and case c, all of whose
 *   terms below equation `first` are 0.
 *   Algorithm: the program's substitutions in 8-byte reals, each row's
 *   work done for all the cases at once: forward, U^T w = f, row by row
 *   from `first` (each solved term carried to the rows below it); backward,
 *   U x = D w, from the last row up.  The order of the sums is fixed, so a
 *   case gives the same bits whatever the cases beside it and the thread.
 *   Failure modes: none; the pivots were tested when the band was reduced.
 */
void solve_band_8byte(const BandMatrix& reduced, double* x, int32_t count, int32_t first = 1);

class UnitSolutions {
 public:
  UnitSolutions() = default;
  // The columns of the equations given (each from 1 to equation_count,
  // no repeats), on up to `threads` threads.
  UnitSolutions(const BandMatrix& reduced, std::vector<int32_t> equations, int32_t threads);

  // Room for `columns` columns of the band's system, so that slide()
  // takes no new memory while it stays within them.
  void reserve(const BandMatrix& reduced, size_t columns);
  // The columns of a new set of equations: those already solved kept in
  // their places, the others solved into the places of the equations no
  // longer asked for (more places when the set is larger).  The windows of
  // a moving load share most of their equations.  The count solved.
  size_t slide(const BandMatrix& reduced, const std::vector<int32_t>& equations, int32_t threads);

  int32_t equation_count() const { return equation_count_; }
  // The equation of each column (0 at a place that holds none).
  const std::vector<int32_t>& equations() const { return equations_; }
  // The column of a unit load at `equation`, or -1 when it was not solved.
  int32_t column_of(int32_t equation) const {
    return equation >= 1 && equation <= equation_count_ ? column_of_[static_cast<size_t>(equation)]
                                                        : -1;
  }
  // Displacement at equation e (from 1) under the unit load of column c.
  double at(int32_t e, int32_t c) const {
    return values_[static_cast<size_t>(c) * static_cast<size_t>(equation_count_) +
                   static_cast<size_t>(e - 1)];
  }
  const double* column(int32_t c) const {
    return values_.data() + static_cast<size_t>(c) * static_cast<size_t>(equation_count_);
  }
  size_t bytes() const { return values_.size() * sizeof(double); }

 private:
  // Solves the columns of `equations` (each with its place in column_of_).
  void solve(const BandMatrix& reduced, std::vector<int32_t> equations, int32_t threads);

  int32_t equation_count_ = 0;
  std::vector<int32_t> equations_;
  std::vector<int32_t> column_of_;  // by equation, -1 when not solved
  std::vector<double> values_;      // column after column
};

}  // namespace grelha
