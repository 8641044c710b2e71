// The pictures of the Z displacements of a load case, from the values the
// listing prints: the deflected shape (the grid in an oblique view, each
// node raised or lowered by its displacement to a stated scale, the node
// of the largest displacement marked) and the colour map of the
// displacement over the cells of the plan, with contour lines and its
// legend.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pictures/picture_options.h"
#include "pictures/plan_cells.h"
#include "run_files/grid_plan.h"
#include "run_files/listing_results.h"

namespace grelha {

// The Z displacements the listing prints (node n at n - 1); NaN where it
// prints asterisks or the node is not defined.
std::vector<double> printed_z_displacements(const GridPlan& plan, const PrintedCase& printed);

// The node of the largest displacement in size (the first of equal ones in
// the listing's order), 0 when every one is 0.
int32_t largest_displacement_node(const std::vector<double>& w);

// The factor of the deflected shape: a round number (1, 2 or 5 times a
// power of ten) that draws the largest displacement at most an eighth of
// the grid's longer side; 0 when every displacement is 0.
double deflection_factor(const GridPlan& plan, const std::vector<double>& w);

// The whole SVG documents; source names the data file in the subtitle.
std::string draw_deflected_shape(const GridPlan& plan, const std::vector<double>& w,
                                 const std::string& case_name, std::string_view source,
                                 const PictureOptions& options);
std::string draw_displacement_map(const GridPlan& plan, const PlanCells& cells,
                                  const std::vector<double>& w, const std::string& case_name,
                                  std::string_view source, const PictureOptions& options);

}  // namespace grelha
