// Opening and closing the page of a picture.
#include "pictures/svg_page.h"

#include "pictures/svg_text.h"
#include "run/check.h"

namespace grelha {

PlanFrame fit_drawing(const GridPlan& plan) {
  return fit_plan(plan, kDrawingWidth, kDrawingHeight);
}

void place_drawing(PlanFrame& frame, double margin, double footer) {
  place_on_page(frame, margin, kTitleBand, footer, kMinPageWidth);
}

void begin_page(XmlWriter& svg, const PlanFrame& frame,
                const std::vector<std::string>& title_lines) {
  const std::string w = xml_number(frame.page_width, 0);
  const std::string h = xml_number(frame.page_height, 0);
  svg.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"version", "1.1"},
                   {"width", w},
                   {"height", h},
                   {"viewBox", "0 0 " + w + " " + h},
                   {"font-family", kFontFamily}});
  svg.leaf("rect", {{"class", "background"},
                    {"x", "0"},
                    {"y", "0"},
                    {"width", w},
                    {"height", h},
                    {"fill", "#ffffff"}});
  double y = 26.0;
  for (size_t k = 0; k < title_lines.size(); ++k) {
    const double size = k == 0 ? 17.0 : 13.0;
    draw_text(svg, {16.0, y}, title_lines[k], size, TextAnchor::kStart,
              k == 0 ? "title" : "subtitle", false);
    y += size + 6.0;
  }
}

void end_page(XmlWriter& svg) {
  GRELHA_CHECK(svg.depth() == 1, "page ended with elements still open");
  svg.close();
}

}  // namespace grelha
