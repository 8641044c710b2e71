// The bars of the plan drawn as plain lines over a picture of the deck (an
// influence surface, a placement of loads).
#pragma once

#include "pictures/plan_frame.h"
#include "pictures/xml_writer.h"
#include "run_files/grid_plan.h"

namespace grelha {

void draw_plan_bars(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan,
                    const char* stroke_width);

}  // namespace grelha
