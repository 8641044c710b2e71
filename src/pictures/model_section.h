// The model of a report page, the same for the report of a run and for the
// page of the envelopes: the grid picture, the counts of nodes, bars,
// supports, hinges, property sets and materials, and the tables of the
// property sets and the materials as the listing prints them.
#pragma once

#include <string>

#include "pictures/html_page.h"
#include "pictures/picture_options.h"
#include "kit/units.h"
#include "run_files/grid_plan.h"

namespace grelha {

// "M FLETOR [kN·m]", or the text alone when no unit was given.
std::string column_heading(const char* text, Dimension q, const Units& units);

// The page's line on the units: those given, or how to give them.
std::string units_heading(const Units& units, const char* tool);

// <section id="modelo">; source names the data file in the picture.
void write_model_section(HtmlPage& html, const GridPlan& plan, const std::string& source,
                         const PictureOptions& options);

}  // namespace grelha
