// The boxes of texts and their places beside a point.
#include "pictures/text_place.h"

namespace grelha {

bool TextPlace::overlaps(const TextPlace& o) const {
  constexpr double kGap = 2.0;
  return x0 < o.x1 + kGap && o.x0 < x1 + kGap && y0 < o.y1 + kGap && o.y0 < y1 + kGap;
}

TextPlace text_place(PagePoint at, TextAnchor anchor, double size, size_t characters) {
  TextPlace t;
  t.at = at;
  t.anchor = anchor;
  const double width = 0.62 * size * static_cast<double>(characters);
  // The share of the width that lies before the anchor point.
  const double before = anchor == TextAnchor::kStart    ? 0.0
                        : anchor == TextAnchor::kMiddle ? width / 2.0
                                                        : width;
  t.x0 = at.x - before;
  t.x1 = t.x0 + width;
  t.y0 = at.y - 0.8 * size;
  t.y1 = at.y + 0.2 * size;
  return t;
}

TextPlace place_towards(PagePoint at, PagePoint d, double distance, double size,
                        size_t characters) {
  const PagePoint p{at.x + d.x * distance, at.y + d.y * distance};
  const TextAnchor anchor =
      d.x > 0.3 ? TextAnchor::kStart : (d.x < -0.3 ? TextAnchor::kEnd : TextAnchor::kMiddle);
  // The baseline: below the point when the text hangs downwards, through
  // its middle when it stands beside it.
  const double baseline = d.y > 0.3 ? 0.85 * size : (d.y < -0.3 ? 0.0 : 0.35 * size);
  return text_place({p.x, p.y + baseline}, anchor, size, characters);
}

void draw_text_towards(XmlWriter& svg, PagePoint at, PagePoint d, double distance,
                       std::string_view text, double size, std::string_view css_class,
                       std::string_view colour) {
  const TextPlace t = place_towards(at, d, distance, size, text.size());
  draw_text(svg, t.at, text, size, t.anchor, css_class, true, colour);
}

}  // namespace grelha
