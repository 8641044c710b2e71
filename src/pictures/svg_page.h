// The page of every picture: the SVG element sized to the frame, a white
// background and the title band (the first line larger).
#pragma once

#include <string>
#include <vector>

#include "pictures/plan_frame.h"
#include "pictures/xml_writer.h"

namespace grelha {

inline constexpr const char* kFontFamily = "DejaVu Sans, Arial, Helvetica, sans-serif";

// Opens the SVG element with the page size, the background and the title
// lines.  end_page closes it.
void begin_page(XmlWriter& svg, const PlanFrame& frame,
                const std::vector<std::string>& title_lines);
void end_page(XmlWriter& svg);

}  // namespace grelha
