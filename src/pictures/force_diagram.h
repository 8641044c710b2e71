// The diagram of one force of one load case over the plan of the grid:
// the station values of every bar drawn as ordinates perpendicular to the
// bar, to one scale for the whole grid chosen so that the largest value
// fits, filled in the colour of their sign, the extreme values written at
// their stations, and the reactions written at the supported nodes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pictures/case_results.h"
#include "pictures/grid_plan.h"
#include "pictures/plan_frame.h"

namespace grelha {

enum class ForceKind { kMoment, kShear, kTorque };

// "M", "V" or "T", as in the file names.
const char* force_letter(ForceKind kind);
// The station values of one bar for the force.
const std::array<float, kStationCount>& force_values(const ResultStations& s, ForceKind kind);

// The page length of the largest ordinate: under half the typical distance
// between neighbouring nodes, so that the diagrams of neighbouring parallel
// bars do not run into each other, and at most 15 % of the drawing (the
// whole 15 % for a grid whose nodes lie on one line).
double ordinate_height(const GridPlan& plan, const PlanFrame& frame);

// The whole SVG document; source names the data file in the subtitle.
std::string draw_force_diagram(const GridPlan& plan, const CaseResults& results, ForceKind kind,
                               std::string_view source);

}  // namespace grelha
