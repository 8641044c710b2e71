// A colour map of a value given at the nodes of a grid, over the cells of
// its plan: the value varies linearly over each triangle of a cell, the
// range is cut into bands of round bounds, each band filled in its colour
// (from dark blue for the lowest through green to yellow for the highest),
// with contour lines at the bounds between bands; and its legend, the
// bands in a row with their bounds written under them.  Shared by the
// pictures of the Z displacements and the influence surfaces.
#pragma once

#include <string>
#include <vector>

#include "pictures/plan_cells.h"
#include "pictures/plan_frame.h"
#include "pictures/xml_writer.h"
#include "run_files/grid_plan.h"

namespace grelha {

struct ColourLevels {
  std::vector<double> bounds;  // ascending; bands are between neighbours
  double step = 0.0;           // the round distance between inner bounds
  size_t bands() const { return bounds.empty() ? 0 : bounds.size() - 1; }
};

// Bounds at multiples of a round step (1, 2 or 5 times a power of ten)
// that cut low..high into about `target` bands, the outer ones being
// low and high themselves.  One band when low == high.
ColourLevels colour_levels(double low, double high, int target = 10);

// "#rrggbb" of band k of n.
std::string band_colour(size_t band, size_t bands);

// A bound as the legend writes it: as many decimals as the step needs.
std::string level_text(double value, double step);

// The map: one path per band, the parts of every triangle whose values lie
// in it, then the contour lines at the inner bounds (class "contour").
// values: node n at n - 1; a node without a value leaves its triangles
// out.
void draw_colour_map(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan,
                     const PlanCells& cells, const std::vector<double>& values,
                     const ColourLevels& levels);

// The legend from `at` (the top left of the row of bands), `width` wide:
// the title above, the bands, the bounds under their edges (every other
// one when they would crowd).  Returns the height used.
double draw_colour_legend(XmlWriter& svg, PagePoint at, double width, const ColourLevels& levels,
                          const std::string& title);

}  // namespace grelha
