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

void Obstacles::add_symbol(PagePoint at, double half) {
  TextPlace box;
  box.at = at;
  box.x0 = at.x - half;
  box.x1 = at.x + half;
  box.y0 = at.y - half;
  box.y1 = at.y + half;
  boxes_.push_back(box);
}

void Obstacles::add_support(PagePoint at, double u, PagePoint d) {
  // The rotation parts lie within 1.6 u of the node; the Z part runs out
  // to 2.3 u along d, 1.4 u to either side.
  const PagePoint c{at.x + d.x * 1.2 * u, at.y + d.y * 1.2 * u};
  TextPlace box;
  box.at = at;
  box.x0 = std::min(at.x - 1.6 * u, c.x - 1.5 * u);
  box.x1 = std::max(at.x + 1.6 * u, c.x + 1.5 * u);
  box.y0 = std::min(at.y - 1.6 * u, c.y - 1.5 * u);
  box.y1 = std::max(at.y + 1.6 * u, c.y + 1.5 * u);
  boxes_.push_back(box);
}

bool Obstacles::covers(const TextPlace& t) const {
  for (const TextPlace& b : boxes_) {
    if (b.overlaps(t)) return true;
  }
  // A segment meets the box grown by a page unit: the part of the segment
  // inside each slab, clipped in turn (Liang and Barsky).
  constexpr double kClear = 1.0;
  const double x0 = t.x0 - kClear, x1 = t.x1 + kClear, y0 = t.y0 - kClear, y1 = t.y1 + kClear;
  for (const Segment& s : segments_) {
    if (std::max(s.a.x, s.b.x) < x0 || std::min(s.a.x, s.b.x) > x1 || std::max(s.a.y, s.b.y) < y0 ||
        std::min(s.a.y, s.b.y) > y1) {
      continue;
    }
    double lo = 0.0, hi = 1.0;
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {s.a.x - x0, x1 - s.a.x, s.a.y - y0, y1 - s.a.y};
    bool inside = true;
    for (int k = 0; k < 4 && inside; ++k) {
      if (p[k] == 0.0) {
        inside = q[k] >= 0.0;
        continue;
      }
      const double r = q[k] / p[k];
      if (p[k] < 0.0) lo = std::max(lo, r);
      if (p[k] > 0.0) hi = std::min(hi, r);
      inside = lo <= hi;
    }
    if (inside) return true;
  }
  return false;
}

}  // namespace grelha
