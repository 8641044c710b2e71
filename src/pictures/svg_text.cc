// Texts of the pictures, with or without their halo.
#include "pictures/svg_text.h"

#include <vector>

namespace grelha {
namespace {

// Writes a text as one SVG text element: position and size become attributes, the anchor is looked
// up in a table, and the halo adds four stroke attributes.
struct AnchorName {
  TextAnchor anchor;
  const char* name;
};
constexpr AnchorName kAnchorNames[] = {
    {TextAnchor::kStart, "start"},
    {TextAnchor::kMiddle, "middle"},
    {TextAnchor::kEnd, "end"},
};

}  // namespace

std::string anchor_name(TextAnchor anchor) {
  for (const AnchorName& a : kAnchorNames) {
    if (a.anchor == anchor) return a.name;
  }
  // Reached for a value missing from the table; "start" is also SVG's own default.
  return "start";
}

void draw_text(XmlWriter& svg, PagePoint at, std::string_view text, double size, TextAnchor anchor,
               std::string_view css_class, bool halo, std::string_view colour) {
  std::vector<XmlAttribute> attributes{{"class", std::string(css_class)},
                                       {"x", xml_number(at.x)},
                                       {"y", xml_number(at.y)},
                                       {"font-size", xml_number(size, 1)},
                                       {"text-anchor", anchor_name(anchor)},
                                       {"fill", std::string(colour)}};
  if (halo) {
    // SVG normally paints the stroke over the fill, where a white stroke 3 wide would eat into the
    // letters; paint-order puts it underneath.
    attributes.insert(attributes.end(), {{"stroke", "#ffffff"},
                                         {"stroke-width", "3"},
                                         {"stroke-linejoin", "round"},
                                         {"paint-order", "stroke"}});
  }
  svg.text_element("text", attributes, text);
}

}  // namespace grelha
