// The diagrams of one girder in elevation, as a hand calculation draws
// them: the bending moment, the shear and the torque along the girder's
// length, one panel each (positive moments, which sag, drawn below the
// axis on the tensioned side; shear and torque positive above, read along
// the girder from its first node), the supports of the girder marked under
// the panels, the largest and the most negative value of each panel
// written at its place.  A panel's height follows its values; a force
// that is zero all along is said in words.  For an envelope the curves of
// the largest and the smallest values are drawn together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pictures/force_extremes.h"
#include "pictures/girders.h"
#include "pictures/picture_options.h"
#include "run_files/case_results.h"
#include "run_files/grid_plan.h"

namespace grelha {

// The values of the three forces (M, V and T, in kForceKinds' order).
struct GirderForces {
  const StationCurves* curves[3] = {nullptr, nullptr, nullptr};
};

// The whole SVG document: girder number (from 1) of the grid; what names
// the case or the set ("CASO: PESO").
std::string draw_girder_elevation(const GridPlan& plan, const Girder& girder, size_t number,
                                  const GirderForces& forces, const std::string& what,
                                  std::string_view source, const PictureOptions& options);

// The elevations of every girder for the forces of a load case.
std::vector<std::string> draw_case_girders(const GridPlan& plan, const std::vector<Girder>& girders,
                                           const CaseResults& results, std::string_view source,
                                           const PictureOptions& options);

}  // namespace grelha
