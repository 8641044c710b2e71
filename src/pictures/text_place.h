// Where a text goes and the box it is expected to cover (from its size and
// its number of characters: close enough to keep texts apart), and a text
// set off from a point in a direction, anchored on the side it points to.
#pragma once

#include <cstddef>
#include <string_view>

#include "pictures/svg_text.h"

namespace grelha {

struct TextPlace {
  PagePoint at;  // the anchor point on the baseline
  TextAnchor anchor = TextAnchor::kStart;
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;

  bool overlaps(const TextPlace& o) const;
};
TextPlace text_place(PagePoint at, TextAnchor anchor, double size, size_t characters);

// The place of a text set off from a point in direction d.
TextPlace place_towards(PagePoint at, PagePoint d, double distance, double size, size_t characters);
void draw_text_towards(XmlWriter& svg, PagePoint at, PagePoint d, double distance,
                       std::string_view text, double size, std::string_view css_class,
                       std::string_view colour = "#000000");

}  // namespace grelha
