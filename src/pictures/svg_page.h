// The page of every picture: the plan fitted into one drawing area, the
// SVG element sized to the frame, a white background and the title band
// (the first line larger).
#pragma once

#include <string>
#include <vector>

#include "pictures/plan_frame.h"
#include "pictures/xml_writer.h"

namespace grelha {

inline constexpr const char* kFontFamily = "DejaVu Sans, Arial, Helvetica, sans-serif";

// Every picture draws the plan into the same area, under a title band of
// the same height, on a page at least kMinPageWidth wide.
inline constexpr double kDrawingWidth = 1000.0;
inline constexpr double kDrawingHeight = 700.0;
inline constexpr double kTitleBand = 64.0;
inline constexpr double kMinPageWidth = 900.0;

// The plan at the scale that fits it into the drawing area.
PlanFrame fit_drawing(const GridPlan& plan);
// The drawing placed on its page: margin round the nodes, the title band
// above, the footer below.
void place_drawing(PlanFrame& frame, double margin, double footer);

// Opens the SVG element with the page size, the background and the title
// lines.  end_page closes it.
void begin_page(XmlWriter& svg, const PlanFrame& frame,
                const std::vector<std::string>& title_lines);
void end_page(XmlWriter& svg);

}  // namespace grelha
