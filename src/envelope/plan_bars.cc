// The plan's bars as lines.
#include "envelope/plan_bars.h"

namespace grelha {

// Writes the bars as SVG lines in one group, which holds the stroke settings so that a line
// carries only its page coordinates.
void draw_plan_bars(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan,
                    const char* stroke_width) {
  svg.open("g", {{"class", "bars"}, {"stroke", "#000000"}, {"stroke-width", stroke_width}});
  for (const PlanBar& b : plan.bars) {
    // Skipped before frame.node is asked for an end whose number is below 1.
    if (b.start < 1 || b.end < 1) continue;
    const PagePoint p = frame.node(plan, b.start), q = frame.node(plan, b.end);
    svg.leaf("line", {{"x1", xml_number(p.x)},
                      {"y1", xml_number(p.y)},
                      {"x2", xml_number(q.x)},
                      {"y2", xml_number(q.y)}});
  }
  svg.close();
}

}  // namespace grelha
