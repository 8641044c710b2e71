// A bar on a picture: its axis as one path between its nodes, in the
// stroke of its property set or of the diagram, and small open circles
// beside its hinged ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pictures/plan_frame.h"
#include "pictures/xml_writer.h"
#include "run_files/grid_plan.h"

namespace grelha {

struct BarStroke {
  std::string colour = "#000000";
  double width = 2.0;
  std::string dash;  // empty: solid
};

// The axis of bar b as one <path class="bar" data-bar="b">, with a tooltip.
void draw_bar_axis(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, int32_t b,
                   const BarStroke& stroke, std::string_view tooltip);

// Small open circles on bar b beside its hinged ends (class "hinge").
void draw_hinges(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, int32_t b,
                 double radius);

}  // namespace grelha
