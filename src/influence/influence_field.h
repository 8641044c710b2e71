// The influence of a unit downward load anywhere on the structure on one
// response, by the reciprocal theorem: the displacements under the
// response's own load (the functional of the end displacements that gives
// it) are solved once, in 8-byte reals; the response to a load at a point
// is then that load's equivalent nodal loads times those displacements,
// plus the part of its own bar (its fixed-end actions and, at a station of
// that bar, the load's own share of the shear and moment).
#pragma once

#include <cstddef>
#include <vector>

#include "influence/analysis_model.h"
#include "influence/response_engine.h"
#include "solver/band_matrix.h"

namespace grelha {

class InfluenceField {
 public:
  // `response` in ResponseLayout order.
  InfluenceField(const AnalysisModel& model, const BandMatrix& reduced, size_t response);

  // The response to the forces (those of a unit load, shared out on the
  // bars: p the share of -1).
  double value(const std::vector<BarForce8>& forces) const;

 private:
  const AnalysisModel& model_;
  ResponseLayout layout_;
  ResponseLayout::Entry entry_;
  std::vector<double> field_;  // by equation from 1 (0 unused)
};

}  // namespace grelha
