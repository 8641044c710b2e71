// Where a text goes and the box it is expected to cover (from its size and
// its number of characters: close enough to keep texts apart and inside
// the page), and a text set off from a point in a direction, anchored on
// the side it points to.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "pictures/svg_text.h"

namespace grelha {

struct TextPlace {
  PagePoint at;  // the anchor point on the baseline
  TextAnchor anchor = TextAnchor::kStart;
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;

  bool overlaps(const TextPlace& o) const;
};
TextPlace text_place(PagePoint at, TextAnchor anchor, double size, size_t characters);

// The expected width of a text of that many characters.
double text_width(double size, size_t characters);
// The characters of a UTF-8 text (a unit's "·" or "²" is one).
size_t character_count(std::string_view text);

// The place moved by the least amount that keeps its box kInsideGap inside
// a page of width x height: a value beside an ordinate at the page's edge.
inline constexpr double kInsideGap = 2.0;
TextPlace kept_inside(TextPlace t, double width, double height);

// The place of a text set off from a point in direction d.
TextPlace place_towards(PagePoint at, PagePoint d, double distance, double size, size_t characters);
void draw_text_towards(XmlWriter& svg, PagePoint at, PagePoint d, double distance,
                       std::string_view text, double size, std::string_view css_class,
                       std::string_view colour = "#000000");

// What a text of a picture must not cover: the other texts, the symbols
// (boxes) and the bar lines (segments).  A text is placed where it covers
// none of them, moved by a stated rule, or left out.
class Obstacles {
 public:
  void add_box(const TextPlace& box) { boxes_.push_back(box); }
  // The box of a symbol of half-size `half` round a point.
  void add_symbol(PagePoint at, double half);
  // The box of a support symbol of unit u at a node, its Z part standing
  // out in direction d (support_symbols.h): the box round both parts.
  void add_support(PagePoint at, double u, PagePoint d);
  void add_segment(PagePoint a, PagePoint b) { segments_.push_back({a, b}); }
  // Whether the text's box comes within the gap of a box or meets a segment.
  bool covers(const TextPlace& t) const;

 private:
  struct Segment {
    PagePoint a, b;
  };
  std::vector<TextPlace> boxes_;
  std::vector<Segment> segments_;
};

}  // namespace grelha
