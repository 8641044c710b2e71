// A text on a picture: at a page point, anchored at its start, middle or
// end, with a white halo under the letters that keeps it legible over
// lines.
#pragma once

#include <string>
#include <string_view>

#include "pictures/plan_frame.h"
#include "pictures/xml_writer.h"

namespace grelha {

enum class TextAnchor { kStart, kMiddle, kEnd };
// The SVG name of the anchor: "start", "middle" or "end".
std::string anchor_name(TextAnchor anchor);

// A text at a page point; halo: a white outline under the letters.
void draw_text(XmlWriter& svg, PagePoint at, std::string_view text, double size, TextAnchor anchor,
               std::string_view css_class, bool halo = true, std::string_view colour = "#000000");

}  // namespace grelha
