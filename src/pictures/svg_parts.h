// The pieces that every picture draws: the page with its title band, the
// axis of a bar (one path per bar), the support symbols by kind, the
// hinges at bar ends, and texts with a white halo that stay legible over
// lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/grid_plan.h"
#include "pictures/plan_frame.h"
#include "pictures/xml_writer.h"

namespace grelha {

inline constexpr const char* kFontFamily = "DejaVu Sans, Arial, Helvetica, sans-serif";

// The SVG element with the page size, a white background and the title
// lines (the first one larger).  end_page closes it.
void begin_page(XmlWriter& svg, const PlanFrame& frame,
                const std::vector<std::string>& title_lines);
void end_page(XmlWriter& svg);

enum class TextAnchor { kStart, kMiddle, kEnd };
std::string anchor_name(TextAnchor anchor);

// A text at a page point; halo: a white outline under the letters.
void draw_text(XmlWriter& svg, PagePoint at, std::string_view text, double size, TextAnchor anchor,
               std::string_view css_class, bool halo = true, std::string_view colour = "#000000");

struct BarStroke {
  std::string colour = "#000000";
  double width = 2.0;
  std::string dash;  // empty: solid
};

// The axis of bar b as one <path class="bar" data-bar="b">, with a tooltip.
void draw_bar_axis(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, int32_t b,
                   const BarStroke& stroke, std::string_view tooltip);

// Small open circles on bar b beside its hinged ends (class "hinge").
void draw_hinges(XmlWriter& svg, const PlanFrame& frame, const GridPlan& plan, int32_t b,
                 double radius);

// Where there is room around each node: the directions on the page that
// point into the widest and the next widest angle between its bars.
class NodeDirections {
 public:
  NodeDirections(const PlanFrame& frame, const GridPlan& plan);
  // Unit vectors: the middle of the widest free angle at node n, then of
  // the next one (a quarter turn on when the node has one bar); down and
  // up-right for a node without bars.
  std::array<PagePoint, 2> free(int32_t n) const;

 private:
  std::vector<std::vector<double>> angles_;  // page angles of the bars, per node
};

// Where a text goes and the box it is expected to cover (from the size
// and the number of characters; close enough to keep texts apart).
struct TextPlace {
  PagePoint at;  // the anchor point on the baseline
  TextAnchor anchor = TextAnchor::kStart;
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;

  bool overlaps(const TextPlace& o) const;
};
TextPlace text_place(PagePoint at, TextAnchor anchor, double size, size_t characters);

// A text set off from a point in direction d, anchored on the side it
// points to.
TextPlace place_towards(PagePoint at, PagePoint d, double distance, double size, size_t characters);
void draw_text_towards(XmlWriter& svg, PagePoint at, PagePoint d, double distance,
                       std::string_view text, double size, std::string_view css_class,
                       std::string_view colour = "#000000");

// One <g class="support" data-node="n"> for a node with at least one
// fixed or sprung direction: Z fixed a filled triangle, Z on a spring a
// zigzag, both standing out from the node in `direction` (into the room
// between its bars); a fixed rotation about X a thick bar along X, about Y
// along Y (the wall that clamps the bars crossing it); a rotational spring
// a zigzag along the same axis.  size is the page unit of the symbol.
// tooltip, when not empty, is shown on pointing at the symbol.
void draw_support(XmlWriter& svg, PagePoint at, const PlanNode& node, int32_t n, double size,
                  PagePoint direction, std::string_view tooltip = "");

// The legend entries of the support symbols and the hinge, in a row from
// `at`; returns the width used.
double draw_support_legend(XmlWriter& svg, PagePoint at, double size);

// A text of the data file without its blank padding at either end.
std::string trimmed_text(std::string_view text);

// A force or moment as the listing prints it: three decimals.
std::string format_value(double value);

}  // namespace grelha
