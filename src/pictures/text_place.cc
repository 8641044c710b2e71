// The boxes of texts and their places beside a point.
#include "pictures/text_place.h"

#include <algorithm>

namespace grelha {

bool TextPlace::overlaps(const TextPlace& o) const {
  constexpr double kGap = 2.0;
  return x0 < o.x1 + kGap && o.x0 < x1 + kGap && y0 < o.y1 + kGap && o.y0 < y1 + kGap;
}

TextPlace text_place(PagePoint at, TextAnchor anchor, double size, size_t characters) {
  TextPlace t;
  t.at = at;
  t.anchor = anchor;
  const double width = text_width(size, characters);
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

double text_width(double size, size_t characters) {
  return 0.62 * size * static_cast<double>(characters);
}

size_t character_count(std::string_view text) {
  size_t n = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;  // not a continuation byte
  }
  return n;
}

TextPlace kept_inside(TextPlace t, double width, double height) {
  // The shift along one direction that brings [lo, hi] into [kInsideGap, extent - kInsideGap],
  // the low side first when the box is larger than the room.
  const auto shift = [](double lo, double hi, double extent) {
    if (hi > extent - kInsideGap) return std::max(extent - kInsideGap - hi, kInsideGap - lo);
    return lo < kInsideGap ? kInsideGap - lo : 0.0;
  };
  const double dx = shift(t.x0, t.x1, width);
  const double dy = shift(t.y0, t.y1, height);
  t.at = {t.at.x + dx, t.at.y + dy};
  t.x0 += dx;
  t.x1 += dx;
  t.y0 += dy;
  t.y1 += dy;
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
